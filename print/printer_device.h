#pragma once
// A printer's device for one job, the part of a print job that talks to the printer: start the
// document, draw text, finish a page, end or abort. The real one is a QPrinter
// (printer_device.cpp); tests put in a device of their own through PrinterDeviceScript and read
// what was printed.
#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>

#include "print/default_printer.h"

class QWidget;

// The result of starting a document: greater than 0 is success.
inline constexpr int kPrintUserAbort = -3;  // the user cancelled (the file name, the job)
inline constexpr int kPrintError = -1;

class PrinterDevice {
  public:
    virtual ~PrinterDevice() = default;
    virtual int StartDocument(const QString& name) = 0;
    // The height of a line of text and of the page, in device units.
    virtual int TextHeight() const = 0;
    virtual int PageHeight() const = 0;
    // Text whose top is at `y`; false when the output failed and the job is lost.
    virtual bool TextOut(int x, int y, const QString& text) = 0;
    // Ejects the page drawn so far; the next text starts a new one.
    virtual bool NewFrame() = 0;
    virtual bool EndDocument() = 0;
    // Stops the job: nothing drawn so far is printed (a file being written is removed).
    virtual void Abort() = 0;
    // The file the document went to, once it has ended with something on its pages; empty when
    // it went to a printer or nothing was printed.
    virtual QString OutputFile() const { return {}; }
};

// The page that "&Setup " chose for a printer (size, orientation, margins), kept for the rest of
// the session: every later job on that printer is laid out on it.
void KeepPageSetup(const DefaultPrinter& printer, const QPageLayout& page);
// The page kept for `printer`; an invalid layout when Setup has not chosen one.
QPageLayout KeptPageSetup(const DefaultPrinter& printer);

// The device for `printer`, its output going to printer.port; null when there is no such printer
// (a part missing, a system printer the print service does not know). `owner` is the window
// over which the file name is asked.
std::unique_ptr<PrinterDevice> CreatePrinterDevice(const DefaultPrinter& printer, QWidget* owner);

// While one exists, CreatePrinterDevice calls `create` instead (innermost script first).
class PrinterDeviceScript {
  public:
    using Create = std::function<std::unique_ptr<PrinterDevice>(const DefaultPrinter&)>;
    explicit PrinterDeviceScript(Create create);
    ~PrinterDeviceScript();
    PrinterDeviceScript(const PrinterDeviceScript&) = delete;
    PrinterDeviceScript& operator=(const PrinterDeviceScript&) = delete;

  private:
    friend std::unique_ptr<PrinterDevice> CreatePrinterDevice(const DefaultPrinter&, QWidget*);
    Create create_;
    PrinterDeviceScript* previous_;
};

// Whether the print service knows a printer of this name.
bool SystemPrinterExists(const std::string& name);
