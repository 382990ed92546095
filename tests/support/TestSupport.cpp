#include "support/TestSupport.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace testsupport {

std::string FileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, std::string_view bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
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
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void EmptyFolder(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
}

FreshHomeTest::FreshHomeTest() : folder_("home")
{
    home = folder_.text();
    desktop = Join(home, "Desktop");
    fs::create_directories(FromPathText(desktop));
    environment_.Set("HOME", home);
    environment_.Set("XDG_CONFIG_HOME", Join(home, ".config"));
}

}  // namespace testsupport
