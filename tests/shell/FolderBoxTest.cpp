// The folder box (TShellComboBox): its value, its list, its look.

#include "shell/ShellControlsFixture.h"

namespace {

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
