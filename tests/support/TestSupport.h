#pragma once
// What every suite shares, the plain suites and the window suites: files by
// their bytes, fresh folders, the environment changed for a while, error
// texts and names. Standard C++, so that the same suites build for every
// system; the few helpers that only Windows has are marked.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

namespace fs = std::filesystem;

// Paths are taken either as paths or as UTF-8 text, the form in which the
// system hands them out (a std::string turned into a path directly would be
// read in the local code page on Windows).

// The whole file; empty when it cannot be read.
std::string FileBytes(const fs::path& file);
std::string FileBytes(const std::string& utf8Path);
// Replaces the file with `bytes`; a file that cannot be written fails the test.
void WriteFile(const fs::path& file, std::string_view bytes);
void WriteFile(const std::string& utf8Path, std::string_view bytes);
bool Exists(const std::string& utf8Path);
bool IsFolder(const std::string& utf8Path);
// The names in a folder, sorted by their bytes; none when it cannot be read.
std::vector<std::string> EntryNames(const fs::path& folder);
std::vector<std::string> EntryNames(const std::string& utf8Folder);

// A path in the form the system hands paths out (UTF-8), and a name joined
// to a folder with the system's separator: "C:\users\x\Desktop\a" on
// Windows, "/tmp/x/Desktop/a" elsewhere.
std::string PathText(const fs::path& path);
fs::path FromPathText(const std::string& utf8);
std::string Join(const std::string& folder, const std::string& name);

// Sets (or, without a value, removes) an environment variable.
void SetEnvironment(const std::string& name, const std::optional<std::string>& value);

// Environment variables changed for the life of the object, then put back.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment();
    void Set(const std::string& name, const std::optional<std::string>& value);

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A new, empty folder under the system's temporary folder, removed with
// everything in it when the object goes.
class TemporaryFolder {
public:
    explicit TemporaryFolder(std::string_view label);
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();
    const fs::path& path() const { return path_; }
    std::string text() const { return PathText(path_); }

private:
    fs::path path_;
};

// Empties a folder, leaving the folder itself.
void EmptyFolder(const fs::path& folder);

// A fresh, empty folder for each test, so that nothing one run leaves is met
// by the next, nor by a run of another checkout at the same time.
class FreshFolderTest : public ::testing::Test {
protected:
    FreshFolderTest();
    // A path below the folder, joined with "\" as ホルミナ composes paths.
    std::string At(std::string_view rest) const;
    fs::path dir;      // the folder
    std::string root;  // the folder as UTF-8 text

private:
    TemporaryFolder folder_;
};

// A fresh home for each test: a temporary folder with a Desktop in it, and
// HOME and the XDG folders pointing into it until the test ends.
class FreshHomeTest : public ::testing::Test {
protected:
    FreshHomeTest();
    std::string home;     // the temporary home folder
    std::string desktop;  // its Desktop folder

private:
    TemporaryFolder folder_;
    ScopedEnvironment environment_;
};

// The text of the error of type Error that `action` raises; "(no error)"
// when it raises none.
template <typename Error, typename Action>
std::string ErrorText(Action&& action)
{
    try {
        std::forward<Action>(action)();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

// The display names of a list of folders, in order.
template <typename Folders>
std::vector<std::string> Names(const Folders& folders)
{
    std::vector<std::string> out;
    for (const auto& folder : folders)
        out.push_back(folder.displayName);
    return out;
}

#ifdef _WIN32
// UTF-8 and UTF-16 converted by the system itself.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);
// Wine's ntdll exports its version; Windows' does not.
bool UnderWine();
#endif

}  // namespace testsupport
