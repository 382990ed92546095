/*
 * Converts between UTF-8 bytes and QString so that a failed conversion is never silent. One
 * strict, stateless decoder in decoded serves IsText, PathText and ShownText. They differ only in
 * what they do when some bytes were not UTF-8: IsText reports it, PathText throws, and ShownText
 * keeps the replacement characters for display. Utf8 goes the other way and first looks for a lone
 * surrogate.
 */
#include "shell/WindowText.h"

#include "errors/Errors.h"

#include <QStringDecoder>

#include <utility>

namespace horumina {

namespace {

// The text and whether every byte took part in it.
std::pair<QString, bool> decoded(std::string_view bytes)
{
    // Stateless keeps no state between calls, so a sequence cut off at the end of `bytes` counts
    // as an error instead of waiting for more input.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return {std::move(text), !decoder.hasError()};
}

// The first half character of `text`, or 0 when it has none.
char32_t firstUnpairedSurrogate(const QString& text)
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

}  // namespace

std::string Utf8(const QString& text)
{
    if (const char32_t half = firstUnpairedSurrogate(text))
        throw EBrokenCharacterError(half);
    return text.toStdString();
}

bool IsText(std::string_view bytes)
{
    return decoded(bytes).second;
}

QString PathText(std::string_view bytes)
{
    auto [text, whole] = decoded(bytes);
    if (!whole)
        throw EUnreadableNameError(text.toStdString());
    return text;
}

QString ShownText(std::string_view bytes)
{
    return decoded(bytes).first;
}

}  // namespace horumina
