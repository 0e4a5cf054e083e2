#pragma once
// Printing lines of text on the default printer (default_printer.h), one job at a time in the
// whole program: pages of `linesPerPage` lines `lineHeight` device units apart, the first line of
// each page at line 3, an optional header centred in 80 columns over 80 dashes at the top of each
// page, and the "Printing" window whose Cancel stops the job. While the job runs, each line lets
// the program's events through, so that the window can be answered. A document that went to a
// file ends with a message that says where the file is.
#include <QPointer>
#include <memory>
#include <string>

#include "print/line_printer.h"
#include "print/printer_device.h"

class AbortDialog;
class QWidget;

class PrintJob : public LinePrinter {
  public:
    // `mainWindow` owns the "Printing" window and the job's message boxes.
    explicit PrintJob(QWidget* mainWindow);
    ~PrintJob() override;

    // Also false, quietly, while another job of the program runs.
    bool BeginDocument(const std::string& name, bool toFile) override;
    void PrintLine(const std::string& line, const std::string& header) override;
    void EndDocument() override;

    bool Printing() const { return printing_; }
    bool UserAbort() const { return userAbort_; }
    int LineHeight() const { return lineHeight_; }
    int LinesPerPage() const { return linesPerPage_; }
    int CurrentLine() const { return currentLine_; }
    // The "Printing" window while a job runs; null between jobs.
    AbortDialog* AbortWindow() const;
    // Whether a job has begun anywhere in the program and not yet ended.
    static bool AnyJobRunning();

  private:
    void PrintText(const std::string& text);
    void NewPage();
    // Lets waiting events through until the user cancels; false once the job is cancelled.
    bool AbortProc();
    void CloseJob();

    QWidget* mainWindow_;
    std::unique_ptr<PrinterDevice> printerDC_;
    bool printing_ = false;
    int lastEscape_ = 0;
    bool userAbort_ = false;
    QPointer<AbortDialog> abortWindow_;
    int lineHeight_ = 0;
    int linesPerPage_ = 0;
    int currentLine_ = 0;
};

// The page set-up of the default printer, over `owner`: size, orientation and margins, which the
// jobs on that printer use for the rest of the session (printer_device.h). Says "No Printer is
// installed!" when WIN.INI names none and "Failed to Load Printer device driver!" when the print
// service does not know it.
void PrinterSetup(QWidget* owner);
