#pragma once
// Where a window goes when it is first shown: its outer frame, title bar
// included, in the middle of the part of the screen that the task bar and
// panels leave free; on a screen too small for it, as large as that part
// allows, its fixed-size client scrolling inside.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QScreen;
class QWidget;

namespace horumina::placement {

// The top-left corner of an outer frame of size `outer` centred on `area`:
// half the room to spare on either side, never left of or above the area.
QPoint CentredFrame(const QRect& area, const QSize& outer);

// The client area that a window whose fixed client is `client` gets on
// `area` inside a frame of the given margins: the whole client where the
// frame holds it, else as much as fits, with room on the sides cut for scroll
// bars `bar` pixels thick (a bar along one side can cut the other).
QSize FittedClient(const QRect& area, const QSize& client, const QMargins& frame, int bar);

// Called as a window is placed with the free area of its screen and the
// frame it gets; it sizes the window for that area (a window of fixed size
// needs none).
using Fit = std::function<void(const QRect& area, const QMargins& frame)>;

// Centres a window's outer frame on a screen's free area; call it as the
// window is being shown. Until the window manager has framed the window (on
// X11 it does so only once the window is mapped) the frame of another shown
// window stands in for the window's own, and the window is sized and placed
// once more with its own frame as it first comes on the screen, before
// anything is drawn in it.
void CentreOnScreen(QWidget* window, QScreen* screen, const Fit& fit = {});

}  // namespace horumina::placement
