#include "shell/SystemDialogs.h"

#include "platform/Platform.h"

namespace horumina::shell {

OpenFileChoice ShowSystemOpenFileDialog(void* ownerWindow, std::string_view initialName,
                                        std::string_view filterName, std::string_view filterPattern)
{
    using Kind = platform::OpenFileAnswer::Kind;
    const platform::OpenFileAnswer answer = platform::ShowOpenFileDialog(
        {ownerWindow, std::string(initialName), std::string(filterName), std::string(filterPattern)});
    switch (answer.kind) {
    case Kind::Unavailable: return {};
    case Kind::Cancelled: return {true, std::nullopt};
    case Kind::Chosen: return {true, answer.path};
    }
    return {};
}

}  // namespace horumina::shell
