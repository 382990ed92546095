#pragma once
// A saved batch file dropped on a window, to be opened again.

#include <QObject>
#include <QString>

class QWidget;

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
