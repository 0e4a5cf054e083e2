#pragma once
// Accepts a text only when every character has a byte in the library record's character set.
#include <QValidator>

class RecordTextValidator : public QValidator {
  public:
    explicit RecordTextValidator(QObject* parent) : QValidator(parent) {}
    State validate(QString& input, int& position) const override;
};
