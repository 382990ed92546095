#include "platform/ReadUpTo.h"

namespace horumina::platform {

ReadResult ReadUpTo(std::size_t limit,
                    const std::function<std::ptrdiff_t(char* into, std::size_t most)>& readSome)
{
    ReadResult result;
    std::string bytes(limit + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const std::ptrdiff_t n = readSome(bytes.data() + got, bytes.size() - got);
        if (n < 0)
            return result;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got > limit) {
        result.status = ReadResult::Status::TooLarge;
        return result;
    }
    bytes.resize(got);
    result.status = ReadResult::Status::Ok;
    result.bytes = std::move(bytes);
    return result;
}

std::optional<std::string> ReadHead(
    std::size_t count, const std::function<std::ptrdiff_t(char* into, std::size_t most)>& readSome)
{
    std::string head(count, '\0');
    std::size_t got = 0;
    while (got < head.size()) {
        const std::ptrdiff_t n = readSome(head.data() + got, head.size() - got);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    head.resize(got);
    return head;
}

}  // namespace horumina::platform
