#include "app/Application.h"

#include "app/Look.h"
#include "app/MessageBoxes.h"
#include "shell/ShellErrorSink.h"

#include <QEvent>
#include <QFont>
#include <QSettings>
#include <QThread>
#include <QWidget>

TApplication* Application = nullptr;

TQtApplication::TQtApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Japanese whatever the system's language, as the rest of the program:
    // the file dialog, the edit menus of the fields and standard buttons.
    // The translation is built in (see src/CMakeLists.txt).
    if (toolkitTexts_.load(QStringLiteral(":/translations/qtbase_ja.qm")))
        installTranslator(&toolkitTexts_);
#ifndef Q_OS_WIN
    // ホルミナ keeps nothing from one run to the next, and deleting the
    // program removes all of it. Qt's own file dialog would store its history
    // and last folder in the user's settings file when it closes: its settings
    // are sent to a folder that cannot be made (a device file stands where
    // the folder would be), so the write fails quietly and nothing is read
    // back. On Windows the system's own dialog is shown instead.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, QStringLiteral("/dev/null"));
#endif
}

// Only the safety net: handlers reach the error box through Dispatch, and
// the folder controls through their error sink, so nothing of ours should
// arrive here. What does has already unwound through Qt's own event delivery,
// which is not written to survive that: a half-done mouse grab, focus change
// or nested loop may be left behind, and the only step Qt supports then is
// leaving the event loop. So the user still learns what went wrong, and then
// the program ends cleanly instead of going on in a state nobody can vouch
// for. Outside any loop (an event sent from code before the program runs)
// there is nothing to leave, and exit() would only make the next loop end at
// once.
bool TQtApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        if (Application)
            Application->HandleException(error);
        if (QThread::currentThread()->loopLevel() > 0)
            QCoreApplication::exit(1);
        return true;
    }
}

TApplication::TApplication()
{
    Application = this;
}

TApplication::~TApplication()
{
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    // Qt's Windows platform plugin joins the UI thread to the component object
    // library as a single-threaded apartment itself, before any window exists;
    // the POSIX shell namespace needs nothing of the kind.
    QFont::insertSubstitution(horumina::look::FontFamily(), horumina::look::FontSubstitute());
    QApplication::setFont(horumina::look::UiFont());
    QApplication::setQuitOnLastWindowClosed(false);
    // Desktops name the task-bar entry after the installed .desktop file
    // (Name=ホルミナ) and take its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("horumina"));
    horumina::shell::SetErrorSink([](const std::exception& error) {
        if (Application)
            Application->HandleException(error);
    });
}

void TApplication::Adopt(QWidget* form)
{
    if (!mainForm_) {
        mainForm_ = form;
        form->installEventFilter(this);
    }
}

bool TApplication::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mainForm_ && event->type() == QEvent::Close) {
        // The window answers first: it may ask, and stay (a box asking runs
        // a loop of its own, which an early quit would end too). Only a
        // close that goes through ends the loop, also while the second
        // window is still shown.
        watched->event(event);
        if (event->isAccepted())
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TApplication::Run()
{
    if (mainForm_)
        mainForm_->show();
    QApplication::exec();
}

void TApplication::Dispatch(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        HandleException(error);
    }
}

void TApplication::HandleException(const std::exception& error)
{
    ShowErrorBox(Title, QString::fromUtf8(error.what()));
}
