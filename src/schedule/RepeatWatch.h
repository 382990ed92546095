#pragma once
// Whether a command's output has come to repeat itself: a question that
// nobody answers is asked again and again, and the command never ends.
//
// Progress is a line that has not come before. Output of nothing but lines
// seen before is a loop only where it keeps coming back to a few of them: a
// second copy of a tree to another drive prints every name once more,
// thousands of lines seen before, each of them once, and is progress all the
// same; a question asked again is a line or two, over and over.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace horumina {

class RepeatWatch {
public:
    // `limit`: this much output with no new line in it, all of it a few lines
    // over and over, is a loop. `newCommand`: whether a line shows that the
    // next command begins (what it prints is judged afresh).
    explicit RepeatWatch(std::size_t limit, std::function<bool(std::string_view line)> newCommand = {});

    // Takes the next bytes of output; true once it repeats itself.
    bool Repeating(std::string_view bytes);

    // A loop keeps coming back to at most this many different lines.
    static constexpr std::size_t kFewLines = 16;

private:
    void endLine(bool piece);

    std::size_t limit_;
    std::function<bool(std::string_view)> newCommand_;
    std::string line_;
    std::unordered_set<std::size_t> seen_;
    // The last `limit_` bytes of lines seen before, since the last new line:
    // each line's key and size, and how often each key is among them.
    std::deque<std::pair<std::size_t, std::size_t>> window_;
    std::unordered_map<std::size_t, std::size_t> inWindow_;
    std::size_t windowBytes_ = 0;
};

}  // namespace horumina
