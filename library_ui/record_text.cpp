#include "library_ui/record_text.h"

#include <QLineEdit>

#include "library_ui/record_text_validator.h"
#include "library/windows1252.h"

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
    edit->setMaxLength(characters);
}

void LimitToRecordText(QLineEdit* edit, int characters) {
    edit->setMaxLength(characters);
    edit->setValidator(new RecordTextValidator(edit));
}
