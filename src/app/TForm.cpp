#include "app/TForm.h"

#include "app/Look.h"
#include "app/Placement.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMargins>
#include <QPalette>
#include <QRect>
#include <QScrollArea>
#include <QStyle>

#include <vector>

namespace {

// The program's icon, decoded once and shared by every window: a second
// window costs no second decoding. Beside the
// 32-pixel picture the 24- and 48-pixel ones, drawn for those sizes: the
// title bar and the task bar at 150 % ask for them, and a picture scaled up
// from 32 pixels is blurred.
QIcon ProgramIcon()
{
    if (QGuiApplication::windowIcon().isNull()) {
        QIcon icon(QStringLiteral(":/pictures/MAINICON.png"));
        icon.addFile(QStringLiteral(":/pictures/MAINICON-24.png"));
        icon.addFile(QStringLiteral(":/pictures/MAINICON-48.png"));
        QGuiApplication::setWindowIcon(icon);
    }
    return QGuiApplication::windowIcon();
}

}  // namespace

TForm::TForm(const QString& caption, QSize clientSize, QWidget* parent)
    : QWidget(parent, Qt::Window), clientSize_(clientSize)
{
    setWindowTitle(caption);
    setFixedSize(clientSize);
    setFont(horumina::look::UiFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, horumina::look::kMoneyGreen);
    setPalette(palette);
    setAutoFillBackground(true);
    setWindowIcon(ProgramIcon());
}

void TForm::showEvent(QShowEvent* event)
{
    if (!placed_) {
        placed_ = true;
        horumina::placement::CentreOnScreen(
            this, QGuiApplication::primaryScreen(),
            [this](const QRect& area, const QMargins& frame) { fitTo(area, frame); });
    }
    QWidget::showEvent(event);
}

void TForm::fitTo(const QRect& area, const QMargins& frame)
{
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QSize fitted = horumina::placement::FittedClient(area, clientSize_, frame, bar);
    if (fitted == clientSize_ && !scroller_)
        return;
    if (!scroller_)
        adoptControls();
    setFixedSize(fitted);
    scroller_->setGeometry(rect());
}

// The controls move, as they are, onto a client of the form's fixed size
// inside a scrolling area that fills the form. This happens only on a screen
// too small for the window, so that the usual start pays for no scrolling
// area. The controls keep their places on the client, their stacking order
// (they move bottom first) and the tab order (it stays within the window);
// one that was hidden stays hidden.
void TForm::adoptControls()
{
    auto* client = new QWidget;
    client->setObjectName(objectName() + QStringLiteral("Client"));
    client->setFixedSize(clientSize_);
    // Moving a control that holds others can put those first in the tab
    // order: the order is taken down before and laid again after.
    std::vector<QWidget*> tabOrder;
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            tabOrder.push_back(w);
    const QObjectList children = this->children();
    for (QObject* child : children) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isWindow())
            continue;
        const bool hidden = control->isHidden();
        control->setParent(client);
        control->setVisible(!hidden);
    }
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    scroller_ = new QScrollArea(this);
    scroller_->setObjectName(objectName() + QStringLiteral("Scroller"));
    scroller_->setFrameShape(QFrame::NoFrame);
    // Tab goes from control to control as before, the area scrolling to each.
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setWidget(client);
    client->show();
    scroller_->show();
}
