#pragma once
// What the plain and the window suites share: files by their bytes, fresh
// folders, the environment changed for a while, error texts and names. Only
// standard C++, so that the same suites build for every system.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

namespace fs = std::filesystem;

// The whole file; empty when it cannot be read.
std::string FileBytes(const fs::path& file);
void WriteFile(const fs::path& file, std::string_view bytes);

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

}  // namespace testsupport
