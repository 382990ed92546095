// The source folder chooser, driven through its buttons.

#include "Unit1.h"
#include "Unit3.h"
#include "shell/TShellTreeView.h"
#include "support/GuiTest.h"

#include <QApplication>
#include <QTest>

#include <filesystem>

namespace fs = std::filesystem;

namespace {
const QString kComputer = QStringLiteral("マイ コンピュータ");
const QString kSuffix = QStringLiteral("\\Local Settings\\Application Data\\Identities");
const QString kMailRootError = QStringLiteral("Error setting path: \"C:\\Documents and Settings\"");
const QString kAskUser = QStringLiteral("OKをおしたらユーザー名を選んで、決定ボタンを押してください");
}  // namespace

class ChooserTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Form1->show();
        QTest::mouseClick(Form1->Button6, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form3));
    }
    TShellTreeView* tree() const { return Form3->ShellTreeView1; }
    QModelIndex top() const { return tree()->model()->index(0, 0); }
    QString topText() const { return top().data().toString(); }
    void press(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    bool inMailDataMode() const
    {
        const bool mail = !Form3->Button1->isVisible() && !Form3->Button5->isVisible() &&
                          Form3->Button6->isVisible() && Form3->Button7->isVisible();
        const bool quickRootsOff =
            !Form3->Button2->isEnabled() && !Form3->Button3->isEnabled() && !Form3->Button4->isEnabled();
        EXPECT_EQ(mail, quickRootsOff);
        return mail;
    }
};

TEST_F(ChooserTest, LaysOutItsControls)
{
    struct Row {
        QWidget* control;
        QRect geometry;
        QString caption;
        bool shown;
    };
    const Row rows[] = {
        {Form3->ShellTreeView1, {15, 65, 311, 281}, QString(), true},
        {Form3->Button1, {20, 352, 301, 25}, QStringLiteral("決定！"), true},
        {Form3->Button2, {16, 3, 95, 28}, QStringLiteral("お気に入り"), true},
        {Form3->Button3, {120, 3, 97, 28}, QStringLiteral("アプリのデータ"), true},
        {Form3->Button4, {224, 3, 97, 28}, QStringLiteral("デスクトップ"), true},
        {Form3->Button5,
         {15, 35, 306, 26},
         QStringLiteral("OutlookExpressなどのデータを保存（2000/XPのみ)"),
         true},
        {Form3->Button6, {20, 350, 136, 26}, QStringLiteral("決定！"), false},
        {Form3->Button7, {200, 350, 121, 26}, QStringLiteral("キャンセル"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control->objectName().toStdString());
        EXPECT_EQ(row.control->geometry(), row.geometry);
        if (auto* b = qobject_cast<QPushButton*>(row.control)) {
            EXPECT_EQ(b->text(), row.caption);
            EXPECT_FALSE(b->isDefault());
        }
        EXPECT_EQ(row.control->isVisible(), row.shown);
    }
    // Tab walks the shown controls in order and wraps around.
    Form3->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form3));
    tree()->setFocus();
    for (QWidget* next : std::initializer_list<QWidget*>{Form3->Button1, Form3->Button2, Form3->Button3,
                                                         Form3->Button4, Form3->Button5, tree()}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    EXPECT_EQ(Form3->size(), QSize(342, 386));
    EXPECT_EQ(Form3->windowTitle(), QStringLiteral("バックアップするフォルダを選んでください"));
    EXPECT_EQ(MostCommonColour(tree()), QColor(255, 251, 240));
    EXPECT_EQ(tree()->indentation(), 19);
    EXPECT_FALSE(tree()->accessibleName().isEmpty());
}

TEST_F(ChooserTest, DecideRightAfterStartGivesMyComputersNameAndHides)
{
    EXPECT_EQ(topText(), kComputer);
    Form1->Edit2->setText(QStringLiteral("/home/me/report.xls"));  // a file chosen before
    press(Form3->Button1);
    EXPECT_EQ(Form1->Edit2->text(), kComputer);
    EXPECT_FALSE(Form3->isVisible());
}

TEST_F(ChooserTest, DecideWithADriveGivesItsRootWithTheSeparator)
{
    ASSERT_TRUE(TreeSelect(tree(), {TestDriveName()}).isValid());
    press(Form3->Button1);
    EXPECT_EQ(Form1->Edit2->text(), q(TestDrive()));
}

TEST_F(ChooserTest, QuickRootsRebuildOnlyWhenTheRootChanges)
{
#ifdef _WIN32
    GTEST_SKIP()
        << "on Windows the application data folder is the system's known folder, not one the test makes";
#endif
    fs::create_directories(fs::path(desktop) / "a" / "b");
    press(Form3->Button4);  // デスクトップ
    EXPECT_EQ(tree()->currentIndex(), top());
    const QModelIndex b = TreeSelect(tree(), {QStringLiteral("a"), QStringLiteral("b")});
    ASSERT_TRUE(b.isValid());

    press(Form3->Button4);  // the same root again: nothing changes
    EXPECT_EQ(tree()->currentIndex(), QModelIndex(b));
    EXPECT_TRUE(tree()->isExpanded(b.parent()));

    fs::create_directories(fs::path(home) / ".config" / "app");
    press(Form3->Button3);  // アプリのデータ: another root, rebuilt
    EXPECT_EQ(tree()->currentIndex(), top());
    EXPECT_EQ(tree()->Path(), q(home + "/.config"));
    EXPECT_TRUE(tree()->isExpanded(top()));
    EXPECT_EQ(tree()->model()->rowCount(top()), 1);
    EXPECT_FALSE(tree()->isExpanded(tree()->model()->index(0, 0, top())));
    EXPECT_TRUE(Form3->isVisible());
}

TEST_F(ChooserTest, AMissingSpecialFolderNamesItselfAndTheTreeFallsBack)
{
#ifdef _WIN32
    GTEST_SKIP()
        << "on Windows the application data folder is the system's known folder, not one the test makes";
#endif
    fs::remove_all(fs::path(home) / ".config");
    press(Form3->Button4);
    BoxCloser closer;
    press(Form3->Button3);
    EXPECT_EQ(closer.texts(), std::vector<QString>{QStringLiteral("Error setting path: \"rfAppData\"")});
    EXPECT_EQ(tree()->Path(), q(desktop));
    EXPECT_EQ(tree()->currentIndex(), top());
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_FALSE(inMailDataMode());
}

TEST_F(ChooserTest, MailDataModeWhereTheRootIsMissing)
{
    const QModelIndex drive = TreeSelect(tree(), {TestDriveName()});
    ASSERT_TRUE(drive.isValid());
    BoxCloser closer;
    press(Form3->Button5);
    // The message first, then the error for the root; the tree back at My
    // Computer with its top selected, and the window still in mail-data mode.
    ASSERT_EQ(closer.boxes().size(), 2u);
    EXPECT_EQ(closer.boxes()[0].objectName, QStringLiteral("MessageBox"));
    EXPECT_EQ(closer.texts()[0], kAskUser);
    EXPECT_EQ(closer.boxes()[1].objectName, QStringLiteral("ErrorBox"));
    EXPECT_EQ(closer.texts()[1], kMailRootError);
    EXPECT_EQ(topText(), kComputer);
    EXPECT_EQ(tree()->currentIndex(), top());
    EXPECT_TRUE(inMailDataMode());
    EXPECT_TRUE(Form3->isVisible());

    // Cancel and enter again: the root change is tried, and fails, again.
    press(Form3->Button7);
    EXPECT_FALSE(inMailDataMode());
    press(Form3->Button5);
    EXPECT_EQ(closer.texts().size(), 4u);
    EXPECT_EQ(closer.texts()[3], kMailRootError);

    // 決定！ appends the suffix to whatever is selected; a drive root ending
    // in its separator keeps both.
    ASSERT_TRUE(TreeSelect(tree(), {TestDriveName()}).isValid());
    press(Form3->Button6);
    EXPECT_EQ(Form1->Edit2->text(), q(TestDrive()) + kSuffix);
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_FALSE(inMailDataMode());
}

TEST_F(ChooserTest, MailDataModeWithTheRootPresent)
{
#ifdef _WIN32
    GTEST_SKIP() << "on Windows the mail-data root is an absolute path outside the test's folders";
#endif
    // The root string is a path relative to the Desktop here; made up so that
    // it exists.
    const fs::path root = fs::path(desktop) / "C:" / "Documents and Settings";
    fs::create_directories(root / "taro" / "Local Settings");
    fs::create_directories(root / "hanako");
    BoxCloser closer;
    press(Form3->Button5);
    EXPECT_EQ(closer.texts(), std::vector<QString>{kAskUser});
    EXPECT_TRUE(inMailDataMode());
    EXPECT_EQ(tree()->Path(), q(root.string()));

    // The top node: root + suffix.
    press(Form3->Button6);
    EXPECT_EQ(Form1->Edit2->text(), q(root.string()) + kSuffix);
    EXPECT_FALSE(Form3->isVisible());

    // Shown again: normal mode, still at the mail-data root.
    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    EXPECT_FALSE(inMailDataMode());
    EXPECT_EQ(tree()->Path(), q(root.string()));

    // Enter, choose a user, cancel, enter again: no rebuild after a success.
    press(Form3->Button5);
    const QModelIndex taro = TreeSelect(tree(), {QStringLiteral("taro")});
    ASSERT_TRUE(taro.isValid());
    tree()->expand(taro);
    press(Form3->Button7);
    press(Form3->Button5);
    EXPECT_EQ(closer.texts().size(), 3u);  // the message each time, no error
    EXPECT_EQ(tree()->currentIndex(), QModelIndex(taro));
    EXPECT_TRUE(tree()->isExpanded(taro));

    // Closed with the close box in mail-data mode, shown again the same.
    Form3->close();
    EXPECT_FALSE(Form3->isVisible());
    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    EXPECT_TRUE(inMailDataMode());
    EXPECT_EQ(tree()->currentIndex(), QModelIndex(taro));

    press(Form3->Button6);
    EXPECT_EQ(Form1->Edit2->text(), q((root / "taro").string()) + kSuffix);
}

TEST_F(ChooserTest, AChoiceHereAndAFileChosenInTheMainWindowReplaceEachOther)
{
    Form1->Edit2->setText(q(desktop + "/report.xls"));
    press(Form3->Button1);
    EXPECT_EQ(Form1->Edit2->text(), kComputer);
}
