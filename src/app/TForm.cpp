#include "TForm.h"

#include "Look.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <QScreen>

TForm::TForm(const QString& caption, QSize clientSize, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(caption);
    setFixedSize(clientSize);
    setFont(horumina::look::UiFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, horumina::look::kMoneyGreen);
    setPalette(palette);
    setAutoFillBackground(true);
    setWindowIcon(QIcon(QStringLiteral(":/pictures/MAINICON.png")));
}

void TForm::showEvent(QShowEvent* event)
{
    if (!placed_) {
        placed_ = true;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect desktop = screen->availableGeometry();
            const QSize outer = frameGeometry().size();
            move(desktop.left() + std::max(0, (desktop.width() - outer.width()) / 2),
                 desktop.top() + std::max(0, (desktop.height() - outer.height()) / 2));
        }
    }
    QWidget::showEvent(event);
}
