#include "script/AmbiguousPath.h"

#include "errors/Errors.h"
#include "platform/Files.h"

namespace horumina {

void RefuseAmbiguousPath(const std::string& path)
{
    const std::vector<std::string> readings = platform::ConflictingReadings(path);
    if (readings.size() == 2)
        throw EAmbiguousPathError(path, readings[0], readings[1]);
}

}  // namespace horumina
