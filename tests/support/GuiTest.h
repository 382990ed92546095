#pragma once
// Shared pieces of the widget tests: the boxes that a test meets, and the
// window set made as start-up makes it.

#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Failures show texts as text, not as arrays of UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A box that was shown while a BoxCloser was alive.
struct SeenBox {
    QString objectName;  // "MessageBox" or "ErrorBox"
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QStringList buttons;
};

// Closes every modal box as soon as it shows (by the key a user would press),
// and remembers what it said. Boxes run their own event loop, so this polls
// from a timer like a patient user.
class BoxCloser {
public:
    explicit BoxCloser(int key = Qt::Key_Return);
    ~BoxCloser();
    const std::vector<SeenBox>& boxes() const { return boxes_; }
    std::vector<QString> texts() const;
    void clear() { boxes_.clear(); }

private:
    QTimer timer_;
    std::vector<SeenBox> boxes_;
};

// The window set as Project1 makes it, on a fresh temporary HOME per test.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Start-up as Project1 does it, and the end of the program; a test may
    // end and start the program again, as a user restarting it would.
    void StartProgram();
    void EndProgram();
    std::string home;     // the temporary home folder
    std::string desktop;  // its Desktop folder
};

// The temporary HOME of this process; each AppTest empties it again.
std::string TestHome();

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
