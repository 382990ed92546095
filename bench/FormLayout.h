#pragma once
// Where each control of a window sits, written out for the checks that drive
// the Windows program with a mouse (scripts/windows/): they click what the
// forms built, wherever the C++ that builds them puts its numbers.
//
// One line per control, UTF-8, fields split by tabs, the window first:
//
//   window  control  class  left  top  width  height  shown|hidden  caption
//
// `left` and `top` count in the window's client area, whatever box the
// control lies in: where a click on the window lands on it. They are the
// places of a window that fits its screen; on a screen too small for it the
// client scrolls (TForm) and a script must not click by them. `hidden` marks
// a control that is not drawn until the window shows it (the chooser's
// mail-data buttons). The caption is the text the control carries (a label's,
// a button's, a group box's title, a field's starting text, the window's
// title), a tab, a line break and a backslash in it written as \t, \n and \\,
// so that each control stays one line. Qt's own parts of a control (named
// qt_...) and windows of their own (menus, boxes) are not listed.

#include <QString>

class QWidget;

namespace horumina::bench {

// The lines of `window` itself and of every control on it, the window first.
QString FormLayout(const QWidget& window);

}  // namespace horumina::bench
