#pragma once
// Accepts a text of at most a number of characters, each counted once: a character beyond the
// Basic Multilingual Plane (an emoji, a rare ideograph) is two UTF-16 units to Qt but one
// character to the record's fields, which count characters.
#include <QValidator>

class CharacterLimitValidator : public QValidator {
  public:
    CharacterLimitValidator(int characters, QObject* parent)
        : QValidator(parent), characters_(characters) {}
    State validate(QString& input, int& position) const override;

  private:
    int characters_;
};

// The characters of `text`, a half of a pair counted as one.
int CharacterCountOf(const QString& text);
