// Whether a command's output only repeats itself: outputs as a run meets
// them, and the verdict on each.

#include "schedule/RepeatWatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace horumina;

namespace {

constexpr std::size_t kLimit = 16 << 10;

std::string times(const std::string& text, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += text;
    return out;
}

// A tree's names, each once: "C:\src\d3\file-12.txt".
std::string names(std::size_t count, const std::string& tail = "\r\n")
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += "C:\\src\\d" + std::to_string(i / 50) + "\\file-" + std::to_string(i) + ".txt" + tail;
    return out;
}

}  // namespace

TEST(RepeatWatch, ALoopIsStoppedAndProgressNever)
{
    struct Case {
        const char* what;
        std::function<std::string()> output;
        bool repeating;
    };
    const std::string question = "Overwrite D:\\b\\a.txt (Yes/No/All)? ";
    const Case cases[] = {
        {"a question asked again on lines of its own", [&] { return times(question + "\r\n", 2000); }, true},
        // Pieces of a line with no end start wherever the last one ended.
        {"a question asked again without a line break", [&] { return times(question, 8000); }, true},
        {"a question of 45 bytes, no line break", [] { return times(std::string(44, 'q') + "?", 8000); },
         true},
        {"two lines over and over", [] { return times("?\r\nYes/No\r\n", 5000); }, true},
        {"blank lines only", [] { return std::string(60000, '\n'); }, true},
        {"the loop after real progress", [] { return names(200) + times("?\r\n", 20000); }, true},
        // A tree copied to a second drive: every name seen before, each once.
        {"one source to two destinations", [] { return names(3000) + names(3000); }, false},
        {"one source to three destinations", [] { return names(2000) + names(2000) + names(2000); }, false},
        // The second copy, then a question: the names print once more, and
        // the question that follows them is still a loop.
        {"a question after a second copy",
         [&] { return names(3000) + names(3000) + times(question + "\r\n", 3000); }, true},
        {"the same stretch, under the limit, between new lines",
         [] {
             std::string out;
             for (int i = 0; i < 10; ++i)
                 out += times("the same line\r\n", 500) + "new line " + std::to_string(i) + "\r\n";
             return out;
         },
         false},
        {"a short output", [] { return times("1 File(s) copied\r\n", 100); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RepeatWatch watch(kLimit);
        const std::string output = c.output();
        bool repeating = false;
        // As a pipe hands it over: in pieces that cut lines anywhere.
        for (std::size_t at = 0; at < output.size() && !repeating; at += 1000)
            repeating = watch.Repeating(std::string_view(output).substr(at, 1000));
        EXPECT_EQ(repeating, c.repeating);
    }
}

TEST(RepeatWatch, ANewCommandIsJudgedAfresh)
{
    // cmd shows the next command after its prompt: what that command prints
    // again of the one before (the same command, run twice) is its own
    // progress. Each prints a little under the limit of one line.
    const auto shown = [](std::string_view line) { return line.starts_with("C:\\plans>"); };
    const std::string command = "C:\\plans>XCOPY a b\r\n" + times("the same line\r\n", 1000);
    RepeatWatch watch(kLimit, shown);
    EXPECT_FALSE(watch.Repeating(command));
    EXPECT_FALSE(watch.Repeating(command));
    RepeatWatch without(kLimit);
    EXPECT_TRUE(without.Repeating(command + command));
}
