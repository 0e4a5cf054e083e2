#include "lookup/reply_text.h"

#include <algorithm>

QString CleanReplyText(const QString& text, int longest) {
    QString clean;
    clean.reserve(std::min<qsizetype>(text.size(), longest + 1));
    bool blank = false;
    for (qsizetype i = 0; i < text.size() && clean.size() < longest; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (clean.size() + 2 > longest) {
                break;
            }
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
            if (clean.size() + 1 >= longest) {
                break;
            }
            clean += u' ';
        }
        blank = false;
        clean += c;
    }
    return clean;
}
