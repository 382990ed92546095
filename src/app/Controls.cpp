#include "app/Controls.h"

#include "app/Look.h"

#include <QPalette>

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left, int top,
                        int width, int height)
{
    auto* button = Place(new QPushButton(caption, parent), name, left, top, width, height);
    button->setAutoDefault(true);
    return button;
}

void SetFieldColour(QWidget* field)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, horumina::look::kCream);
    field->setPalette(palette);
}
