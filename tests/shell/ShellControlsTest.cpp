// The folder tree, driven as a user and the windows drive it, against the
// temporary home of the widget tests; and the folder icons.

#include "shell/ShellControlsFixture.h"

namespace {

TEST_F(ShellControlsTest, FirstFillingListsExpandsSelectsAndReportsTheTop)
{
    TShellTreeView tree;
    setUpTree(tree);
    // setUpTree connects Change before calling SetRoot, so this one report comes from the first
    // filling selecting the top node.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tree.Root(), QStringLiteral("rfDesktop"));
    EXPECT_EQ(tree.Path(), q(desktop));
    EXPECT_TRUE(tree.isExpanded(top(tree)));
    // The fixture made only a and b on the Desktop, so the two special folders come first and then
    // those two in name order.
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
    // Two reports so far: the first filling, then the selection of inner.
    ASSERT_EQ(changes, 2);

    // Root strings are compared ignoring ASCII case, so this is the same root. Nothing is rebuilt
    // or reported, and the stored string keeps its first spelling.
    tree.SetRoot(QStringLiteral("RFDESKTOP"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(tree.Path(), q(Join(desktop, "a/inner")));
    EXPECT_TRUE(tree.isExpanded(a));
    EXPECT_EQ(tree.Root(), QStringLiteral("rfDesktop"));

    // A real path is a different root. The tree is rebuilt with that folder as its only top node
    // and the selection moves to it, which is the third report.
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
    // None of these strings names a reachable folder here. Each message quotes the string as
    // requested, except that a bare drive letter shows completed with its backslash.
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
        // Counting restarts so that only the reports caused by the failed SetRoot are seen.
        changes = 0;

        EXPECT_EQ(rootError(tree, c.root), c.message);
        EXPECT_EQ(tree.Root(), QStringLiteral("rfDesktop"));
        // After a failure the previous root is rebuilt rather than kept. The deep selection and
        // the expansion of a are lost, and selecting the top node again gives exactly one report.
        EXPECT_EQ(tree.Path(), q(desktop));  // the top node, selected afresh
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(tree.isExpanded(top(tree)));
        EXPECT_FALSE(tree.isExpanded(child(tree, top(tree), QStringLiteral("a"))));
    }

    // With no previous root, the tree stays empty.
    TShellTreeView empty;
    EXPECT_EQ(rootError(empty, QStringLiteral("rfNetwork")), "Error setting path: \"rfNetwork\"");
    // The failed string is not kept as the root either.
    EXPECT_EQ(empty.Root(), QString());
    EXPECT_EQ(empty.model()->rowCount(), 0);
    EXPECT_EQ(empty.Path(), QString());
}

TEST_F(ShellControlsTest, SelectedPathOfEachKindOfFolder)
{
    TShellTreeView tree;
    setUpTree(tree);
    const QModelIndex computer = child(tree, top(tree), kMyComputer);
    // My Computer is expanded first so that its drive child exists for the cases below.
    tree.expand(computer);
    struct Case {
        const char* what;
        QModelIndex index;
        QString path;
    };
    // The home node's path is expected to be the Desktop's parent folder. My Computer, with no
    // folder on disk, reports its display name as its path.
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
    // With no selected node, Path returns an empty string rather than the last selected path.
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
    // The first filling placed these nodes under the top without reading their own folders yet.
    EXPECT_FALSE(model->isListed(a));
    EXPECT_FALSE(model->isListed(child(tree, top(tree), QStringLiteral("b"))));

    tree.expand(a);
    // late appears only after a was first read. Collapsing and expanding again must not show it,
    // because a listing once read is kept.
    fs::create_directories(desktop + "/a/late");
    tree.collapse(a);
    tree.expand(a);
    EXPECT_EQ(children(tree, a), QStringList{QStringLiteral("inner")});

    select(tree, a);
    // RefreshSelectedNode re-reads the selected node, a here, so late now appears in name order.
    tree.RefreshSelectedNode();
    EXPECT_EQ(children(tree, a), (QStringList{QStringLiteral("inner"), QStringLiteral("late")}));

    fs::create_directories(desktop + "/a/later");
    // Switching the root away and back rebuilds the whole model. a is read afresh, and both later
    // folders show.
    tree.SetRoot(QStringLiteral("rfMyComputer"));
    tree.SetRoot(QStringLiteral("rfDesktop"));
    const QModelIndex rebuilt = child(tree, top(tree), QStringLiteral("a"));
    tree.expand(rebuilt);
    EXPECT_EQ(children(tree, rebuilt),
              (QStringList{QStringLiteral("inner"), QStringLiteral("late"), QStringLiteral("later")}));
}

TEST_F(ShellControlsTest, NodeRefreshKeepsExpansionSelectionAndScrollPosition)
{
    // Sixty folders, f10 to f69, make the Desktop list long enough to scroll in the 150-pixel-high
    // view.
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
    // A nonzero scroll offset, so that a refresh that reset the view would show.
    tree.verticalScrollBar()->setValue(10);
    changes = 0;

    // Changes at two depths: one folder added and two removed at the top level, and one added
    // below the expanded inner.
    fs::create_directories(desktop + "/new");
    fs::create_directories(desktop + "/a/inner/deep2");
    fs::remove(desktop + "/f69");
    fs::remove_all(desktop + "/b");
    // The top node is still selected from the first filling, so this refreshes the Desktop. The
    // checks show the refresh also re-reads the expanded inner below it.
    tree.RefreshSelectedNode();

    // The selected path did not change, so no Change is reported.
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
    // The handler is a lambda with no captures so that it converts to a function pointer. The list
    // it fills must therefore be static, and is cleared here for a repeated run.
    static QStringList complaints;
    complaints.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& m) { complaints << m; });
    // Existing rows spread out so that the later refresh must insert before, between and after
    // them.
    for (const char* name : {"a/c", "a/e/deep", "a/g", "a/i"})
        fs::create_directories(desktop + "/" + name);
    TShellTreeView tree;
    setUpTree(tree, q(Join(desktop, "a")));
    {
        // The tester lives only in this block, so it stops watching the model before the message
        // handler is restored.
        QAbstractItemModelTester tester(tree.model(),
                                        QAbstractItemModelTester::FailureReportingMode::Warning);
        tree.expand(child(tree, top(tree), QStringLiteral("e")));

        // Adds b, d and z and removes c, g and i. One refresh then inserts and removes rows at
        // both ends and in the middle.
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
        // Each rename moves a row: e becomes y and goes to the end, and z becomes a and goes to
        // the front. The tester checks both moves.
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
    // Only messages holding FAIL count, and any other warning captured meanwhile is ignored. All
    // captured text is printed if the check fails.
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

    // inner is removed from disk while it is still the selected node.
    fs::remove_all(desktop + "/a/inner");
    // The refresh finds the selected folder gone, so the selection moves to its parent a, which is
    // one report, and a now lists nothing.
    tree.RefreshSelectedNode();
    EXPECT_EQ(tree.Path(), q(Join(desktop, "a")));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(children(tree, a).isEmpty());
}

TEST_F(ShellControlsTest, HiddenFoldersOnlyWhereAsked)
{
    fs::create_directories(desktop + "/.secret");
    TShellTreeView plain;
    // The object types are set before SetRoot, so the first listing is already made with them.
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
    // A folder holding only a file, and one whose only subfolder will vanish before it is
    // expanded.
    fs::create_directories(desktop + "/onlyFiles");
    std::ofstream(desktop + "/onlyFiles/x.txt") << "x";
    fs::create_directories(desktop + "/soonEmpty/sub");
    TShellTreeView tree;
    setUpTree(tree);
    tree.resize(300, 400);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    tree.grab();  // drawing the rows answers their question

    // hasChildren of a top-level row is what the view consults to draw an expand button for it.
    const auto has = [&](const char* name) {
        return tree.model()->hasChildren(child(tree, top(tree), QString::fromUtf8(name)));
    };
    EXPECT_TRUE(has("a"));
    EXPECT_FALSE(has("b"));
    EXPECT_FALSE(has("onlyFiles"));
    EXPECT_TRUE(has("soonEmpty"));

    // The subfolder vanishes after the button was drawn. Expanding reads the folder, finds nothing
    // and withdraws the button.
    fs::remove(desktop + "/soonEmpty/sub");
    tree.expand(child(tree, top(tree), QStringLiteral("soonEmpty")));
    EXPECT_FALSE(has("soonEmpty"));
}

TEST_F(ShellControlsTest, RightClickMenuActsOnThatFolderAndMovesNoSelection)
{
    std::vector<std::string> launched;
    TShellTreeView tree;
    // The opener replaces launching and records the path of each folder the menu opens.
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
    // The menu runs its own event loop, so a 5 ms timer polls for the open popup. It records the
    // entries and triggers the one at index choice with Return.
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
    // The first click chose entry 0, which opened b through the opener.
    EXPECT_EQ(launched, std::vector<std::string>{Join(desktop, "b")});

    // Index 1 starts renaming, which leaves an inline editor on the row of b after the menu
    // closes.
    choice = 1;
    rightClick();
    picker.stop();
    auto* editor = tree.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("b"));
    EXPECT_TRUE(editor->geometry().intersects(tree.visualRect(b)));
    // Escape cancels the edit, so nothing is renamed.
    QTest::keyClick(editor, Qt::Key_Escape);

    // b was right-clicked twice, yet the top node stays selected and no Change is reported.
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
    // setData renames the folder on disk with its contents and re-sorts the row after b.
    EXPECT_TRUE(model->setData(child(tree, top(tree), QStringLiteral("a")), QStringLiteral("zed")));
    EXPECT_TRUE(fs::is_directory(desktop + "/zed/inner"));
    EXPECT_EQ(tree.Path(), q(Join(desktop, "zed")));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(children(tree, top(tree)),
              (QStringList{kMyComputer, homeName(), QStringLiteral("b"), QStringLiteral("zed")}));
    // The Desktop node and the home node report no editable flag, so no editor opens on them.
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
    // The refusal reaches the error sink later, from the event loop, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !errors.empty(); }));
    // The refused name takes the place of the template's leading %s.
    EXPECT_EQ(errors, std::vector<std::string>{
                          std::string("%s に名前を変更できませんでした。").replace(0, 2, "zed")});
    EXPECT_TRUE(child(tree, top(tree), QStringLiteral("b")).isValid());
    EXPECT_TRUE(fs::is_directory(desktop + "/b"));
    // The failed rename leaves b in place and the selection on zed.
    EXPECT_EQ(tree.Path(), q(Join(desktop, "zed")));
}

// A folder name in another encoding than UTF-8 shows with U+FFFD in the
// tree; that text names no folder and is never written back as its name.
TEST_F(ShellControlsTest, ANameThatIsNoUtf8IsNeverWrittenBack)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows names are UTF-16: none is unreadable as text";
#endif
    // The two 0xE9 bytes stand alone, which UTF-8 does not allow, so the name cannot be read as
    // UTF-8 text.
    const std::string latin1 = "photo\xE9t\xE9";
    fs::create_directories(desktop + "/" + latin1 + "/inner");
    collectErrors();
    TShellTreeView tree;
    setUpTree(tree);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    // fromUtf8 turns each invalid byte into U+FFFD, which is the text the tree shows for this
    // folder.
    const QString shown = QString::fromUtf8(latin1);
    ASSERT_TRUE(shown.contains(QChar::ReplacementCharacter));
    // Lists the Desktop by raw bytes, sorted, so that a rename to the replacement text would show.
    const auto onDisk = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(desktop))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto renameTo = [&](const QString& text) {
        // NoUpdate makes the folder current without selecting it, so F2 edits it while the
        // selection stays where it was.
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
        // Processing events lets a refusal posted after the commit reach the sink before the
        // checks.
        QApplication::processEvents();
    };

    // F2 and Enter without a change: nothing is renamed.
    renameTo(shown);
    EXPECT_EQ(onDisk(), (std::vector<std::string>{"a", "b", latin1}));
    // A name that still holds the stand-ins for the unreadable bytes would
    // write them to disk for good: refused.
    renameTo(shown + QStringLiteral("2"));
    // The refusal quotes the typed text, replacement characters included.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !errors.empty(); }));
    EXPECT_EQ(errors, std::vector<std::string>{"photo\uFFFDt\uFFFD2 に名前を変更できませんでした。"});
    EXPECT_EQ(onDisk(), (std::vector<std::string>{"a", "b", latin1}));
    // A name without them renames the folder by its real bytes.
    renameTo(QStringLiteral("photété"));
    // A name without U+FFFD is written as UTF-8, and the folder keeps its contents.
    EXPECT_EQ(onDisk(), (std::vector<std::string>{"a", "b", "photété"}));
    EXPECT_TRUE(fs::is_directory(desktop + "/photété/inner"));
    // Still only the one refusal: the unchanged edit and this rename added none.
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

    // Backslashes after the Desktop's own separators still resolve.
    EXPECT_NO_THROW(tree.ResolveFolder(q(desktop) + QStringLiteral("\\a\\inner")));
    try {
        tree.ResolveFolder(q(desktop) + QStringLiteral("\\backupfolder"));
        ADD_FAILURE() << "resolved a missing folder";
    } catch (const horumina::EShellPathError& e) {
        // The message quotes the text as given, backslashes included.
        EXPECT_EQ(std::string(e.what()), "Error setting path: \"" + desktop + "\\backupfolder\"");
    }
    // Neither call touched the selection, so b stays selected and no Change is reported.
    EXPECT_EQ(tree.Path(), q(Join(desktop, "b")));
    EXPECT_EQ(changes, 0);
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
    // Puts back the process-wide icon settings on leaving, even after a failed ASSERT, so later
    // tests see the settings they started with.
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
    // Each square takes the next hue, 37 degrees on. Since 37 and 360 share no factor, the first
    // 360 squares all differ, so an icon read from the wrong file shows.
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
        // One fixed 16-pixel places directory is all the theme declares.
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
    // themeNames ends with the full theme, the empty one and 27 themes of a single icon each: 29
    // in all.
    for (const std::string& name : names) {
        makeTheme("only-" + name, {name});
        themeNames << q("only-" + name);
    }
    fs::create_directories(loose);
    // A picture named computer outside any theme, found only through the fallback search paths,
    // which half the runs switch on.
    square(loose + "/computer.png");
    QIcon::setThemeSearchPaths({q(themes)});

    // Icons are compared by the 16-pixel image each renders.
    const auto picture = [](const QIcon& icon) { return icon.pixmap(16).toImage(); };
    QStyle* style = QApplication::style();
    // These kinds must show the style's own icon, whatever the theme holds.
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
    // Four settings: hicolor as the fallback behind a desktop theme, or the theme as its own
    // fallback, each with and without the loose pictures.
    for (const bool desktopTheme : {true, false}) {
        for (const bool loosePictures : {false, true}) {
            QIcon::setFallbackSearchPaths(loosePictures ? QStringList{q(loose)} : QStringList{});
            for (const QString& theme : themeNames) {
                SCOPED_TRACE((desktopTheme ? "desktop theme " : "no desktop, theme ") + theme.toStdString() +
                             (loosePictures ? " with loose pictures" : ""));
                // Making the tested theme its own fallback acts as a system with only one theme.
                QIcon::setFallbackThemeName(desktopTheme ? QStringLiteral("hicolor") : theme);
                QIcon::setThemeName(theme);
                for (const auto& k : provided)
                    EXPECT_EQ(picture(horumina::shell::IconFor(k.kind, k.open)),
                              picture(style->standardIcon(k.standard)))
                        << "kind " << static_cast<int>(k.kind);
                // The expected icon is QIcon::fromTheme with the style's icon as fallback, so a
                // theme lacking the name must yield the style's picture.
                for (const auto& t : themed)
                    EXPECT_EQ(picture(horumina::shell::IconFor(t.kind, t.open)),
                              picture(QIcon::fromTheme(QString::fromLatin1(t.name),
                                                       style->standardIcon(t.standard))))
                        << t.name;
            }
        }
    }
}
