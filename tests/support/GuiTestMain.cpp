// Widget tests run headless, against a temporary HOME with its own Desktop,
// so that nothing touches the real desktop of whoever runs them.

#include "Application.h"
#include "GuiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
std::string g_home;
}

std::string TestHome()
{
    return g_home;
}

int main(int argc, char** argv)
{
    char pattern[] = "/tmp/horumina-home-XXXXXX";
    g_home = mkdtemp(pattern);
    setenv("HOME", g_home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_home + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (g_home + "/.cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", g_home.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    TQtApplication toolkit(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(g_home);
    return result;
}
