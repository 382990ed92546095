#include "shell/SystemDialogs.h"

#include "platform/Dialogs.h"

namespace horumina::shell {

OpenFileChoice ShowSystemOpenFileDialog(void* ownerWindow, const std::string& initialName,
                                        const std::string& initialFolder,
                                        const std::vector<std::pair<std::string, std::string>>& types,
                                        bool mustExist, const std::string& title)
{
    platform::OpenFileRequest request{ownerWindow, initialName, initialFolder, {}, mustExist, title};
    for (const auto& [name, pattern] : types)
        request.types.push_back({name, pattern});
    using Kind = platform::OpenFileAnswer::Kind;
    const platform::OpenFileAnswer answer = platform::ShowOpenFileDialog(request);
    switch (answer.kind) {
    case Kind::Unavailable: return {};
    case Kind::Cancelled: return {true, std::nullopt};
    case Kind::Chosen: return {true, answer.path};
    }
    return {};
}

}  // namespace horumina::shell
