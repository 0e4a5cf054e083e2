/*
 * Moves texts between std::string and QString at an edit's edge: record texts pass through
 * Windows-1252, player texts stay UTF-8. The two Limit functions give a QLineEdit a length cap and
 * a validator parented to the edit, so it is deleted with the edit.
 */
#include "library_ui/record_text.h"

#include <QLineEdit>

#include "library/windows1252.h"
#include "library_ui/character_limit_validator.h"
#include "library_ui/record_text_validator.h"

QString RecordTextToQString(const std::string& text) {
    return QString::fromStdString(Windows1252ToUtf8(text));
}

std::string QStringToRecordText(const QString& text) {
    return Utf8ToWindows1252(text.toStdString());
}

QString TextToQString(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

std::string QStringToText(const QString& text) {
    return text.toStdString();
}

void LimitToCharacters(QLineEdit* edit, int characters) {
    // Room for every character to be a pair of UTF-16 units; the validator counts characters.
    edit->setMaxLength(2 * characters);
    edit->setValidator(new CharacterLimitValidator(characters, edit));
}

void LimitToRecordText(QLineEdit* edit, int characters) {
    edit->setMaxLength(characters);
    edit->setValidator(new RecordTextValidator(edit));
}
