/*
 * Splits WIN.INI's device= entry into its three parts, reading the entry cut to 80 characters
 * first.
 */
#include "print/default_printer.h"

#include "library/library_text.h"
#include "platform/core/ini_profile.h"

namespace {

constexpr std::size_t kDeviceEntryWidth = 80;

}  // namespace

DefaultPrinter ParseDefaultPrinter(const std::string& entry) {
    DefaultPrinter printer;
    const std::size_t first = entry.find(',');
    printer.device = TrimBlanks(entry.substr(0, first));
    if (first == std::string::npos) {
        return printer;
    }
    const std::size_t second = entry.find(',', first + 1);
    // With no second comma, second - first - 1 wraps to a huge count and substr takes the rest:
    // "a,b" gives driver "b" and an empty port.
    printer.driver = TrimBlanks(entry.substr(first + 1, second - first - 1));
    if (second != std::string::npos) {
        printer.port = TrimBlanks(entry.substr(second + 1));
    }
    return printer;
}

DefaultPrinter ReadDefaultPrinter() {
    return ParseDefaultPrinter(
        GetProfileString("windows", "device", ",,").substr(0, kDeviceEntryWidth));
}
