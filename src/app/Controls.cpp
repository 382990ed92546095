#include "app/Controls.h"

#include "app/Look.h"

#include "shell/SystemDialogs.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMetaMethod>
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

void TMemo::contextMenuEvent(QContextMenuEvent* event)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&TMemo::ContextPopup))) {
        QPlainTextEdit::contextMenuEvent(event);
        return;
    }
    // A line is a block: the memo's text puts CR LF between blocks only.
    const bool byKey = event->reason() == QContextMenuEvent::Keyboard;
    const QTextCursor at = byKey ? textCursor() : cursorForPosition(event->pos());
    const QPoint where = byKey ? viewport()->mapToGlobal(cursorRect().center()) : event->globalPos();
    emit ContextPopup(at.blockNumber(), where);
}

TOpenDialog::TOpenDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

bool TOpenDialog::Execute()
{
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        // Qt's form "name (*.a *.b)" to the system's: the name and "*.a;*.b".
        std::vector<std::pair<std::string, std::string>> types;
        for (const QString& filter : Filters) {
            const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
            const QString name = filter.left(open).trimmed();
            const QString patterns = filter.mid(open + 1)
                                         .chopped(1)
                                         .split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                         .join(QLatin1Char(';'));
            types.emplace_back(name.toStdString(), patterns.toStdString());
        }
        const horumina::shell::OpenFileChoice choice = horumina::shell::ShowSystemOpenFileDialog(
            reinterpret_cast<void*>(owner_->window()->winId()), FileName.toStdString(),
            InitialFolder.toStdString(), types, MustExist, Title.toStdString());
        if (choice.available) {
            if (!choice.path)
                return false;
            FileName = QString::fromStdString(*choice.path);
            return true;
        }
    }

    QFileDialog dialog(owner_, Title);
    dialog.setObjectName(objectName());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt's own dialog behaves the same on every system and in tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!Filters.isEmpty())
        dialog.setNameFilters(Filters);
    if (!FileName.isEmpty()) {
        const QFileInfo last(FileName);
        dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.absoluteFilePath());
        // The name box starts with the whole name, as the system's own dialog
        // does; Qt's would show the file name alone.
        if (auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            nameBox->setText(FileName);
    } else if (!InitialFolder.isEmpty()) {
        dialog.setDirectory(InitialFolder);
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
    auto* timer = new QTimer(owner);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, step = std::move(step)] {
        if (step(std::chrono::milliseconds(clock.elapsed())))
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
