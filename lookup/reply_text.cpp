#include "lookup/reply_text.h"

#include <algorithm>
#include <string>

#include "platform/core/utf8.h"

QString CleanReplyText(const QString& text, int longest) {
    if (longest <= 0) {
        return {};
    }
    // Cleaned up to twice the length in UTF-16 units, enough for `longest` characters of any
    // script (an emoji takes two units), then cut by characters as every field's text is.
    const qsizetype enough = 2 * static_cast<qsizetype>(longest) + 2;
    QString clean;
    clean.reserve(std::min(text.size(), enough));
    bool blank = false;
    for (qsizetype i = 0; i < text.size() && clean.size() < enough; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (blank && !clean.isEmpty()) {
                clean += u' ';
            }
            blank = false;
            clean += c;
            clean += text[++i];
            continue;
        }
        const QChar::Category category = c.category();
        if (c.isSpace() || category == QChar::Other_Control) {
            blank = true;
            continue;
        }
        // Format characters (direction overrides, zero-width marks) could make a text read as
        // another; a lone surrogate is no character at all.
        if (category == QChar::Other_Format || c.isSurrogate() ||
            category == QChar::Other_NotAssigned || category == QChar::Other_PrivateUse) {
            continue;
        }
        if (blank && !clean.isEmpty()) {
            clean += u' ';
        }
        blank = false;
        clean += c;
    }
    return QString::fromStdString(
               CutToCharacters(clean.toStdString(), static_cast<std::size_t>(longest)))
        .trimmed();
}
