#pragma once
// The few controls whose behaviour the toolkit does not give as ホルミナ
// needs it.

#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

// A multi-line memo whose Text is the whole text with CR LF between lines,
// exactly as it was last set or typed.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);
    QString Text() const;
    // Replaces the whole text; a text equal to the current one changes nothing.
    void SetText(const QString& text);

signals:
    // Asked for its context menu: the line (from 0) under the pointer, or at
    // the caret for the menu key, and where the menu goes on the screen. While
    // this is connected the memo shows no menu of its own.
    void ContextPopup(int line, const QPoint& globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

// The open-file dialog: one file, and the last chosen name kept for the next
// opening, when the file-name box starts with it in full. The system's own
// dialog where there is one (Windows); elsewhere, and on a platform without
// native windows (the tests' offscreen one), the toolkit's.
class TOpenDialog : public QObject {
    Q_OBJECT
public:
    explicit TOpenDialog(QWidget* owner);
    // Opens the dialog modally; true when the user confirmed a file.
    bool Execute();
    QString FileName;  // full path of the last confirmed file
    // What else a dialog may ask: its own title, the file types it lists in
    // Qt's form ("バッチファイル (*.bat *.BAT)", the first chosen; none: every
    // file), the folder it starts in while no file was chosen yet, and that
    // only an existing file may be chosen. Left empty: the system's defaults.
    QString Title;
    QStringList Filters;
    QString InitialFolder;
    bool MustExist = false;

private:
    QWidget* owner_;
};

// Names a control after its member and puts it at its place (pixels in its
// parent's client area).
template <typename Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

// A push button that Enter presses while it has the focus, as on the system
// the scripts are for.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left, int top,
                        int width, int height);

// The colour of every field the user types in or picks from.
void SetFieldColour(QWidget* field);

// Calls `step` every `interval` while the window goes on, with the time since
// this call, until it returns true or `owner` goes.
void RepeatUntilDone(QObject* owner, std::chrono::milliseconds interval,
                     std::function<bool(std::chrono::milliseconds waited)> step);
