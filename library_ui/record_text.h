#pragma once
// Texts at the edge of an edit. The title pane and the song list take and give texts in any
// language (UTF-8), which the record keeps as record_texts.h says; the record's one-byte texts
// (Windows-1252) are converted for the windows that show them as they are.
#include <QString>
#include <string>

class QLineEdit;

QString RecordTextToQString(const std::string& text);
std::string QStringToRecordText(const QString& text);

// UTF-8, the player's texts in any language.
QString TextToQString(const std::string& utf8);
std::string QStringToText(const QString& text);

// At most `characters` characters of any language, each counted once (an emoji as one).
void LimitToCharacters(QLineEdit* edit, int characters);

// At most `characters` characters, and only characters the record can hold: one without a byte is
// refused as it is typed or pasted, so what the edit shows is what is saved.
void LimitToRecordText(QLineEdit* edit, int characters);
