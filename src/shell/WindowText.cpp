#include "WindowText.h"

#include "Errors.h"

namespace horumina {

char32_t FirstUnpairedSurrogate(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return c.unicode();
    }
    return 0;
}

std::string Utf8(const QString& text)
{
    if (const char32_t half = FirstUnpairedSurrogate(text))
        throw EBrokenCharacterError(half);
    return text.toStdString();
}

}  // namespace horumina
