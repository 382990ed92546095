// The script path, the message after saving and the two command lines of the
// trial run, from any folder, name and destination: each is its pieces joined
// as they are, nothing trimmed, merged or quoted.

#include "FuzzCheck.h"
#include "platform/Launch.h"
#include "script/ScriptFile.h"
#include "script/TrialRun.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <string>

using fuzz::CountQuotes;
using fuzz::Cursor;

namespace {
constexpr std::string_view kSavedSuffix = "に置いておきましたよ！";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const std::string folder = in.ConsumeRandomLengthString(1024);
    const std::string name = in.ConsumeRandomLengthString(1024);
    const std::string destination = in.ConsumeRemainingBytesAsString();

    const std::string path = horumina::ComposeScriptPath(folder, name);
    {
        Cursor c(path);
        FUZZ_CHECK(c.Take(folder), "the script path does not start with the folder");
        FUZZ_CHECK(c.Take("\\"), "no single backslash after the folder");
        FUZZ_CHECK(c.Take(name), "the script name is not taken unchanged");
        FUZZ_CHECK(c.Take(".bat"), "the script path does not end in .bat");
        FUZZ_CHECK(c.AtEnd(), "the script path goes on after .bat");
        FUZZ_CHECK(path.size() == folder.size() + name.size() + 5, "the script path has the wrong length");
        FUZZ_CHECK(CountQuotes(path) == CountQuotes(folder) + CountQuotes(name),
                   "quotes were added or removed");
    }

    const std::string message = horumina::ScriptSavedMessage(folder);
    {
        Cursor c(message);
        FUZZ_CHECK(c.Take(folder), "the message does not start with the folder");
        FUZZ_CHECK(c.Take(kSavedSuffix), "the folder is not followed directly by the fixed text");
        FUZZ_CHECK(c.AtEnd(), "the message goes on after the fixed text");
    }

    // Any script path, composed or not, goes into the first line unchanged.
    for (const std::string& scriptPath : {path, folder}) {
        const std::array<std::string, 2> lines = horumina::TrialRunCommands(scriptPath, destination);
        FUZZ_CHECK(lines[0] == scriptPath, "the first command line is not the script path alone");
        Cursor c(lines[1]);
        FUZZ_CHECK(c.Take("explorer "), "the second command line does not start with \"explorer \"");
        FUZZ_CHECK(c.Take(destination), "the destination is not taken unchanged");
        FUZZ_CHECK(c.AtEnd(), "the second command line goes on after the destination");
        FUZZ_CHECK(CountQuotes(lines[1]) == CountQuotes(destination), "quotes were added to the second line");

        // However the destination looks, the file manager gets all of it, unsplit.
        const horumina::platform::Launch launch = horumina::InterpretCommandLine(lines[1]);
        FUZZ_CHECK(launch.kind == horumina::platform::Launch::Kind::OpenInFileManager,
                   "the second line does not open the file manager");
        FUZZ_CHECK(launch.path == destination, "the file manager does not get the destination whole");
    }
    return 0;
}
