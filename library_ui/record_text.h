#pragma once
// Texts typed in the pane and the song list are kept as the library record's one-byte characters
// (Windows-1252). These convert at the edit's edge and limit what can be typed.
#include <QString>
#include <string>

class QLineEdit;

QString RecordTextToQString(const std::string& text);
std::string QStringToRecordText(const QString& text);

// At most `characters` characters, and only characters the record can hold: one without a byte is
// refused as it is typed or pasted, so what the edit shows is what is saved.
void LimitToRecordText(QLineEdit* edit, int characters);
