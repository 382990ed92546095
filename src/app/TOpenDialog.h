#pragma once
// The open-file dialog of the windows.

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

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
