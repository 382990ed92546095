#pragma once
// The log as a scheduled run writes it (ScheduleLog.h says where it lives and
// how large it grows): output up to what the closing lines leave of the cap,
// then a note that the rest is left out; the closing lines after it in any
// case. The whole log stays within the cap, and what comes before the note
// never holds half a character of code page 932.

#include <cstddef>
#include <string>
#include <string_view>

namespace horumina {

namespace platform {
class OutputFile;
}

class CappedLog {
public:
    CappedLog(platform::OutputFile& file, std::size_t cap);
    // One line of the program's own (UTF-8; a character that code page 932
    // cannot hold shows as "?").
    void Line(std::string_view utf8);
    // The plan's output as cmd gave it, in whatever pieces the pipe gave it.
    void Output(std::string_view bytes);
    // A closing line; past the cap it is left out, and the log is not whole.
    void Closing(std::string_view utf8);
    // Bytes left before the cap.
    std::size_t Room() const;
    // False once a write failed (a full disk) or a closing line was left out.
    bool Whole() const;

private:
    std::size_t OutputRoom() const;
    // The output is over: the byte held for its trail goes out (or, past the
    // room, the note does); the line break that a line of our own needs.
    std::string EndOutput();
    void Cut();
    void Raw(std::string_view bytes);

    platform::OutputFile& file_;
    std::size_t tail_;
    std::size_t cap_;
    std::size_t written_ = 0;
    // A lead byte that ended a piece of output, waiting for its trail in the
    // next: written with it, or never.
    std::string held_;
    bool atLineStart_ = true;
    bool cut_ = false;
    bool failed_ = false;
};

}  // namespace horumina
