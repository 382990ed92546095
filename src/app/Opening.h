#pragma once
// What reaches the main window from outside when a saved batch file is opened
// again: the program's arguments, files dropped on a window, and the question
// before unsaved entries are replaced.

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

// The arguments the program was started with, without the program itself,
// as the system gave them: on Windows taken from the UTF-16 command line, so
// that a name outside the ANSI code page arrives whole.
QStringList ProgramArguments();

// Takes a single local file dropped anywhere on a window (fields included,
// which would otherwise take its path as text) and reports its path in the
// system's form. Other drops go on as before.
class FileDropTarget : public QObject {
    Q_OBJECT
public:
    explicit FileDropTarget(QWidget* window);

signals:
    void FileDropped(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
};

// Asks a question in a modal box with "はい" and "いいえ"; true for はい.
// Esc and closing the box answer いいえ.
bool AskYesNo(const QString& text);
