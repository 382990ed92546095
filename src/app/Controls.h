#pragma once
// The few controls whose behaviour the toolkit does not give as ホルミナ
// needs it.

#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>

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

// The open-file dialog: all files, one file, and the last chosen name kept
// for the next opening.
class TOpenDialog : public QObject {
    Q_OBJECT
public:
    explicit TOpenDialog(QWidget* owner);
    // Opens the dialog modally; true when the user confirmed a file.
    bool Execute();
    QString FileName;  // full path of the last confirmed file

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
