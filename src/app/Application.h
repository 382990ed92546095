#pragma once
// The application object: title, window set, event loop and Dispatch, the
// one place where every error that a handler raises is caught and shown.

#include <QApplication>
#include <QObject>
#include <QString>
#include <QTranslator>

#include <exception>
#include <functional>

class QWidget;

// The toolkit underneath: a QApplication that speaks Japanese in its own
// dialogs and menus. An exception that escapes an event past Dispatch (a
// fault of ours) is shown in the error box, then the event loop ends.
class TQtApplication : public QApplication {
public:
    TQtApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    QTranslator toolkitTexts_;
};

class TApplication : public QObject {
    Q_OBJECT
public:
    TApplication();
    ~TApplication() override;

    // Readies the platform for the shell folder controls (the component object
    // library on Windows) and the shared look.
    void Initialize();

    QString Title;

    // Creates a window. The first one created becomes the main window;
    // closing the main window ends the event loop, whatever else is shown.
    template <typename Form>
    void CreateForm(Form*& reference)
    {
        reference = new Form();
        Adopt(reference);
    }

    void Run();
    QWidget* MainForm() const { return mainForm_; }

    // Runs a handler; an exception it raises ends it there and is shown in
    // the default error box, after which the program goes on.
    void Dispatch(const std::function<void()>& handler);
    void HandleException(const std::exception& error);

private:
    void Adopt(QWidget* form);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* mainForm_ = nullptr;
};

extern TApplication* Application;

// Wires a control's signal to a form's handler `void Handler(QObject* Sender)`,
// through Application->Dispatch.
template <typename Sender, typename Signal, typename Form>
void OnEvent(Sender* sender, Signal signal, Form* form, void (Form::*handler)(QObject*))
{
    QObject::connect(sender, signal, form,
                     [sender, form, handler] { Application->Dispatch([&] { (form->*handler)(sender); }); });
}
