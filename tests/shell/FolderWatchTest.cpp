// The folder tree's watch on the selected folder: what another program does
// there shows without a refresh.

#include "shell/ShellControlsFixture.h"

namespace {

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

}  // namespace
