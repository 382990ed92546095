// The destination folder: the main window's tree and フォルダ作成.

#include "Unit1.h"
#include "shell/TShellTreeView.h"
#include "support/GuiTest.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testsupport::FromPathText;
using testsupport::Join;

namespace {
const QString kCreated = QStringLiteral("が作成されました");
}  // namespace

class DestinationTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    }
    TShellTreeView* tree() const { return Form1->ShellTreeView1; }
    QModelIndex top() const { return tree()->model()->index(0, 0); }
    void createFolder(const QString& destination, const QString& name)
    {
        Form1->Edit3->setText(destination);
        Form1->Edit4->setText(name);
        QTest::mouseClick(Form1->Button5, Qt::LeftButton);
    }
};

TEST_F(DestinationTest, AtStartTheDesktopIsExpandedSelectedAndTheDestination)
{
    EXPECT_EQ(Form1->Edit3->text(), q(desktop));
    EXPECT_EQ(tree()->currentIndex(), top());
    EXPECT_TRUE(tree()->isExpanded(top()));
    EXPECT_EQ(tree()->Path(), q(desktop));
}

TEST_F(DestinationTest, SelectingAFolderMakesItTheDestination)
{
    fs::create_directories(FromPathText(Join(desktop, "写真")));
    tree()->SetRoot(QStringLiteral("rfDesktop"));  // same root: nothing is rebuilt
    ASSERT_TRUE(TreeSelect(tree(), {QStringLiteral("マイ コンピュータ")}).isValid());
    EXPECT_EQ(Form1->Edit3->text(), QStringLiteral("マイ コンピュータ"));
    ASSERT_TRUE(TreeSelect(tree(), {QStringLiteral("マイ コンピュータ"), TestDriveName()}).isValid());
    EXPECT_EQ(Form1->Edit3->text(), q(TestDrive()));
}

TEST_F(DestinationTest, NewFolderInTheSelectedFolderIsMadeListedAndBecomesTheDestination)
{
    BoxCloser closer;
    createFolder(q(desktop), QStringLiteral("backupfolder"));
    const QString made = q(desktop) + QStringLiteral("\\backupfolder");
    EXPECT_TRUE(fs::is_directory(fs::path(desktop) / "backupfolder"));
    EXPECT_EQ(closer.texts(), std::vector<QString>{made + kCreated});
    EXPECT_EQ(Form1->Edit3->text(), made);
    EXPECT_EQ(tree()->currentIndex(), top());
    EXPECT_TRUE(TreeChild(tree(), top(), QStringLiteral("backupfolder")).isValid());

    // A second press with another name goes inside the first.
    Form1->Edit4->setText(QStringLiteral("b"));
    QTest::mouseClick(Form1->Button5, Qt::LeftButton);
    EXPECT_TRUE(fs::is_directory(fs::path(desktop) / "backupfolder" / "b"));
    EXPECT_EQ(Form1->Edit3->text(), made + QStringLiteral("\\b"));
    EXPECT_EQ(closer.texts().back(), made + QStringLiteral("\\b") + kCreated);
    EXPECT_EQ(tree()->currentIndex(), top());
}

TEST_F(DestinationTest, ATypedDestinationIsUsedAsItStands)
{
    fs::create_directories(fs::path(home) / "typed");
    // A folder path ending in a separator keeps it: exactly one "\" is added.
    const QString typed = q(home) + QStringLiteral("/typed/");
    BoxCloser closer;
    createFolder(typed, QStringLiteral("新しいフォルダ"));
    EXPECT_TRUE(fs::is_directory(FromPathText(Join(home, "typed/新しいフォルダ"))));
    EXPECT_EQ(closer.texts(), std::vector<QString>{typed + QStringLiteral("\\新しいフォルダ") + kCreated});
    EXPECT_EQ(Form1->Edit3->text(), typed + QStringLiteral("\\新しいフォルダ"));
    EXPECT_EQ(tree()->currentIndex(), top());
}

TEST_F(DestinationTest, RefusedCreationShowsTheIoErrorAndChangesNothing)
{
    fs::create_directories(fs::path(desktop) / "exists");
    struct Case {
        const char* name;
        QString destination, folderName, error;
    };
    const Case cases[] = {
        {"an existing name", q(desktop), QStringLiteral("exists"), QStringLiteral("I/O エラー (183)")},
        {"an empty name names the destination itself", q(desktop), QString(),
         QStringLiteral("I/O エラー (183)")},
        {"a missing parent", q(desktop) + QStringLiteral("\\missing"), QStringLiteral("x"),
         QStringLiteral("不正なファイル名です.")},
        // The system would cut the name at a NUL and make "x"; the other
        // characters make folders that 選択決定 then refuses.
        {"a NUL in the name", q(desktop), QStringLiteral("x") + QChar(0) + QStringLiteral("y"),
         QStringLiteral(
             "新しいフォルダ名に制御文字 (U+0000) が含まれているため、フォルダを作成しませんでした.")},
        {"a line break in the name", q(desktop), QStringLiteral("a\nb"),
         QStringLiteral("新しいフォルダ名に改行が含まれているため、フォルダを作成しませんでした.")},
        {"a double quote in the name", q(desktop), QStringLiteral("q\"uote"),
         QStringLiteral(
             "新しいフォルダ名にダブルクォート (\") が含まれているため、フォルダを作成しませんでした.")},
        {"a direction control in the name", q(desktop), QStringLiteral("txt.\u202Eexe"),
         QStringLiteral("新しいフォルダ名に文字の向きを変える制御文字 (U+202E) が含まれているため、"
                        "フォルダを作成しませんでした.")},
        {"a NUL in the destination", q(desktop) + QChar(0), QStringLiteral("x"),
         QStringLiteral("保存先のパスに制御文字 (U+0000) が含まれているため、フォルダを作成しませんでした.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCloser closer;
        createFolder(c.destination, c.folderName);
        ASSERT_EQ(closer.boxes().size(), 1u);
        EXPECT_EQ(closer.boxes()[0].objectName, QStringLiteral("ErrorBox"));
        EXPECT_EQ(closer.texts()[0], c.error);
        EXPECT_EQ(Form1->Edit3->text(), c.destination);
        EXPECT_EQ(tree()->currentIndex(), top());
    }
    EXPECT_FALSE(fs::exists(fs::path(desktop) / "missing"));
    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(desktop))
        made.push_back(entry.path().filename().string());
    EXPECT_EQ(made, std::vector<std::string>{"exists"});
}

TEST_F(DestinationTest, AnEmptyDestinationMakesTheFolderAtTheRoot)
{
    // "\" + name names a folder at the root of the current drive; here "/".
    const std::string name = "horumina-test-" + std::to_string(getpid());
    const bool mayWrite = access("/", W_OK) == 0;
    BoxCloser closer;
    createFolder(QString(), q(name));
    if (mayWrite) {
        EXPECT_TRUE(fs::is_directory("/" + name));
        fs::remove("/" + name);
        EXPECT_EQ(closer.texts(), std::vector<QString>{QStringLiteral("\\") + q(name) + kCreated});
        EXPECT_EQ(Form1->Edit3->text(), QStringLiteral("\\") + q(name));
    } else {
        EXPECT_EQ(closer.texts(),
                  std::vector<QString>{QStringLiteral("ファイルへのアクセスが拒否されました.")});
    }
}

TEST_F(DestinationTest, AFolderMadeByAnotherProgramIsListedWithoutAnyAction)
{
    const QString name = QStringLiteral("from another program");
    const auto listed = [&] { return TreeChild(tree(), top(), name).isValid(); };
    fs::create_directories(fs::path(desktop) / "from another program");
    EXPECT_TRUE(QTest::qWaitFor(listed));
    fs::remove(fs::path(desktop) / "from another program");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !listed(); }));
    EXPECT_EQ(Form1->Edit3->text(), q(desktop));
}

// Deleted or renamed by another program, the folder is gone from where the
// field names it: 選択決定 must not go on adding pairs for it.
TEST_F(DestinationTest, WhenTheSelectedFolderVanishesOnlyItsOwnPathInTheFieldFollowsTheSelection)
{
#ifdef _WIN32
    GTEST_SKIP() << "the tree's watch holds the folder open: Windows keeps it, pending deletion, and "
                    "reports no change";
#endif
    struct Case {
        const char* name;
        QString typed;  // null: the field keeps what the tree put there
        bool followsTree;
    };
    const Case cases[] = {
        {"the field holds the vanished folder", QString(), true},
        {"a destination typed since", QStringLiteral("D:\\typed\\by\\user"), false},
        {"the vanished folder's path typed again", q(Join(desktop, "t1")), true},
    };
    for (const bool renamed : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(renamed ? "renamed: " : "deleted: ") + c.name);
            fs::create_directories(fs::path(desktop) / "t1");
            tree()->RefreshSelectedNode();
            ASSERT_TRUE(TreeSelect(tree(), {QStringLiteral("t1")}).isValid());
            ASSERT_EQ(Form1->Edit3->text(), q(Join(desktop, "t1")));
            if (!c.typed.isNull())
                Form1->Edit3->setText(c.typed);

            // by another program
            if (renamed)
                fs::rename(fs::path(desktop) / "t1", fs::path(desktop) / "t2");
            else
                fs::remove(fs::path(desktop) / "t1");
            ASSERT_TRUE(QTest::qWaitFor([&] { return tree()->currentIndex() == top(); }));
            EXPECT_EQ(Form1->Edit3->text(), c.followsTree ? q(desktop) : c.typed);
            EXPECT_EQ(tree()->VanishedPath(), QString());
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return !TreeChild(tree(), top(), QStringLiteral("t1")).isValid(); }));
            EXPECT_EQ(TreeChild(tree(), top(), QStringLiteral("t2")).isValid(), renamed);
            fs::remove(fs::path(desktop) / "t2");
        }
    }
}

TEST_F(DestinationTest, RightClickLeavesTheDestinationAlone)
{
    fs::create_directories(fs::path(desktop) / "target");
    tree()->RefreshSelectedNode();
    const QModelIndex target = TreeChild(tree(), top(), QStringLiteral("target"));
    ASSERT_TRUE(target.isValid());
    const QPoint at = tree()->visualRect(target).center();
    CloseNextPopupMenu();
    QTest::mouseClick(tree()->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, tree()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree()->viewport(), &menu);
    EXPECT_EQ(Form1->Edit3->text(), q(desktop));
    EXPECT_EQ(tree()->currentIndex(), top());
}
