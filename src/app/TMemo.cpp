#include "app/TMemo.h"

#include <QContextMenuEvent>
#include <QMetaMethod>
#include <QTextDocument>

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
