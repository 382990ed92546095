#pragma once
// The one loop that reads a file up to a limit, each system giving its own
// read: a file of exactly the limit is told from a larger one by the one
// byte past it, whatever its size said a moment ago.

#include "platform/Files.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace horumina::platform {

// `readSome` reads at most `most` bytes into `into`: how many (0 at the end
// of the file), or -1 on a failure, after which the result is Unreadable.
ReadResult ReadUpTo(std::size_t limit,
                    const std::function<std::ptrdiff_t(char* into, std::size_t most)>& readSome);

// The first `count` bytes (fewer where the file is shorter); none where a
// read failed.
std::optional<std::string> ReadHead(
    std::size_t count, const std::function<std::ptrdiff_t(char* into, std::size_t most)>& readSome);

}  // namespace horumina::platform
