// The folder tree and the folder box, driven as a user and the windows
// drive them, against the temporary home of the widget tests.

#include "errors/Errors.h"
#include "shell/ShellErrorSink.h"
#include "shell/ShellIcons.h"
#include "shell/ShellNamespace.h"
#include "shell/ShellTreeModel.h"
#include "shell/TShellComboBox.h"
#include "shell/TShellTreeView.h"
#include "support/GuiTest.h"
#include "support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using horumina::shell::FolderKind;
using testsupport::Join;

namespace {

class ShellControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = TestHome();
        desktop = TestDesktop();
        testsupport::EmptyFolder(home);
        fs::create_directories(desktop);
        testsupport::EmptyFolder(desktop);
        fs::create_directories(desktop + "/a/inner");
        fs::create_directories(desktop + "/b");
    }

    void TearDown() override
    {
        horumina::shell::SetErrorSink({});
        QApplication::processEvents();
    }

    // A tree as the windows set it up, reporting its changes into `changes`.
    void setUpTree(TShellTreeView& tree, const QString& root = QStringLiteral("rfDesktop"))
    {
        QObject::connect(&tree, &TShellTreeView::Change, [this] { ++changes; });
        tree.SetShowRoot(false);
        tree.SetRoot(root);
    }

    static QModelIndex child(const TShellTreeView& tree, const QModelIndex& parent, const QString& name)
    {
        const QAbstractItemModel* model = tree.model();
        for (int row = 0; row < model->rowCount(parent); ++row)
            if (model->index(row, 0, parent).data().toString() == name)
                return model->index(row, 0, parent);
        return {};
    }

    static QStringList children(const TShellTreeView& tree, const QModelIndex& parent)
    {
        QStringList names;
        for (int row = 0; row < tree.model()->rowCount(parent); ++row)
            names << tree.model()->index(row, 0, parent).data().toString();
        return names;
    }

    static QModelIndex top(const TShellTreeView& tree) { return tree.model()->index(0, 0); }

    static void select(TShellTreeView& tree, const QModelIndex& index)
    {
        tree.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }

    // The errors the folder controls report, collected into `errors`.
    void collectErrors()
    {
        horumina::shell::SetErrorSink([this](const std::exception& e) { errors.push_back(e.what()); });
    }

    static std::string rootError(TShellTreeView& tree, const QString& root)
    {
        return testsupport::ErrorText<horumina::EShellPathError>([&] { tree.SetRoot(root); });
    }

    std::string home;
    std::string desktop;
    int changes = 0;
    std::vector<std::string> errors;
};

const QString kMyComputer = QString::fromUtf8(horumina::shell::MyComputerDisplayName().data());
// The home folder as the tree names it below the Desktop: on Windows as
// Explorer does, after the user (the profile folder holds the desktop here);
// elsewhere with our own word.
QString homeName()
{
#ifdef _WIN32
    return QString::fromStdWString(
        fs::path(testsupport::FromPathText(TestDesktop())).parent_path().filename().wstring());
#else
    return QString::fromUtf8(horumina::shell::HomeDisplayName().data());
#endif
}

TEST_F(ShellControlsTest, FirstFillingListsExpandsSelectsAndReportsTheTop)
{
    TShellTreeView tree;
    setUpTree(tree);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tree.Root(), QStringLiteral("rfDesktop"));
    EXPECT_EQ(tree.Path(), q(desktop));
    EXPECT_TRUE(tree.isExpanded(top(tree)));
    EXPECT_EQ(children(tree, top(tree)),
              (QStringList{kMyComputer, homeName(), QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(tree.indentation(), 19);
}

TEST_F(ShellControlsTest, SameRootAgainKeepsEverythingAnotherRootRebuilds)
{
    TShellTreeView tree;
    setUpTree(tree);
    const QModelIndex a = child(tree, top(tree), QStringLiteral("a"));
    tree.expand(a);
    select(tree, child(tree, a, QStringLiteral("inner")));
    ASSERT_EQ(changes, 2);

    tree.SetRoot(QStringLiteral("RFDESKTOP"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(tree.Path(), q(Join(desktop, "a/inner")));
    EXPECT_TRUE(tree.isExpanded(a));
    EXPECT_EQ(tree.Root(), QStringLiteral("rfDesktop"));

    tree.SetRoot(q(Join(desktop, "a")));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(tree.Path(), q(Join(desktop, "a")));
    EXPECT_EQ(top(tree).data().toString(), QStringLiteral("a"));
    EXPECT_EQ(children(tree, top(tree)), QStringList{QStringLiteral("inner")});
    EXPECT_EQ(tree.model()->rowCount(), 1);
}

TEST_F(ShellControlsTest, FailedRootChangeRevertsRebuildsAndNamesTheRequestedString)
{
    struct Case {
        QString root;
        std::string message;
    };
    const Case cases[] = {
#ifndef _WIN32  // on Windows the application data folder and drive C: exist
        {QStringLiteral("rfAppData"), "Error setting path: \"rfAppData\""},  // no ~/.config
        {QStringLiteral("C:"), "Error setting path: \"C:\\\""},
#endif
        {QStringLiteral("rfNetwork"), "Error setting path: \"rfNetwork\""},
        {QStringLiteral("C:\\Documents and Settings"), "Error setting path: \"C:\\Documents and Settings\""},
        {q(home + "/missing"), "Error setting path: \"" + home + "/missing\""},
        {QString(), "Error setting path: \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TShellTreeView tree;
        setUpTree(tree);
        const QModelIndex a = child(tree, top(tree), QStringLiteral("a"));
        tree.expand(a);
        select(tree, child(tree, a, QStringLiteral("inner")));
        changes = 0;

        EXPECT_EQ(rootError(tree, c.root), c.message);
        EXPECT_EQ(tree.Root(), QStringLiteral("rfDesktop"));
        EXPECT_EQ(tree.Path(), q(desktop));  // the top node, selected afresh
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(tree.isExpanded(top(tree)));
        EXPECT_FALSE(tree.isExpanded(child(tree, top(tree), QStringLiteral("a"))));
    }

    // With no previous root, the tree stays empty.
    TShellTreeView empty;
    EXPECT_EQ(rootError(empty, QStringLiteral("rfNetwork")), "Error setting path: \"rfNetwork\"");
    EXPECT_EQ(empty.Root(), QString());
    EXPECT_EQ(empty.model()->rowCount(), 0);
    EXPECT_EQ(empty.Path(), QString());
}

TEST_F(ShellControlsTest, SelectedPathOfEachKindOfFolder)
{
    TShellTreeView tree;
    setUpTree(tree);
    const QModelIndex computer = child(tree, top(tree), kMyComputer);
    tree.expand(computer);
    struct Case {
        const char* what;
        QModelIndex index;
        QString path;
    };
    const Case cases[] = {
        {"the Desktop", top(tree), q(desktop)},
        {"a folder", child(tree, top(tree), QStringLiteral("a")), q(Join(desktop, "a"))},
        {"the home folder", child(tree, top(tree), homeName()),
         q(testsupport::PathText(fs::path(desktop).parent_path()))},
        {"the root drive", child(tree, computer, TestDriveName()), q(TestDrive())},
        {"My Computer", computer, kMyComputer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.index.isValid());
        select(tree, c.index);
        EXPECT_EQ(tree.Path(), c.path);
        EXPECT_TRUE(tree.HasSelection());
    }
    tree.selectionModel()->clearSelection();
    EXPECT_EQ(tree.Path(), QString());
    EXPECT_FALSE(tree.HasSelection());
}

TEST_F(ShellControlsTest, FoldersAreReadOnFirstExpansionOnly)
{
    TShellTreeView tree;
    setUpTree(tree);
    const QModelIndex a = child(tree, top(tree), QStringLiteral("a"));
    auto* model = tree.ShellModel();
    EXPECT_FALSE(model->isListed(a));
    EXPECT_FALSE(model->isListed(child(tree, top(tree), QStringLiteral("b"))));

    tree.expand(a);
    fs::create_directories(desktop + "/a/late");
    tree.collapse(a);
    tree.expand(a);
    EXPECT_EQ(children(tree, a), QStringList{QStringLiteral("inner")});

    select(tree, a);
    tree.RefreshSelectedNode();
    EXPECT_EQ(children(tree, a), (QStringList{QStringLiteral("inner"), QStringLiteral("late")}));

    fs::create_directories(desktop + "/a/later");
    tree.SetRoot(QStringLiteral("rfMyComputer"));
    tree.SetRoot(QStringLiteral("rfDesktop"));
    const QModelIndex rebuilt = child(tree, top(tree), QStringLiteral("a"));
    tree.expand(rebuilt);
    EXPECT_EQ(children(tree, rebuilt),
              (QStringList{QStringLiteral("inner"), QStringLiteral("late"), QStringLiteral("later")}));
}

TEST_F(ShellControlsTest, NodeRefreshKeepsExpansionSelectionAndScrollPosition)
{
    for (int i = 0; i < 60; ++i)
        fs::create_directories(desktop + "/f" + std::to_string(10 + i));
    fs::create_directories(desktop + "/a/inner/deep");
    TShellTreeView tree;
    setUpTree(tree);
    tree.resize(200, 150);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    const QModelIndex a = child(tree, top(tree), QStringLiteral("a"));
    tree.expand(a);
    const QModelIndex inner = child(tree, a, QStringLiteral("inner"));
    tree.expand(inner);
    tree.verticalScrollBar()->setValue(10);
    changes = 0;

    fs::create_directories(desktop + "/new");
    fs::create_directories(desktop + "/a/inner/deep2");
    fs::remove(desktop + "/f69");
    fs::remove_all(desktop + "/b");
    tree.RefreshSelectedNode();

    EXPECT_EQ(changes, 0);
    EXPECT_EQ(tree.Path(), q(desktop));
    const QStringList listed = children(tree, top(tree));
    EXPECT_TRUE(listed.contains(QStringLiteral("new")));
    EXPECT_FALSE(listed.contains(QStringLiteral("f69")));
    EXPECT_FALSE(listed.contains(QStringLiteral("b")));
    EXPECT_TRUE(tree.isExpanded(a));
    EXPECT_TRUE(tree.isExpanded(inner));
    EXPECT_EQ(children(tree, inner), (QStringList{QStringLiteral("deep"), QStringLiteral("deep2")}));
    EXPECT_EQ(tree.verticalScrollBar()->value(), 10);
}

// Qt's model checker watches every insertion, removal and move that a
// refresh or a rename makes, and complains through qWarning.
TEST_F(ShellControlsTest, ModelStaysConsistentThroughRefreshAndRename)
{
    static QStringList complaints;
    complaints.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& m) { complaints << m; });
    for (const char* name : {"a/c", "a/e/deep", "a/g", "a/i"})
        fs::create_directories(desktop + "/" + name);
    TShellTreeView tree;
    setUpTree(tree, q(Join(desktop, "a")));
    {
        QAbstractItemModelTester tester(tree.model(),
                                        QAbstractItemModelTester::FailureReportingMode::Warning);
        tree.expand(child(tree, top(tree), QStringLiteral("e")));

        for (const char* name : {"a/b", "a/d", "a/z"})
            fs::create_directories(desktop + "/" + name);
        fs::remove(desktop + "/a/c");
        fs::remove(desktop + "/a/g");
        fs::remove(desktop + "/a/i");
        tree.RefreshSelectedNode();
        EXPECT_EQ(children(tree, top(tree)),
                  (QStringList{QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("e"),
                               QStringLiteral("inner"), QStringLiteral("z")}));

        QAbstractItemModel* model = tree.model();
        EXPECT_TRUE(model->setData(child(tree, top(tree), QStringLiteral("e")), QStringLiteral("y")));
        EXPECT_TRUE(model->setData(child(tree, top(tree), QStringLiteral("z")), QStringLiteral("a")));
        EXPECT_EQ(children(tree, top(tree)),
                  (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d"),
                               QStringLiteral("inner"), QStringLiteral("y")}));
        // What was listed below a renamed folder lives under its new path.
        const QModelIndex deep =
            child(tree, child(tree, top(tree), QStringLiteral("y")), QStringLiteral("deep"));
        select(tree, deep);
        EXPECT_EQ(tree.Path(), q(Join(desktop, "a/y/deep")));
        tree.SetRoot(q(Join(desktop, "b")));  // small roots only: the checker reads all it can reach
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(complaints.filter(QStringLiteral("FAIL")).isEmpty()) << complaints.join(u'\n').toStdString();
}

TEST_F(ShellControlsTest, RefreshOfAVanishedFolderSelectsTheFolderAboveIt)
{
    TShellTreeView tree;
    setUpTree(tree);
    const QModelIndex a = child(tree, top(tree), QStringLiteral("a"));
    tree.expand(a);
    select(tree, child(tree, a, QStringLiteral("inner")));
    changes = 0;

    fs::remove_all(desktop + "/a/inner");
    tree.RefreshSelectedNode();
    EXPECT_EQ(tree.Path(), q(Join(desktop, "a")));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(children(tree, a).isEmpty());
}

TEST_F(ShellControlsTest, WatchListsWhatAnotherProcessDoesInTheSelectedFolder)
{
    TShellTreeView tree;
    tree.SetAutoRefresh(true);
    setUpTree(tree);
    EXPECT_EQ(tree.WatchedFolder(), q(desktop));
    const QModelIndex a = child(tree, top(tree), QStringLiteral("a"));
    tree.expand(a);
    select(tree, a);
    EXPECT_EQ(tree.WatchedFolder(), q(Join(desktop, "a")));
    changes = 0;

    ASSERT_TRUE(fs::create_directory(desktop + "/a/fromOutside"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return children(tree, a).contains(QStringLiteral("fromOutside")); }));
    ASSERT_TRUE(fs::remove(desktop + "/a/inner"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !children(tree, a).contains(QStringLiteral("inner")); }));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(tree.Path(), q(Join(desktop, "a")));

    select(tree, child(tree, top(tree), kMyComputer));
    EXPECT_EQ(tree.WatchedFolder(), QString());

    TShellTreeView quiet;
    quiet.SetRoot(QStringLiteral("rfDesktop"));
    EXPECT_EQ(quiet.WatchedFolder(), QString());
}

TEST_F(ShellControlsTest, WatchGivesTheSelectedFolderItsButtonAndNoticesItsRename)
{
    TShellTreeView tree;
    tree.SetAutoRefresh(true);
    setUpTree(tree);
    tree.resize(300, 400);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    const QPersistentModelIndex b = child(tree, top(tree), QStringLiteral("b"));
    select(tree, b);
    tree.grab();  // drawn, the row answers that it has no subfolders
    ASSERT_FALSE(tree.model()->hasChildren(b));

    ASSERT_TRUE(fs::create_directory(desktop + "/b/made"));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        tree.grab();
        return tree.model()->hasChildren(b);
    }));

    QString vanished;
    QObject::connect(&tree, &TShellTreeView::Change, [&] { vanished = tree.VanishedPath(); });
    changes = 0;
    fs::rename(desktop + "/b", desktop + "/renamed");
    EXPECT_TRUE(QTest::qWaitFor([&] { return tree.currentIndex() == top(tree); }));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(vanished, q(Join(desktop, "b")));
    EXPECT_EQ(tree.WatchedFolder(), q(desktop));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QStringList listed = children(tree, top(tree));
        return listed.contains(QStringLiteral("renamed")) && !listed.contains(QStringLiteral("b"));
    }));
}

// Another program adds, deletes and renames many folders at once in the
// watched folder: the tree ends up listing exactly what is on disk, keeps the
// selection and what is expanded below, and tells the view nothing false.
// "f1000", "f1001"... Appended, not prefixed: GCC 12 takes a prefix inserted
// into a string for an overlapping copy (-Wrestrict).
std::string burstName(int i, char prefix = 'f')
{
    std::string name(1, prefix);
    name += std::to_string(1000 + i);
    return name;
}

TEST_F(ShellControlsTest, WatchAfterABurstListsExactlyWhatIsOnDisk)
{
    static QStringList complaints;
    complaints.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& m) { complaints << m; });
    const fs::path burst = fs::path(desktop) / "burst";
    for (int i = 0; i < 200; ++i)
        fs::create_directories(burst / burstName(i));
    fs::create_directories(burst / "f1010" / "kept inside");
    fs::create_directories(burst / "f1020" / "gone inside");
    TShellTreeView tree;
    tree.SetAutoRefresh(true);
    setUpTree(tree, q(burst.string()));
    {
        QAbstractItemModelTester tester(tree.model(),
                                        QAbstractItemModelTester::FailureReportingMode::Warning);
        const QPersistentModelIndex kept = child(tree, top(tree), QStringLiteral("f1010"));
        tree.expand(kept);
        tree.expand(child(tree, top(tree), QStringLiteral("f1020")));
        changes = 0;

        for (int i = 0; i < 200; i += 3) {
            const fs::path folder = burst / burstName(i);
            if (i % 2)
                fs::rename(folder, burst / burstName(i, 'r'));
            else
                fs::remove_all(folder);
        }
        fs::remove_all(burst / "f1020");
        for (int i = 0; i < 40; ++i)
            fs::create_directory(burst / (burstName(i) + "a"));

        QStringList onDisk;
        for (const fs::directory_entry& entry : fs::directory_iterator(burst))
            onDisk << QString::fromStdString(entry.path().filename().string());
        std::sort(onDisk.begin(), onDisk.end());
        EXPECT_TRUE(QTest::qWaitFor([&] {
            QStringList listed = children(tree, top(tree));
            std::sort(listed.begin(), listed.end());
            return listed == onDisk;
        })) << children(tree, top(tree)).join(u' ').toStdString();
        QStringList inOrder = children(tree, top(tree));
        std::sort(inOrder.begin(), inOrder.end());
        EXPECT_EQ(children(tree, top(tree)), inOrder);
        EXPECT_EQ(tree.currentIndex(), top(tree));
        EXPECT_EQ(tree.Path(), q(burst.string()));
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(QModelIndex(kept), child(tree, top(tree), QStringLiteral("f1010")));
        EXPECT_TRUE(tree.isExpanded(kept));
        EXPECT_EQ(children(tree, kept), QStringList{QStringLiteral("kept inside")});
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(complaints.filter(QStringLiteral("FAIL")).isEmpty()) << complaints.join(u'\n').toStdString();
}

TEST_F(ShellControlsTest, HiddenFoldersOnlyWhereAsked)
{
    fs::create_directories(desktop + "/.secret");
    TShellTreeView plain;
    plain.SetObjectTypes(TShellTreeView::otFolders);
    plain.SetRoot(QStringLiteral("rfDesktop"));
    EXPECT_FALSE(children(plain, top(plain)).contains(QStringLiteral(".secret")));

    TShellTreeView all;
    all.SetObjectTypes(TShellTreeView::otFolders | TShellTreeView::otHidden);
    all.SetRoot(QStringLiteral("rfDesktop"));
    EXPECT_TRUE(children(all, top(all)).contains(QStringLiteral(".secret")));
}

TEST_F(ShellControlsTest, ExpandButtonsOnlyWhereSubfoldersExist)
{
    fs::create_directories(desktop + "/onlyFiles");
    std::ofstream(desktop + "/onlyFiles/x.txt") << "x";
    fs::create_directories(desktop + "/soonEmpty/sub");
    TShellTreeView tree;
    setUpTree(tree);
    tree.resize(300, 400);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    tree.grab();  // drawing the rows answers their question

    const auto has = [&](const char* name) {
        return tree.model()->hasChildren(child(tree, top(tree), QString::fromUtf8(name)));
    };
    EXPECT_TRUE(has("a"));
    EXPECT_FALSE(has("b"));
    EXPECT_FALSE(has("onlyFiles"));
    EXPECT_TRUE(has("soonEmpty"));

    fs::remove(desktop + "/soonEmpty/sub");
    tree.expand(child(tree, top(tree), QStringLiteral("soonEmpty")));
    EXPECT_FALSE(has("soonEmpty"));
}

TEST_F(ShellControlsTest, RightClickMenuActsOnThatFolderAndMovesNoSelection)
{
    std::vector<std::string> launched;
    TShellTreeView tree;
    tree.SetFolderOpener(
        [&](const horumina::shell::ShellFolder& folder) { launched.push_back(folder.path); });
    tree.SetRightClickSelect(true);
    setUpTree(tree);
    tree.resize(300, 400);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    changes = 0;

    QStringList seen;
    int choice = 0;
    QTimer picker;
    QObject::connect(&picker, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        seen.clear();
        for (QAction* action : menu->actions())
            seen << action->text();
        menu->setActiveAction(menu->actions().value(choice));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    picker.start(5);
    const QModelIndex b = child(tree, top(tree), QStringLiteral("b"));
    const QPoint at = tree.visualRect(b).center();
    const auto rightClick = [&] {
        // The press and release reach the view; the menu comes with the
        // context menu event that the window system sends along.
        QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree.viewport(), &menuEvent);
    };

    rightClick();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("開く"), QStringLiteral("名前の変更")}));
    EXPECT_EQ(launched, std::vector<std::string>{Join(desktop, "b")});

    choice = 1;
    rightClick();
    picker.stop();
    auto* editor = tree.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("b"));
    EXPECT_TRUE(editor->geometry().intersects(tree.visualRect(b)));
    QTest::keyClick(editor, Qt::Key_Escape);

    EXPECT_EQ(tree.Path(), q(desktop));
    EXPECT_EQ(changes, 0);
}

TEST_F(ShellControlsTest, InPlaceRenameRenamesOnDiskOrReportsTheRefusal)
{
    collectErrors();
    TShellTreeView tree;
    setUpTree(tree);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    QAbstractItemModel* model = tree.model();

    // Renaming the selected folder changes the selected path: reported.
    select(tree, child(tree, top(tree), QStringLiteral("a")));
    changes = 0;
    EXPECT_TRUE(model->setData(child(tree, top(tree), QStringLiteral("a")), QStringLiteral("zed")));
    EXPECT_TRUE(fs::is_directory(desktop + "/zed/inner"));
    EXPECT_EQ(tree.Path(), q(Join(desktop, "zed")));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(children(tree, top(tree)),
              (QStringList{kMyComputer, homeName(), QStringLiteral("b"), QStringLiteral("zed")}));
    EXPECT_FALSE(model->flags(top(tree)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(model->flags(child(tree, top(tree), homeName())).testFlag(Qt::ItemIsEditable));

    // Typed into the editor, a name that exists is refused after the edit.
    const QModelIndex b = child(tree, top(tree), QStringLiteral("b"));
    tree.edit(b);
    auto* editor = tree.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("zed"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(errors.empty());  // not from inside the editor's commit
    EXPECT_TRUE(QTest::qWaitFor([&] { return !errors.empty(); }));
    EXPECT_EQ(errors, std::vector<std::string>{
                          std::string("%s に名前を変更できませんでした。").replace(0, 2, "zed")});
    EXPECT_TRUE(child(tree, top(tree), QStringLiteral("b")).isValid());
    EXPECT_TRUE(fs::is_directory(desktop + "/b"));
    EXPECT_EQ(tree.Path(), q(Join(desktop, "zed")));
}

// A folder name in another encoding than UTF-8 shows with U+FFFD in the
// tree; that text names no folder and is never written back as its name.
TEST_F(ShellControlsTest, ANameThatIsNoUtf8IsNeverWrittenBack)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows names are UTF-16: none is unreadable as text";
#endif
    const std::string latin1 = "photo\xE9t\xE9";
    fs::create_directories(desktop + "/" + latin1 + "/inner");
    collectErrors();
    TShellTreeView tree;
    setUpTree(tree);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    const QString shown = QString::fromUtf8(latin1);
    ASSERT_TRUE(shown.contains(QChar::ReplacementCharacter));
    const auto onDisk = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(desktop))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto renameTo = [&](const QString& text) {
        tree.selectionModel()->setCurrentIndex(child(tree, top(tree), shown), QItemSelectionModel::NoUpdate);
        QTest::keyClick(tree.viewport(), Qt::Key_F2);
        QLineEdit* editor = nullptr;  // the editor of an earlier edit may linger, hidden
        for (QLineEdit* e : tree.viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        if (!editor) {
            ADD_FAILURE() << "no editor";
            return;
        }
        EXPECT_EQ(editor->text(), shown);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    };

    // F2 and Enter without a change: nothing is renamed.
    renameTo(shown);
    EXPECT_EQ(onDisk(), (std::vector<std::string>{"a", "b", latin1}));
    // A name that still holds the stand-ins for the unreadable bytes would
    // write them to disk for good: refused.
    renameTo(shown + QStringLiteral("2"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !errors.empty(); }));
    EXPECT_EQ(errors, std::vector<std::string>{"photo\uFFFDt\uFFFD2 に名前を変更できませんでした。"});
    EXPECT_EQ(onDisk(), (std::vector<std::string>{"a", "b", latin1}));
    // A name without them renames the folder by its real bytes.
    renameTo(QStringLiteral("photété"));
    EXPECT_EQ(onDisk(), (std::vector<std::string>{"a", "b", "photété"}));
    EXPECT_TRUE(fs::is_directory(desktop + "/photété/inner"));
    EXPECT_EQ(errors.size(), 1u);
    // Now the folder is selectable like any other.
    tree.setCurrentIndex(child(tree, top(tree), QStringLiteral("photété")));
    EXPECT_EQ(tree.Path(), q(Join(desktop, "photété")));
}

TEST_F(ShellControlsTest, FolderResolutionAcceptsMixedSeparatorsAndMovesNothing)
{
    TShellTreeView tree;
    setUpTree(tree);
    select(tree, child(tree, top(tree), QStringLiteral("b")));
    changes = 0;

    EXPECT_NO_THROW(tree.ResolveFolder(q(desktop) + QStringLiteral("\\a\\inner")));
    try {
        tree.ResolveFolder(q(desktop) + QStringLiteral("\\backupfolder"));
        ADD_FAILURE() << "resolved a missing folder";
    } catch (const horumina::EShellPathError& e) {
        EXPECT_EQ(std::string(e.what()), "Error setting path: \"" + desktop + "\\backupfolder\"");
    }
    EXPECT_EQ(tree.Path(), q(Join(desktop, "b")));
    EXPECT_EQ(changes, 0);
}

TEST_F(ShellControlsTest, FolderBoxValueIsTheSelectedItemsPath)
{
    TShellComboBox box;
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.Path(), q(desktop));
    EXPECT_FALSE(box.isEditable());
    EXPECT_EQ(box.maxVisibleItems(), 8);

    const auto rowOf = [&](FolderKind kind, const std::string& path = {}) {
        for (int row = 0; row < box.count(); ++row)
            if (box.FolderAt(row)->kind == kind && (path.empty() || box.FolderAt(row)->path == path))
                return row;
        return -1;
    };
    struct Case {
        const char* what;
        int row;
        QString path;
        int level;
    };
    const Case cases[] = {
        {"My Computer", rowOf(FolderKind::MyComputer), kMyComputer, 1},
        {"the root drive", rowOf(FolderKind::Drive, TestDrive()), q(TestDrive()), 2},
        {"the home folder", rowOf(FolderKind::Home),
         q(testsupport::PathText(fs::path(desktop).parent_path())), 1},
        {"a desktop folder", rowOf(FolderKind::Folder, Join(desktop, "b")), q(Join(desktop, "b")), 1},
        {"the Desktop", 0, q(desktop), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GE(c.row, 0);
        box.setCurrentIndex(c.row);
        EXPECT_EQ(box.Path(), c.path);
        EXPECT_EQ(box.LevelAt(c.row), c.level);
        EXPECT_FALSE(box.itemIcon(c.row).isNull());
    }
    EXPECT_LT(rowOf(FolderKind::MyComputer), rowOf(FolderKind::Drive, TestDrive()));
    EXPECT_LT(rowOf(FolderKind::Drive, TestDrive()), rowOf(FolderKind::Home));
    box.setCurrentIndex(-1);
    EXPECT_EQ(box.Path(), QString());
}

TEST_F(ShellControlsTest, FolderBoxListShowsEightLines)
{
    for (int i = 0; i < 12; ++i)
        fs::create_directories(desktop + "/folder" + std::to_string(i));
    TShellComboBox box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.view()->isVisible(); }));
    const int row = box.view()->visualRect(box.model()->index(0, 0)).height();
    ASSERT_GT(row, 0);
    EXPECT_EQ(box.view()->viewport()->height() / row, 8);
    box.hidePopup();
}

// The list is set up on first opening; the closed box must look the same
// before and after, and the list must indent each line by its level from
// the first opening on.
TEST_F(ShellControlsTest, FolderBoxLooksTheSameBeforeAndAfterItsListFirstOpens)
{
    fs::create_directories(desktop + "/a");
    TShellComboBox box;
    box.resize(153, 22);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QImage before = box.grab().toImage();

    box.showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.view()->isVisible(); }));
    QAbstractItemView* list = box.view();
    EXPECT_EQ(list->iconSize(), box.iconSize());
    int deeper = -1;
    for (int row = 0; row < box.count(); ++row)
        if (box.LevelAt(row) > box.LevelAt(0)) {
            deeper = row;
            break;
        }
    ASSERT_GE(deeper, 0);
    // Each level indents a line by 12 pixels beyond what a plain line needs.
    const QStyleOptionViewItem option;
    const QModelIndex line = box.model()->index(deeper, 0);
    const QStyledItemDelegate plain;
    EXPECT_EQ(list->itemDelegate()->sizeHint(option, line).width() - plain.sizeHint(option, line).width(),
              12 * box.LevelAt(deeper));
    box.hidePopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }));

    // Opening gave the box the focus; without it, it must draw as before.
    box.clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(box.grab().toImage(), before);
}

}  // namespace

// The folder icons are the style's own answer for each kind, whichever icon
// theme is in force and whatever it holds: as a desktop's theme, and as the
// only theme there is (no desktop), where the controls may leave the theme
// out once they have seen it hold none of the names asked. Themes of one
// icon each, under names the style might ask, catch a name overlooked.
TEST(ShellIcons, EachKindShowsWhatTheStyleWouldShowUnderAnyTheme)
{
    const std::string themes = TestHome() + "/icon-themes";
    const std::string loose = TestHome() + "/loose-icons";
    struct Restore {
        QStringList paths = QIcon::themeSearchPaths();
        QStringList fallbackPaths = QIcon::fallbackSearchPaths();
        QString theme = QIcon::themeName();
        QString fallbackTheme = QIcon::fallbackThemeName();
        ~Restore()
        {
            QIcon::setThemeSearchPaths(paths);
            QIcon::setFallbackSearchPaths(fallbackPaths);
            QIcon::setFallbackThemeName(fallbackTheme);
            QIcon::setThemeName(theme);
        }
    } restore;

    int hue = 0;
    const auto square = [&](const std::string& file) {
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(QColor::fromHsv(hue, 255, 255));
        hue = (hue + 37) % 360;
        ASSERT_TRUE(picture.save(q(file)));
    };
    // A theme holding the names given, each a plain square of its own colour.
    const auto makeTheme = [&](const std::string& name, const std::vector<std::string>& icons) {
        const std::string dir = themes + "/" + name;
        fs::create_directories(dir + "/16x16/places");
        std::ofstream(dir + "/index.theme")
            << "[Icon Theme]\nName=" << name
            << "\nDirectories=16x16/places\n\n[16x16/places]\nSize=16\nType=Fixed\n";
        for (const std::string& icon : icons)
            square(dir + "/16x16/places/" + icon + ".png");
    };
    // clang-format off
    const std::vector<std::string> names = {
        "computer", "system", "user-desktop", "desktop", "user-home", "go-home", "user-bookmarks", "user",
        "drive-harddisk", "hdd_unmount", "drive", "drive-harddisk-system", "drive-removable-media",
        "media-optical", "folder", "folder-open", "folder-remote", "folder-saved-search", "inode-directory",
        "emblem-symbolic-link", "emblem-symbolic", "emblem", "emblem-favorite", "network-workgroup",
        "user-trash", "start-here", "text-x-generic",
    };
    // clang-format on
    QStringList themeNames = {QStringLiteral("all-of-them"), QStringLiteral("none-of-them")};
    makeTheme("all-of-them", names);
    makeTheme("none-of-them", {});
    for (const std::string& name : names) {
        makeTheme("only-" + name, {name});
        themeNames << q("only-" + name);
    }
    fs::create_directories(loose);
    square(loose + "/computer.png");
    QIcon::setThemeSearchPaths({q(themes)});

    const auto picture = [](const QIcon& icon) { return icon.pixmap(16).toImage(); };
    QStyle* style = QApplication::style();
    const struct {
        FolderKind kind;
        bool open;
        QStyle::StandardPixmap standard;
    } provided[] = {
        {FolderKind::MyComputer, false, QStyle::SP_ComputerIcon},
        {FolderKind::Desktop, false, QStyle::SP_DesktopIcon},
        {FolderKind::Drive, false, QStyle::SP_DriveHDIcon},
        {FolderKind::Folder, false, QStyle::SP_DirClosedIcon},
    };
    // Home, favourites and an open folder: the theme's icon, else the style's.
    const struct {
        FolderKind kind;
        bool open;
        const char* name;
        QStyle::StandardPixmap standard;
    } themed[] = {
        {FolderKind::Home, false, "user-home", QStyle::SP_DirHomeIcon},
        {FolderKind::Favorites, false, "user-bookmarks", QStyle::SP_DirLinkIcon},
        {FolderKind::Folder, true, "folder-open", QStyle::SP_DirOpenIcon},
    };
    for (const bool desktopTheme : {true, false}) {
        for (const bool loosePictures : {false, true}) {
            QIcon::setFallbackSearchPaths(loosePictures ? QStringList{q(loose)} : QStringList{});
            for (const QString& theme : themeNames) {
                SCOPED_TRACE((desktopTheme ? "desktop theme " : "no desktop, theme ") + theme.toStdString() +
                             (loosePictures ? " with loose pictures" : ""));
                QIcon::setFallbackThemeName(desktopTheme ? QStringLiteral("hicolor") : theme);
                QIcon::setThemeName(theme);
                for (const auto& k : provided)
                    EXPECT_EQ(picture(horumina::shell::IconFor(k.kind, k.open)),
                              picture(style->standardIcon(k.standard)))
                        << "kind " << static_cast<int>(k.kind);
                for (const auto& t : themed)
                    EXPECT_EQ(picture(horumina::shell::IconFor(t.kind, t.open)),
                              picture(QIcon::fromTheme(QString::fromLatin1(t.name),
                                                       style->standardIcon(t.standard))))
                        << t.name;
            }
        }
    }
}
