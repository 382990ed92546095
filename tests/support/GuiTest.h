#pragma once
// Shared pieces of the widget tests: the boxes that a test meets, and the
// window set made as start-up makes it.

#include <QColor>
#include <QMessageBox>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>

#include "script/TrialRun.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Paths and other texts of the plain code (UTF-8) as the controls hold them.
inline QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Failure messages show texts as text, colours by name and points as
// coordinates, not as bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QColor& colour, std::ostream* os)
{
    *os << colour.name().toStdString();
}
inline void PrintTo(const QPoint& point, std::ostream* os)
{
    *os << '(' << point.x() << ", " << point.y() << ')';
}

// The command lines that the main window would start (確認, the 予約
// dialog's log), noted down instead; given to the window as its
// CommandLines. It must outlive any trial run still waiting for its folder.
struct NotedCommandLines : horumina::TCommandLines {
    std::vector<std::string> lines;
    void Start(const std::string& line) override { lines.push_back(line); }
};

// A box that was shown while a BoxCloser was alive.
struct SeenBox {
    QString objectName;  // "MessageBox" or "ErrorBox"
    QString title;
    QString text;
    QString shown;  // the text as the box draws it: markup would lose its tags
    QMessageBox::Icon icon;
    QStringList buttons;
    QRect frame;  // where it stood on the screen, frame included
};

// Closes every modal box as soon as it shows (by the key a user would press,
// or a question by its button captioned `answer` where it has one), and
// remembers what it said. Boxes run their own event loop, so this polls from
// a timer like a patient user.
class BoxCloser {
public:
    explicit BoxCloser(int key = Qt::Key_Return, const QString& answer = {});
    ~BoxCloser();
    const std::vector<SeenBox>& boxes() const { return boxes_; }
    std::vector<QString> texts() const;
    void clear() { boxes_.clear(); }

private:
    QTimer timer_;
    std::vector<SeenBox> boxes_;
};

// A box that nobody answers would hold its test until the whole run's limit
// ends it: after this long, the box fails the test and is closed.
inline constexpr int kUnansweredBoxMilliseconds = 10000;

// The window set as the program starts it, on an empty desktop per test.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The program's own start and end; a test may end and start the program
    // again, as a user restarting it would.
    void StartProgram();
    void EndProgram();
    std::string home;     // a scratch folder of this process, emptied per test
    std::string desktop;  // the desktop folder as the program finds it

private:
    QTimer unanswered_;
};

// Shows the main window and waits until it is the active window, as the user
// finds it; false when it never becomes active.
bool ShowMainWindow();

// The scratch folder of this process (on POSIX also its HOME); each AppTest
// empties it again.
std::string TestHome();
// The desktop folder that the program shows: in TestHome() on POSIX, the
// system's known folder on Windows. Each AppTest empties it.
std::string TestDesktop();
// The drive that holds the desktop folder ("/" on POSIX, "C:\\" on Windows)
// and the name the folder controls show for it below My Computer.
std::string TestDrive();
QString TestDriveName();

class TShellTreeView;
class QModelIndex;
// The node named `name` below `parent` of a folder tree, listing `parent`
// first; an invalid index when there is none.
QModelIndex TreeChild(TShellTreeView* tree, const QModelIndex& parent, const QString& name);
// Selects the node at the end of a chain of display names starting below the
// top node, expanding each step, as a user clicking through would.
QModelIndex TreeSelect(TShellTreeView* tree, const QStringList& names);
// Closes the next right-click menu without choosing anything.
void CloseNextPopupMenu();
class QWidget;
// The colour that covers most of what a widget draws, grabbed as the screen
// would show it (a style may ignore a colour that the palette holds).
QColor MostCommonColour(QWidget* widget);
