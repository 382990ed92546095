#include "app/Opening.h"

#include "app/Application.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QWidget>

#ifdef _WIN32
#include <shellapi.h>
#include <windows.h>
#endif

QStringList ProgramArguments()
{
    QStringList arguments;
#ifdef _WIN32
    int count = 0;
    wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
    if (list) {
        for (int i = 1; i < count; ++i)
            arguments << QString::fromWCharArray(list[i]);
        LocalFree(list);
    }
#else
    arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
#endif
    return arguments;
}

namespace {

// The one local file that a drag carries, in the system's form; empty for
// anything else.
QString droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
        return {};
    return QDir::toNativeSeparators(data->urls().constFirst().toLocalFile());
}

}  // namespace

FileDropTarget::FileDropTarget(QWidget* window) : QObject(window), window_(window)
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (droppedFile(drag->mimeData()).isEmpty())
            break;
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = droppedFile(drop->mimeData());
        if (path.isEmpty())
            break;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // After the drag has ended: the system's drag loop is not the place
        // for a box.
        QMetaObject::invokeMethod(
            this, [this, path] { emit FileDropped(path); }, Qt::QueuedConnection);
        return true;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

bool AskYesNo(const QString& text)
{
    QPointer<QWidget> active = QApplication::activeWindow();
    bool yes = false;
    {
        QMessageBox box(QMessageBox::Question, Application ? Application->Title : QString(), text,
                        QMessageBox::NoButton, active);
        box.setObjectName(QStringLiteral("QuestionBox"));
        box.setTextFormat(Qt::PlainText);
        QPushButton* yesButton = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
        QPushButton* noButton = box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
        // Enter keeps the work: replacing it takes a deliberate choice.
        box.setDefaultButton(noButton);
        box.setEscapeButton(noButton);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
        yes = box.clickedButton() == yesButton;
    }
    if (active)
        active->activateWindow();
    return yes;
}
