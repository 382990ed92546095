#include "schedule/RepeatWatch.h"

namespace horumina {

namespace {

// A line with no end (a question asked again without a line break) counts in
// pieces of this size.
constexpr std::size_t kPiece = 4096;
// Lines remembered at most; past it, the memory starts afresh.
constexpr std::size_t kRemembered = 200000;
// The key under which every piece of a line with no end counts in the
// window: a question repeated without a line break falls into pieces that
// differ with where each one starts, and is one line all the same.
constexpr std::size_t kPieceKey = 1;
// A blank line's key.
constexpr std::size_t kBlankKey = 2;

}  // namespace

RepeatWatch::RepeatWatch(std::size_t limit, std::function<bool(std::string_view line)> newCommand)
    : limit_(limit), newCommand_(std::move(newCommand))
{
}

bool RepeatWatch::Repeating(std::string_view bytes)
{
    for (const char c : bytes) {
        if (c == '\n' || c == '\r') {
            endLine(false);
            continue;
        }
        if (line_.size() >= kPiece)
            endLine(true);
        line_ += c;
    }
    return windowBytes_ >= limit_ && inWindow_.size() <= kFewLines;
}

void RepeatWatch::endLine(bool piece)
{
    std::size_t key = kBlankKey;
    if (!line_.empty()) {
        if (newCommand_ && !piece && newCommand_(line_)) {
            seen_.clear();
            window_.clear();
            inWindow_.clear();
            windowBytes_ = 0;
        }
        if (seen_.size() >= kRemembered)
            seen_.clear();
        if (seen_.insert(std::hash<std::string>{}(line_)).second) {
            window_.clear();
            inWindow_.clear();
            windowBytes_ = 0;
            line_.clear();
            return;
        }
        key = piece ? kPieceKey : std::hash<std::string>{}(line_) | 3u;  // never a key of the two above
    }
    const std::size_t size = line_.size() + 1;
    window_.emplace_back(key, size);
    ++inWindow_[key];
    windowBytes_ += size;
    // Only the last `limit_` bytes are judged: a loop after a long stretch of
    // names printed once more is still seen.
    while (!window_.empty() && windowBytes_ - window_.front().second >= limit_) {
        const auto [oldKey, oldSize] = window_.front();
        window_.pop_front();
        windowBytes_ -= oldSize;
        if (--inWindow_[oldKey] == 0)
            inWindow_.erase(oldKey);
    }
    line_.clear();
}

}  // namespace horumina
