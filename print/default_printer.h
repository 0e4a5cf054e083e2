#pragma once
// The default printer as WIN.INI names it: [windows] device=DEVICE,DRIVER,PORT.
//   DRIVER "PDF"   the printer is a PDF file: PORT is the file (relative to the home folder), or
//                  "FILE:" to be asked for its name each time
//   other          DEVICE is a printer of the system's print service (CUPS); PORT "FILE:" sends
//                  its output to a PDF file whose name is asked
// The set-up (plavona-drive setup) names "Plavona PDF,PDF,PLAVONA.PDF" when WIN.INI has no printer.
#include <string>

inline constexpr const char* kPdfDriver = "PDF";
inline constexpr const char* kFilePort = "FILE:";

struct DefaultPrinter {
    std::string device;
    std::string driver;
    std::string port;

    bool Complete() const { return !device.empty() && !driver.empty() && !port.empty(); }
};

// Splits "device,driver,port"; the port is everything after the second comma, and blanks around
// each part are dropped. A missing part is empty.
DefaultPrinter ParseDefaultPrinter(const std::string& entry);

// Reads WIN.INI [windows] device= (at most 80 characters, ",," when missing).
DefaultPrinter ReadDefaultPrinter();
