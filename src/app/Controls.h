#pragma once
// How the windows make their controls: named after their members, placed in
// pixels, buttons and fields as ホルミナ wants them.

#include <QPushButton>
#include <QString>
#include <QWidget>

// Names a control after its member and puts it at its place (pixels in its
// parent's client area).
template <typename Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

// A push button that Enter presses while it has the focus, as on the system
// the scripts are for.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left, int top,
                        int width, int height);

// The colour of every field the user types in or picks from.
void SetFieldColour(QWidget* field);
