#include "app/Controls.h"

#include "app/Look.h"

#include "shell/SystemDialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTextDocument>
#include <QTimer>

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

QString TMemo::Text() const
{
    // The raw text keeps every character as typed (toPlainText would turn a
    // no-break space into a blank, which would change a path in the script).
    QString text = document()->toRawText();
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (QChar c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\n')
            out += QStringLiteral("\r\n");
        else
            out += c;
    }
    return out;
}

void TMemo::SetText(const QString& text)
{
    if (text == Text())
        return;
    setPlainText(text);
    moveCursor(QTextCursor::End);
}

TOpenDialog::TOpenDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

bool TOpenDialog::Execute()
{
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        const horumina::shell::OpenFileChoice choice = horumina::shell::ShowSystemOpenFileDialog(
            reinterpret_cast<void*>(owner_->window()->winId()), FileName.toStdString(),
            FilterName.toStdString(), FilterPattern.toStdString());
        if (choice.available) {
            if (!choice.path)
                return false;
            FileName = QString::fromStdString(*choice.path);
            return true;
        }
    }

    QFileDialog dialog(owner_);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog behaves the same on every system and in tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!FilterPattern.isEmpty())
        dialog.setNameFilter(FilterName + QStringLiteral(" (") + FilterPattern + QLatin1Char(')'));
    if (!FileName.isEmpty()) {
        const QFileInfo last(FileName);
        dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.absoluteFilePath());
        // The name box starts with the whole name, as the system's own dialog
        // does; Qt's would show the file name alone.
        if (auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            nameBox->setText(FileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // Qt's dialog answers with "/" on every system; in a batch line on
    // Windows a "/" would start a switch.
    FileName = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    return true;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left, int top,
                        int width, int height)
{
    auto* button = Place(new QPushButton(caption, parent), name, left, top, width, height);
    button->setAutoDefault(true);
    return button;
}

void RepeatUntilDone(QObject* owner, std::chrono::milliseconds interval,
                     std::function<bool(std::chrono::milliseconds waited)> step)
{
    if (step(std::chrono::milliseconds(0)))
        return;
    auto* timer = new QTimer(owner);
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QObject::destroyed, [clock] { delete clock; });
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, step = std::move(step)] {
        if (step(std::chrono::milliseconds(clock->elapsed())))
            timer->deleteLater();
    });
    timer->start(interval);
}

void SetFieldColour(QWidget* field)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, horumina::look::kCream);
    field->setPalette(palette);
}
