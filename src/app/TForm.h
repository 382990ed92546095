#pragma once
// The form class that both windows derive from: the shared look, a fixed
// client size, and placement in the centre of the desktop on the first
// showing (later showings keep where the window was left). Where the desktop
// is too small for the window, the window takes what room there is and its
// client scrolls inside, every control where it always is on the client.

#include <QSize>
#include <QString>
#include <QWidget>

class QMargins;
class QRect;
class QScrollArea;

class TForm : public QWidget {
    Q_OBJECT
public:
    TForm(const QString& caption, QSize clientSize, QWidget* parent = nullptr);

    // The scrolling area that holds the client on a screen too small for the
    // window; null while the window fits (then the controls lie on the form).
    QScrollArea* Scroller() const { return scroller_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitTo(const QRect& area, const QMargins& frame);
    void adoptControls();

    QSize clientSize_;
    QScrollArea* scroller_ = nullptr;
    bool placed_ = false;
};
