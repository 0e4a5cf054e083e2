#include "library_ui/new_cost_dialog.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "library/library_export.h"
#include "library/library_text.h"
#include "ui_newcost.h"

namespace {

// The whole text must be one finite decimal number; blanks around it are allowed, as everywhere
// the user types. from_chars, unlike strtod, does not follow the user's locale.
std::optional<double> ParseCost(const std::string& typed) {
    std::string text = TrimBlanks(typed);
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') {
        text.erase(0, 1);
    }
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (text.empty() || error != std::errc{} || rest != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

NewCostDialog::NewCostDialog(QWidget* parent, EntryResult& result)
    : EntryDialog(parent, result, kCostEntryLimit) {
    Ui::NEWCOST ui;
    ui.setupUi(this);
    Attach(ui.entryEdit, ui.okButton, ui.cancelButton);
}

void NewCostDialog::TakeText(const std::string& text) {
    result_.text.clear();
    if (text == comparison_) {
        return;
    }
    if (const std::optional<double> cost = ParseCost(text)) {
        result_.text = ExportCostText(*cost);
        result_.confirmed = 1;
    }
}
