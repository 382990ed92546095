#include "support/TestSupport.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#endif

namespace testsupport {

namespace {

// Lets the owner change everything below `path` again: a test may leave a
// read-only file (which Windows will not delete) or a folder closed to new
// entries behind. Links are not followed: what they point to is not ours.
void MakeRemovable(const fs::path& path)
{
    std::error_code ignored;
    if (fs::is_symlink(path, ignored))
        return;
    const bool folder = fs::is_directory(path, ignored);
    fs::permissions(path, folder ? fs::perms::owner_all : fs::perms::owner_write, fs::perm_options::add,
                    ignored);
    if (folder)
        for (const auto& entry : fs::directory_iterator(path, ignored))
            MakeRemovable(entry.path());
}

void RemoveTree(const fs::path& path)
{
    std::error_code failed;
    fs::remove_all(path, failed);
    if (failed) {
        MakeRemovable(path);
        fs::remove_all(path, failed);
    }
}

}  // namespace

std::string FileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string FileBytes(const std::string& utf8Path)
{
    return FileBytes(FromPathText(utf8Path));
}

void WriteFile(const fs::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    out.close();
    if (!out)
        ADD_FAILURE() << "cannot write " << PathText(file);
}

void WriteFile(const std::string& utf8Path, std::string_view bytes)
{
    WriteFile(FromPathText(utf8Path), bytes);
}

bool Exists(const std::string& utf8Path)
{
    std::error_code ignored;
    return fs::exists(FromPathText(utf8Path), ignored);
}

bool IsFolder(const std::string& utf8Path)
{
    std::error_code ignored;
    return fs::is_directory(FromPathText(utf8Path), ignored);
}

std::vector<std::string> EntryNames(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        names.push_back(PathText(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> EntryNames(const std::string& utf8Folder)
{
    return EntryNames(FromPathText(utf8Folder));
}

std::string PathText(const fs::path& path)
{
    const std::u8string text = fs::path(path).make_preferred().u8string();
    return {text.begin(), text.end()};
}

fs::path FromPathText(const std::string& utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Join(const std::string& folder, const std::string& name)
{
    return PathText(FromPathText(folder) / FromPathText(name));
}

void SetEnvironment(const std::string& name, const std::optional<std::string>& value)
{
#ifdef _WIN32
    _putenv_s(name.c_str(), value ? value->c_str() : "");
#else
    if (value)
        setenv(name.c_str(), value->c_str(), 1);
    else
        unsetenv(name.c_str());
#endif
}

ScopedEnvironment::~ScopedEnvironment()
{
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
        SetEnvironment(it->first, it->second);
}

void ScopedEnvironment::Set(const std::string& name, const std::optional<std::string>& value)
{
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    SetEnvironment(name, value);
}

TemporaryFolder::TemporaryFolder(std::string_view label)
{
    // Unique within the process by the counter, across processes by the
    // clock; create_directory tells whether the name was still free.
    static std::atomic<unsigned> counter{0};
    for (;;) {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = fs::temp_directory_path() / ("horumina-" + std::string(label) + "-" + std::to_string(stamp) +
                                             "-" + std::to_string(++counter));
        if (fs::create_directory(path_))
            break;
    }
}

TemporaryFolder::~TemporaryFolder()
{
    RemoveTree(path_);
}

void EmptyFolder(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
}

namespace {

// The test's name, as a part of a file name: a case of a table has a "/".
std::string TestLabel()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string label = info ? info->name() : "test";
    std::replace_if(
        label.begin(), label.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '-');
    return label;
}

}  // namespace

FreshFolderTest::FreshFolderTest() : folder_(TestLabel())
{
    dir = folder_.path();
    root = folder_.text();
}

std::string FreshFolderTest::At(std::string_view rest) const
{
    return root + "\\" + std::string(rest);
}

FreshHomeTest::FreshHomeTest() : folder_("home")
{
    home = folder_.text();
    desktop = Join(home, "Desktop");
    fs::create_directories(FromPathText(desktop));
    environment_.Set("HOME", home);
    environment_.Set("XDG_CONFIG_HOME", Join(home, ".config"));
}

#ifdef _WIN32
std::wstring Wide(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string Utf8(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

bool UnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}
#endif

}  // namespace testsupport
