#include "app/Look.h"

namespace horumina::look {

QFont UiFont(int pixelHeight)
{
    QFont font(FontFamily());
    font.setPixelSize(pixelHeight);
    return font;
}

}  // namespace horumina::look
