/*
 * Counts a QString's characters, with a surrogate pair counted as one, and rejects any input past
 * the limit.
 */
#include "library_ui/character_limit_validator.h"

int CharacterCountOf(const QString& text) {
    int count = 0;
    for (int k = 0; k < text.size(); ++k) {
        // An unpaired half still counts as one character.
        if (text[k].isHighSurrogate() && k + 1 < text.size() && text[k + 1].isLowSurrogate()) {
            ++k;
        }
        ++count;
    }
    return count;
}

QValidator::State CharacterLimitValidator::validate(QString& input, int&) const {
    return CharacterCountOf(input) <= characters_ ? Acceptable : Invalid;
}
