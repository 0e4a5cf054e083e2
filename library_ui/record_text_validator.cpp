#include "library_ui/record_text_validator.h"

#include "library/windows1252.h"

QValidator::State RecordTextValidator::validate(QString& input, int& /*position*/) const {
    // A character without a byte comes back from the record's character set as "?".
    const QString roundTrip =
        QString::fromStdString(Windows1252ToUtf8(Utf8ToWindows1252(input.toStdString())));
    return roundTrip == input ? Acceptable : Invalid;
}
