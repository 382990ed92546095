/*
 * Tests the program's start, its two windows and the boxes it shows. Tests that need the event
 * loop queue their checks with a zero-delay single shot, then enter the loop through
 * Application->Run or QApplication::exec. A LoopGuard made beforehand quits any loop still running
 * after five seconds and records that it did. The boxes shown meanwhile are read back from a
 * BoxCloser, while Form1 and Form3 come from the AppTest fixture. CentredFrame and FittedClient
 * are pure placement arithmetic, checked against worked tables.
 */
#include "Unit1.h"
#include "Unit3.h"
#include "app/Application.h"
#include "app/MessageBoxes.h"
#include "app/Placement.h"
#include "app/TForm.h"
#include "errors/Errors.h"
#include "shell/TShellTreeView.h"
#include "support/GuiTest.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace {
// Ends an event loop that would otherwise wait for ever, and says so.
class LoopGuard {
public:
    // The timer starts as soon as the guard is built, so a guard must be made just before the loop
    // it watches; as a local it stops with the guard at the end of the scope.
    LoopGuard()
    {
        timer_.setSingleShot(true);
        // Capturing `this` holds because the timer is a member and cannot fire after the guard is
        // gone.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            timedOut_ = true;
            QApplication::quit();
        });
        timer_.start(5000);
    }
    bool timedOut() const { return timedOut_; }

private:
    QTimer timer_;
    bool timedOut_ = false;
};
}  // namespace

// A full stop is added only when the last character's code lies above that of "." (2E). "エラー" and
// "/" (2F) get one; ")" (29), "\"" (22), "." itself and a blank do not, and an empty text stays
// empty.
TEST(ErrorBoxText, AddsAFullStopAfterCharactersAboveIt)
{
    struct Case {
        QString message, shown;
    };
    const Case cases[] = {
        {QStringLiteral("ストリームへの書き込みエラー"), QStringLiteral("ストリームへの書き込みエラー.")},
        {QStringLiteral("I/O エラー (183)"), QStringLiteral("I/O エラー (183)")},  // ")" lies below "."
        {QStringLiteral("Error setting path: \"C:\\x\""), QStringLiteral("Error setting path: \"C:\\x\"")},
        {QStringLiteral("done."), QStringLiteral("done.")},
        {QStringLiteral("ends in a slash/"), QStringLiteral("ends in a slash/.")},  // "/" is 2F
        {QStringLiteral("trailing blank "), QStringLiteral("trailing blank ")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_EQ(ErrorBoxText(c.message), c.shown);
    }
}

using ApplicationTest = AppTest;

TEST_F(ApplicationTest, StartsWithTheTitleAndTwoWindowsOfWhichOnlyTheMainOneShows)
{
    EXPECT_EQ(Application->Title, QStringLiteral("ホルミナ"));
    ASSERT_NE(Form1, nullptr);
    ASSERT_NE(Form3, nullptr);
    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_EQ(Form1->windowTitle(),
              QStringLiteral("ファイルまたはフォルダごとのバックアップ自動ファイル作成"));
    EXPECT_EQ(Form3->windowTitle(), QStringLiteral("バックアップするフォルダを選んでください"));
    EXPECT_EQ(Form1->size(), QSize(792, 566));
    EXPECT_EQ(Form3->size(), QSize(342, 386));
    // Equal minimum and maximum sizes mean neither window can be resized.
    EXPECT_EQ(Form1->minimumSize(), Form1->maximumSize());
    EXPECT_EQ(Form3->minimumSize(), Form3->maximumSize());
    EXPECT_EQ(Form1->palette().color(QPalette::Window), QColor(192, 220, 192));
    EXPECT_EQ(Form1->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(Form1->font().pixelSize(), 12);

    // The lambda runs only once Run has entered the event loop, so it sees the windows as the
    // program's own start left them; closing Form1 then ends Run.
    QTimer::singleShot(0, [] {
        EXPECT_TRUE(Form1->isVisible());
        EXPECT_FALSE(Form3->isVisible());
        Form1->close();
    });
    Application->Run();
}

TEST_F(ApplicationTest, ClosingTheChooserOnlyHidesItAndItComesBackWhereItWasLeft)
{
    Form1->show();
    Form3->show();
    // Moving the chooser off its centred first position means a second showing that centred it
    // again would fail the position check.
    Form3->move(Form3->pos() + QPoint(40, 30));
    const QPoint left = Form3->pos();
    EXPECT_TRUE(Form3->close());
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_TRUE(Form1->isVisible());
    Form3->show();
    EXPECT_EQ(Form3->pos(), left);
}

TEST_F(ApplicationTest, ClosingTheMainWindowEndsTheProgramWhileTheChooserIsShown)
{
    // Form3 is shown before Form1 closes, so the loop still has a visible window; a timed-out
    // guard would mean closing the main window did not end the program.
    QTimer::singleShot(0, [] {
        Form3->show();
        Form1->close();
    });
    const LoopGuard guard;
    Application->Run();
    EXPECT_FALSE(guard.timedOut());
}

TEST_F(ApplicationTest, StartsWithoutTheHomeOrTheDesktopFolderAtAFolderThatExists)
{
#ifdef _WIN32
    GTEST_SKIP() << "the known folders of the prefix are not ours to remove";
#else
    struct Case {
        const char* name;
        std::string homeVariable;
        bool removeDesktop;
        QString root, destination;
    };
    // The first case keeps HOME but removes the desktop folder: the root string stays "rfDesktop"
    // while the selected path falls back to home. The second also points HOME at a missing folder,
    // and the tree starts at "/".
    const Case cases[] = {
        {"no desktop folder: the home folder", home, true, QStringLiteral("rfDesktop"), q(home)},
        {"no home folder: the system's root", home + "/missing", true, QStringLiteral("/"),
         QStringLiteral("/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The program is ended before the disk and environment change, so the StartProgram below
        // sees them.
        EndProgram();
        if (c.removeDesktop)
            std::filesystem::remove_all(desktop);
        testsupport::ScopedEnvironment environment;
        environment.Set("HOME", c.homeVariable);
        BoxCloser closer;
        StartProgram();
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        // The start reports a missing root through the event loop, so events are run before the
        // box list is checked.
        QApplication::processEvents();  // an error box would come from the event loop
        // The streamed text is evaluated only when the check fails, that is when texts holds at
        // least one entry.
        EXPECT_TRUE(closer.texts().empty()) << closer.texts().front().toStdString();
        EXPECT_EQ(Form1->ShellTreeView1->Root(), c.root);
        EXPECT_EQ(Form1->ShellTreeView1->Path(), c.destination);
        EXPECT_EQ(Form1->Edit3->text(), c.destination);
        EXPECT_TRUE(Form1->ShellTreeView1->isExpanded(Form1->ShellTreeView1->model()->index(0, 0)));
    }
#endif
}

// Where a window's outer frame goes on its first showing, from the frame's
// size (a window manager's title bar and borders included).
TEST(CentredFrame, HalfTheRoomOnEitherSideNeverBeyondTheTopLeft)
{
    struct Case {
        QRect area;
        QSize outer;
        QPoint topLeft;
    };
    // The frame goes at half the spare room, rounded down: (1024-800)/2 = 112 and (768-600)/2 =
    // 84. Off the origin, 1920 + (1280-350)/2 = 2385 and 27 + 577/2 = 315. When the room is
    // negative, the frame is held at the area's top left.
    const Case cases[] = {
        {{0, 0, 1024, 768}, {800, 600}, {112, 84}},        // Form1 in its frame on Windows
        {{0, 0, 1024, 700}, {794, 587}, {115, 56}},        // a thinner frame: the title bar still counts
        {{0, 0, 1025, 701}, {800, 600}, {112, 50}},        // odd room: the halves round down
        {{0, 0, 640, 480}, {800, 600}, {0, 0}},            // larger than the screen: cut off at its edge
        {{1920, 27, 1280, 997}, {350, 420}, {2385, 315}},  // a screen away from the origin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outer.width() << "x" << c.outer.height() << " on "
                                        << c.area.width() << "x" << c.area.height());
        EXPECT_EQ(horumina::placement::CentredFrame(c.area, c.outer), c.topLeft);
    }
}

// The client area that a window of fixed client gets on a screen's free area,
// from the room inside the frame and the scroll bars' thickness.
TEST(FittedClient, TheWholeClientWhereItFitsElseTheRoomWithBarsOnTheSidesCut)
{
    struct Case {
        const char* name;
        QRect area;
        QSize client;
        QMargins frame;
        QSize fitted;
    };
    // This frame adds 16 in width and 39 in height, so 792x566 fits exactly in 808x605. At 910x604
    // the room is 894x565: the height is one short, so a 17-pixel bar goes on the right, giving
    // 809 wide and 565 high. At 820 wide, 809 is cut to the 804 of room. Without a frame, 700 wide
    // forces a bottom bar, giving 566+17 = 583 high, or 580 when only 580 fits. The result never
    // falls below the bars themselves, 17x17.
    const QMargins windows(8, 31, 8, 8);
    // clang-format off
    const Case cases[] = {
        {"fits, the task bar left free", {0, 0, 1366, 728}, {792, 566}, windows, {792, 566}},
        {"fits to the pixel", {0, 0, 808, 605}, {792, 566}, windows, {792, 566}},
        {"one pixel short: a bar along the right", {0, 0, 910, 604}, {792, 566}, windows, {809, 565}},
        {"1366x768 at 150 % with a task bar", {0, 0, 910, 485}, {792, 566}, windows, {809, 446}},
        {"the right bar then cuts the width", {0, 0, 820, 485}, {792, 566}, windows, {804, 446}},
        {"too narrow only: a bar along the bottom", {100, 50, 700, 700}, {792, 566}, {}, {700, 583}},
        {"the bottom bar then cuts the height", {0, 0, 700, 580}, {792, 566}, {}, {700, 580}},
        {"smaller than the bars", {0, 0, 10, 10}, {342, 386}, {}, {17, 17}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(horumina::placement::FittedClient(c.area, c.client, c.frame, 17), c.fitted);
    }
}

TEST_F(ApplicationTest, FirstShowingIsCentredOnTheDesktop)
{
    // The available geometry leaves out task bars, and one pixel of slack allows for halves
    // rounded down.
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    for (QWidget* form : std::initializer_list<QWidget*>{Form1, Form3}) {
        SCOPED_TRACE(form->objectName().toStdString());
        form->show();
        const QRect frame = form->frameGeometry();
        EXPECT_NEAR(frame.center().x(), desktop.center().x(), 1);
        EXPECT_NEAR(frame.center().y(), desktop.center().y(), 1);
    }
}

TEST_F(ApplicationTest, SimpleMessageBoxStandsInTheMiddleOfTheScreenWhereverTheWindowIs)
{
    // The whole screen geometry is used here: the box is centred on the screen both when the
    // window sits at the corner and when it sits mid-screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_TRUE(ShowMainWindow());
    for (const QPoint corner : {QPoint(0, 0), QPoint(screen.width() / 2, screen.height() / 2)}) {
        Form1->move(corner);
        BoxCloser closer;
        ShowMessage(QStringLiteral("C:\\に置いておきましたよ！"));
        ASSERT_EQ(closer.boxes().size(), 1u);
        const QRect box = closer.boxes().front().frame;
        EXPECT_NEAR(box.center().x(), screen.center().x(), 1) << corner.x();
        EXPECT_NEAR(box.center().y(), screen.center().y(), 1) << corner.y();
    }
}

namespace {

// A window whose button's handler fails the way the batch-file save can.
class FailingForm : public TForm {
public:
    FailingForm() : TForm(QStringLiteral("test"), QSize(200, 100))
    {
        Button1 = new QPushButton(QStringLiteral("go"), this);
        OnEvent(Button1, &QPushButton::clicked, this, &FailingForm::Button1Click);
    }
    void Button1Click(QObject*)
    {
        ++presses;
        // The count is raised before the throw, so presses counts handler entries even though no
        // press returns normally.
        throw horumina::EFCreateError("C:\\x\\backup.bat");
    }
    QPushButton* Button1;
    int presses = 0;
};

// A control that fails inside the toolkit's own event delivery.
class FailingWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // This exception leaves from within the toolkit's own event dispatch, not from a connected
    // handler.
    void mousePressEvent(QMouseEvent*) override { throw horumina::EWriteError(); }
};

}  // namespace

TEST_F(ApplicationTest, AnErrorInAHandlerReachesTheErrorBoxHoweverTheHandlerStarted)
{
    FailingForm form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    BoxCloser closer;

    // The same handler is reached three ways, by mouse click, by Space on the focused button and
    // by click(), and each must give its own box.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    form.Button1->setFocus();
    QTest::keyClick(form.Button1, Qt::Key_Space);
    form.Button1->click();

    EXPECT_EQ(form.presses, 3);  // the program went on after each box
    ASSERT_EQ(closer.boxes().size(), 3u);
    for (const SeenBox& box : closer.boxes()) {
        EXPECT_EQ(box.objectName, QStringLiteral("ErrorBox"));
        EXPECT_EQ(box.title, QStringLiteral("ホルミナ"));
        // The file name appears as given, and the full stop is added because "ん" lies above ".".
        EXPECT_EQ(box.text, QStringLiteral("ファイル C:\\x\\backup.bat を作成できません."));
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.buttons, QStringList{QStringLiteral("OK")});
    }
    // Focus goes back to the window in use.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }));
}

TEST_F(ApplicationTest, AnErrorInsideTheToolkitsEventDeliveryIsShownToo)
{
    FailingWidget widget;
    widget.resize(50, 50);
    widget.show();
    BoxCloser closer;
    QTest::mouseClick(&widget, Qt::LeftButton);
    ASSERT_EQ(closer.texts(), std::vector<QString>{QStringLiteral("ストリームへの書き込みエラー.")});
}

// Qt's own code is not written to go on after an exception went through it:
// the box still tells the user, then the event loop ends.
TEST_F(ApplicationTest, AnErrorThatWentThroughTheToolkitEndsTheEventLoopAfterItsBox)
{
    FailingWidget widget;
    widget.resize(50, 50);
    widget.show();
    BoxCloser closer;
    // The click is queued so that it happens inside exec; exec returning 1 without a timeout shows
    // that the loop ended after the box.
    QTimer::singleShot(0, [&] { QTest::mouseClick(&widget, Qt::LeftButton); });
    const LoopGuard guard;
    EXPECT_EQ(QApplication::exec(), 1);
    EXPECT_FALSE(guard.timedOut());
    EXPECT_EQ(closer.texts(), std::vector<QString>{QStringLiteral("ストリームへの書き込みエラー.")});
}

TEST_F(ApplicationTest, SimpleMessageBoxHasTheTitleNoIconAndOneOkForEnterAndEsc)
{
    Form1->show();
    // Each key is handed to its own BoxCloser; each pass must see exactly one plain box with a
    // single OK.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        BoxCloser closer(key);
        ShowMessage(QStringLiteral("C:\\に置いておきましたよ！"));
        ASSERT_EQ(closer.boxes().size(), 1u);
        const SeenBox& box = closer.boxes().front();
        EXPECT_EQ(box.objectName, QStringLiteral("MessageBox"));
        EXPECT_EQ(box.title, QStringLiteral("ホルミナ"));
        EXPECT_EQ(box.text, QStringLiteral("C:\\に置いておきましたよ！"));
        EXPECT_EQ(box.icon, QMessageBox::NoIcon);
        EXPECT_EQ(box.buttons, QStringList{QStringLiteral("OK")});
    }
}
