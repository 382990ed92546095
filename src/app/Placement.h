#pragma once
// Where a window goes when it is first shown: its outer frame, title bar
// included, in the middle of the screen.

#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace horumina::placement {

// The top-left corner of an outer frame of size `outer` centred on `area`:
// half the room to spare on either side, never left of or above the area.
QPoint CentredFrame(const QRect& area, const QSize& outer);

// Centres a window's outer frame on a screen; call it as the window is being
// shown. Until the window manager has framed the window (on X11 it does so
// only once the window is mapped) the frame of another shown window stands in
// for the window's own, and the window is placed once more with its own frame
// as it first comes on the screen, before anything is drawn in it.
void CentreOnScreen(QWidget* window, QScreen* screen);

}  // namespace horumina::placement
