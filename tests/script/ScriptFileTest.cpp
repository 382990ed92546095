#include "Errors.h"
#include "ScriptFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace horumina;
namespace fs = std::filesystem;

TEST(ScriptPath, FolderBackslashNameDotBatWithNothingMerged)
{
    struct Case {
        const char* folder;
        const char* name;
        const char* path;
    };
    const Case cases[] = {
        {"C:\\Users\\me\\Desktop", "backup", "C:\\Users\\me\\Desktop\\backup.bat"},
        {"C:\\", "backup", "C:\\\\backup.bat"},          // a drive root: two backslashes
        {"C:\\work", "", "C:\\work\\.bat"},             // empty name
        {"C:\\work", "backup.bat", "C:\\work\\backup.bat.bat"},
        {"", "backup", "\\backup.bat"},                 // nothing selected
        {"マイ コンピュータ", "backup", "マイ コンピュータ\\backup.bat"},
        {" C:\\My Docs ", " my backup ", " C:\\My Docs \\ my backup .bat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ComposeScriptPath(c.folder, c.name), c.path);
    }
}

TEST(ScriptPath, SavedMessageIsTheFolderFollowedDirectlyByTheNote)
{
    EXPECT_EQ(ScriptSavedMessage("C:\\"), "C:\\に置いておきましたよ！");
    EXPECT_EQ(ScriptSavedMessage(""), "に置いておきましたよ！");
    // 11 characters, 22 bytes in Shift-JIS, ending in the full-width "！".
    EXPECT_EQ(ScriptFileBytes(ScriptSavedMessage("")).size(), 22u);
    EXPECT_EQ(ScriptFileBytes(ScriptSavedMessage("")).substr(20), "\x81\x49");
}

TEST(ScriptPath, TrialRunCommandsAreUnquoted)
{
    using Commands = std::array<std::string, 2>;
    EXPECT_EQ(TrialRunCommands("C:\\My Docs\\backup.bat", "D:\\back up"),
              (Commands{"C:\\My Docs\\backup.bat", "explorer D:\\back up"}));
    EXPECT_EQ(TrialRunCommands("\\.bat", ""), (Commands{"\\.bat", "explorer "}));
}

class ScriptFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("horumina-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The script folder as the system composes it, with "\" before the name.
    std::string scriptPath(const std::string& name) const { return ComposeScriptPath(dir.string(), name); }
    fs::path onDisk(const std::string& name) const { return dir / (name + ".bat"); }

    static std::string contents(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }

    fs::path dir;
};

TEST_F(ScriptFileTest, WritesExactlyTheBytesAndReplacesWhatWasThere)
{
    const std::string bytes = ScriptFileBytes("XCOPY \"C:\\データ\" \"D:\\\" /D\r\nPAUSE\r\n");
    WriteScriptFile(scriptPath("backup"), bytes);
    EXPECT_EQ(contents(onDisk("backup")), bytes);

    // A shorter text leaves nothing of the longer one behind.
    WriteScriptFile(scriptPath("backup"), "XCOPY \"a\" \"b\"\r\n");
    EXPECT_EQ(contents(onDisk("backup")), "XCOPY \"a\" \"b\"\r\n");

    WriteScriptFile(scriptPath("backup"), "");
    EXPECT_TRUE(fs::exists(onDisk("backup")));
    EXPECT_EQ(fs::file_size(onDisk("backup")), 0u);
    EXPECT_EQ(entries(), 1u);  // no temporary file left beside it
}

TEST_F(ScriptFileTest, AnEmptyNameGivesDotBat)
{
    WriteScriptFile(scriptPath(""), "x");
    EXPECT_EQ(contents(dir / ".bat"), "x");
}

TEST_F(ScriptFileTest, CreationErrorsNameTheScriptPathAsComposed)
{
    fs::create_directory(dir / "taken.bat");
    const std::string cases[] = {
        ComposeScriptPath((dir / "missing").string(), "backup"),  // folder missing
        scriptPath("taken"),                                       // a directory at the path
        ComposeScriptPath("マイ コンピュータ", "backup"),             // a display name, no folder
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        try {
            WriteScriptFile(path, "XCOPY\r\n");
            ADD_FAILURE() << "no error";
        } catch (const EFCreateError& e) {
            EXPECT_EQ(std::string(e.what()), "ファイル " + path + " を作成できません");
        }
    }
    EXPECT_TRUE(fs::is_directory(dir / "taken.bat"));
    EXPECT_EQ(entries(), 1u);
}

TEST_F(ScriptFileTest, CharacterOutsideShiftJisIsRefusedByName)
{
    try {
        ScriptFileBytes("XCOPY \"C:\\日記🍺\" \"D:\\\"\r\n");
        FAIL() << "no error";
    } catch (const EEncodingError& e) {
        EXPECT_EQ(e.character(), U'\U0001F37A');
        EXPECT_NE(std::string(e.what()).find("U+1F37A"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("🍺"), std::string::npos) << e.what();
    }
}

#ifndef _WIN32
// A disk that fills during the save, made real with a file-size limit in a
// child process: the earlier file must survive whole, with no temporary left.
TEST_F(ScriptFileTest, WriteErrorKeepsTheEarlierFileWhole)
{
    const std::string earlier = "XCOPY \"old\" \"file\"\r\n";
    WriteScriptFile(scriptPath("backup"), earlier);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            WriteScriptFile(scriptPath("backup"), std::string(100000, 'x'));
            _exit(1);
        } catch (const EWriteError& e) {
            _exit(std::string(e.what()) == "ストリームへの書き込みエラー" ? 0 : 2);
        } catch (...) {
            _exit(3);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(contents(onDisk("backup")), earlier);
    EXPECT_EQ(entries(), 1u);
}
#endif
