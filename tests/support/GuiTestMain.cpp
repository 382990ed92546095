// Widget tests run headless. On POSIX they get a temporary HOME with its own
// Desktop, so that nothing touches the real desktop of whoever runs them; on
// Windows the desktop is the system's known folder, which only the wine
// prefix that the test run sets up may hand to them.

#include "app/Application.h"
#include "shell/ShellNamespace.h"
#include "support/GuiTest.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {
std::string g_home;
std::string g_desktop;
}  // namespace

std::string TestHome()
{
    return g_home;
}

std::string TestDesktop()
{
    return g_desktop;
}

int main(int argc, char** argv)
{
    // Wine hands no QT_* variable to the program: the tests choose the
    // headless platform themselves unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef _WIN32
    // The headless platform reads fonts from a folder; the Japanese one is
    // installed among the system's fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR") && !qEnvironmentVariableIsEmpty("WINDIR"))
        qputenv("QT_QPA_FONTDIR",
                QDir::fromNativeSeparators(qEnvironmentVariable("WINDIR") + QStringLiteral("\\Fonts"))
                    .toLocal8Bit());
#endif

    testsupport::TemporaryFolder scratch("gui");
    g_home = scratch.text();
#ifndef _WIN32
    // The home is the runtime folder as well, which Qt wants private.
    std::filesystem::permissions(scratch.path(), std::filesystem::perms::owner_all);
    const std::string home = g_home;
    testsupport::SetEnvironment("HOME", home);
    testsupport::SetEnvironment("XDG_CONFIG_HOME", home + "/.config");
    testsupport::SetEnvironment("XDG_DATA_HOME", home + "/.local/share");
    testsupport::SetEnvironment("XDG_CACHE_HOME", home + "/.cache");
    testsupport::SetEnvironment("XDG_RUNTIME_DIR", home);
    g_desktop = home + "/Desktop";
#endif

    TQtApplication toolkit(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
#ifdef _WIN32
    // Each test empties the desktop: never a real user's.
    if (!testsupport::UnderWine()) {
        std::fprintf(stderr,
                     "The widget tests empty the desktop; they run only in a wine prefix of their own.\n");
        return 1;
    }
    g_desktop = horumina::shell::ResolveRoot("rfDesktop").path;
#endif
    return RUN_ALL_TESTS();
}
