#pragma once
// Texts from a reply are outside input: every one goes through here before it is kept.
#include <QString>

// The longest text kept from a reply, in characters; longer than any field that shows it.
constexpr int kLongestReplyText = 120;

// `text` without control or format characters (line breaks and tabs become blanks), blanks run
// together, trimmed, and cut to `longest` characters (code points, as every field counts them).
QString CleanReplyText(const QString& text, int longest = kLongestReplyText);
