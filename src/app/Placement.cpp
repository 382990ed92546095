#include "app/Placement.h"

#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace horumina::placement {

QPoint CentredFrame(const QRect& area, const QSize& outer)
{
    return {area.left() + std::max(0, (area.width() - outer.width()) / 2),
            area.top() + std::max(0, (area.height() - outer.height()) / 2)};
}

QSize FittedClient(const QRect& area, const QSize& client, const QMargins& frame, int bar)
{
    const QSize room = area.size().shrunkBy(frame);
    bool across = client.width() > room.width();  // a bar along the bottom
    bool down = client.height() > room.height();  // a bar along the right
    // A bar takes room from the other side, which may then be cut as well.
    for (int pass = 0; pass < 2; ++pass) {
        across = across || client.width() + (down ? bar : 0) > room.width();
        down = down || client.height() + (across ? bar : 0) > room.height();
    }
    const QSize wanted(client.width() + (down ? bar : 0), client.height() + (across ? bar : 0));
    // However small the area, a window keeps some client to scroll.
    return {std::max(bar, std::min(wanted.width(), room.width())),
            std::max(bar, std::min(wanted.height(), room.height()))};
}

namespace {

QMargins frameOf(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// The window's own frame where it is known; else that of another shown
// window, as the window manager frames the windows of one program alike.
QMargins likelyFrame(const QWidget* window)
{
    if (const QMargins own = frameOf(window); !own.isNull())
        return own;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible())
            continue;
        if (const QMargins frame = frameOf(other); !frame.isNull())
            return frame;
    }
    return {};
}

// Window managers take the position of a window that they have not framed
// yet as that of its client area, so the client area is placed: inside a
// frame of the given margins whose outer edge is centred.
void place(QWidget* window, const QScreen* screen, const QMargins& frame, const Fit& fit)
{
    QRect area = screen->availableGeometry();
    // At a fractional scale (150 %) the free area and the frame come rounded
    // to the program's pixels, each by up to half of one: a pixel less on
    // the right and at the bottom keeps the frame's far edge on the screen.
    if (const qreal ratio = screen->devicePixelRatio(); ratio != std::floor(ratio))
        area.adjust(0, 0, -1, -1);
    if (fit)
        fit(area, frame);
    const QPoint outer = CentredFrame(area, window->size().grownBy(frame));
    window->setGeometry(QRect(outer + QPoint(frame.left(), frame.top()), window->size()));
}

// Waits for the window's first coming on the screen, when the window manager
// has framed it, and places it once more with its own frame (where that is the
// one assumed, nothing moves).
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget* window, QScreen* screen, Fit fit)
        : QObject(window), window_(window), screen_(screen), fit_(std::move(fit))
    {
        window->windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && window_->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            if (const QMargins frame = frameOf(window_); !frame.isNull() && screen_)
                place(window_, screen_, frame, fit_);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* window_;
    QPointer<QScreen> screen_;
    Fit fit_;
};

}  // namespace

void CentreOnScreen(QWidget* window, QScreen* screen, const Fit& fit)
{
    if (!screen)
        return;
    place(window, screen, likelyFrame(window), fit);
    if (window->windowHandle() && !window->windowHandle()->isExposed())
        new FrameWatch(window, screen, fit);
}

}  // namespace horumina::placement
