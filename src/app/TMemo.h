#pragma once
// The memo of the script and of the summary.

#include <QPlainTextEdit>
#include <QPoint>
#include <QString>

// A multi-line memo whose Text is the whole text with CR LF between lines,
// exactly as it was last set or typed.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);
    QString Text() const;
    // Replaces the whole text; a text equal to the current one changes nothing.
    void SetText(const QString& text);

signals:
    // Asked for its context menu: the line (from 0) under the pointer, or at
    // the caret for the menu key, and where the menu goes on the screen. While
    // this is connected the memo shows no menu of its own.
    void ContextPopup(int line, const QPoint& globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
