#include "app/MessageBoxes.h"

#include "app/Application.h"
#include "app/Placement.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>

namespace {

// Every box of the program is made and shown through here.
class Box : public QMessageBox {
public:
    Box(Icon icon, const QString& title, const QString& text, const char* name, bool screenCentred = false)
        : QMessageBox(icon, title, text, QMessageBox::NoButton, QApplication::activeWindow()),
          owner_(parentWidget()),
          screenCentred_(screenCentred)
    {
        setObjectName(QString::fromLatin1(name));
        setTextFormat(Qt::PlainText);
        setWindowModality(Qt::ApplicationModal);
    }

    // Shows the box until it is answered; the button that answered it.
    QAbstractButton* run()
    {
        exec();
        if (!owner_)
            return clickedButton();
        // Queued, so that it comes after the system's own deactivation of
        // the closed box.
        QMetaObject::invokeMethod(
            owner_,
            [owner = owner_] {
                if (owner && owner->isVisible())
                    owner->activateWindow();
            },
            Qt::QueuedConnection);
        return clickedButton();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);  // takes the size its text needs
        // A dialog places itself over its owner; the simple message stands
        // in the middle of the screen instead.
        if (screenCentred_ && !event->spontaneous()) {
            QScreen* screen = owner_ ? owner_->screen() : QGuiApplication::primaryScreen();
            horumina::placement::CentreOnScreen(this, screen);
        }
    }

private:
    QPointer<QWidget> owner_;
    bool screenCentred_;
};

QString title()
{
    return Application ? Application->Title : QString();
}

}  // namespace

void ShowMessage(const QString& text)
{
    Box box(QMessageBox::NoIcon, title(), text, "MessageBox", true);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.run();
}

bool AskYesNo(const QString& text)
{
    Box box(QMessageBox::Question, title(), text, "QuestionBox");
    QPushButton* yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
    // Enter keeps the work: replacing it takes a deliberate choice.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    return box.run() == yes;
}

void ShowErrorBox(const QString& title, const QString& message)
{
    Box box(QMessageBox::Critical, title, ErrorBoxText(message), "ErrorBox");
    box.setStandardButtons(QMessageBox::Ok);
    box.run();
}

QString ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}
