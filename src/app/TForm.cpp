#include "app/TForm.h"

#include "app/Look.h"
#include "app/Placement.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPalette>

namespace {

// The program's icon, decoded once and shared by every window (reading it
// anew for each window cost every start a second decoding). Beside the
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

TForm::TForm(const QString& caption, QSize clientSize, QWidget* parent) : QWidget(parent, Qt::Window)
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
        horumina::placement::CentreOnScreen(this, QGuiApplication::primaryScreen());
    }
    QWidget::showEvent(event);
}
