#pragma once
// The look that both windows share.

#include <QColor>
#include <QFont>
#include <QString>

namespace horumina::look {

inline const QColor kMoneyGreen{192, 220, 192};  // window background (clMoneyGreen)
inline const QColor kCream{255, 251, 240};       // input fields (clCream)

inline QString FontFamily()
{
    return QStringLiteral("ＭＳ Ｐゴシック");
}
// IPA P Gothic was made metric-compatible with it; Debian ships it.
inline QString FontSubstitute()
{
    return QStringLiteral("IPAPGothic");
}

// The user-interface font at a pixel height (12 unless a control says otherwise).
QFont UiFont(int pixelHeight = 12);

}  // namespace horumina::look
