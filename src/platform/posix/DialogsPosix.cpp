// POSIX desktops have no open-file dialog common to all of them: the
// toolkit's own stands in.

#include "platform/Dialogs.h"

namespace horumina::platform {

OpenFileAnswer ShowOpenFileDialog(const OpenFileRequest&)
{
    return {};
}

}  // namespace horumina::platform
