/*
 * Drives one PrinterDevice through a document for the LinePrinter interface, with a single global
 * pointer that lets only one PrintJob run at a time. BeginDocument claims that pointer, opens the
 * device and shows the AbortDialog. PrintLine places text line by line and breaks pages.
 * EndDocument closes the last page and finishes the device, then CloseJob releases the device, the
 * window and the pointer. Each text output first gives waiting events a turn, which is how a
 * Cancel is seen during the job.
 */
#include "print/print_job.h"

#include <QCoreApplication>
#include <QDir>
#include <QPrinter>
#include <algorithm>

#include "library/utf8_text.h"
#include "library/windows1252.h"
#include "platform/message_box.h"
#include "print/abort_dialog.h"
#include "print/page_setup_dialog.h"
#include "print/print_options.h"

namespace {

constexpr int kFirstLine = 3;
constexpr int kLineX = 10;
// A page shorter than this still takes a few lines, so that every line after the header lands
// on a page.
constexpr int kFewestLinesPerPage = 7;
constexpr int kFallbackLineHeight = 10;

// The job that has begun and not yet ended, wherever in the program it was started.
const PrintJob* runningJob = nullptr;

std::string CentredHeader(const std::string& header) {
    const std::string text = header.substr(0, kPrintHeaderWidth);
    // The left margin takes the smaller half: an 11-character header gets 34 blanks before it and
    // 35 after.
    const std::size_t left = (kPrintHeaderWidth - text.size()) / 2;
    return std::string(left, ' ') + text + std::string(kPrintHeaderWidth - left - text.size(), ' ');
}

void ShowError(QWidget* owner, const char* text) {
    MessageBox(owner, QString::fromLatin1(text), QStringLiteral("Error"), MB_ICONEXCLAMATION);
}

void TellOutputFile(QWidget* owner, const QString& file) {
    MessageBox(owner, QStringLiteral("Printed to the file %1").arg(QDir::toNativeSeparators(file)),
               QStringLiteral("Plavona Message"), MB_OK | MB_ICONINFORMATION);
}

}  // namespace

bool PrintJob::AnyJobRunning() {
    return runningJob != nullptr;
}

PrintJob::PrintJob(QWidget* mainWindow) : mainWindow_(mainWindow) {}

AbortDialog* PrintJob::AbortWindow() const {
    return abortWindow_;
}

PrintJob::~PrintJob() {
    EndDocument();
}

bool PrintJob::BeginDocument(const std::string& name, bool toFile) {
    if (runningJob != nullptr) {
        return false;  // one job at a time
    }
    // Held from here: asking for the file name already lets the program's events through.
    runningJob = this;
    userAbort_ = false;
    // Starting from an error value means that a device which cannot be created leaves printing_
    // false, so the failure path runs.
    lastEscape_ = kPrintError;
    DefaultPrinter printer = ReadDefaultPrinter();
    if (toFile) {
        printer.port = kFilePort;
    }
    printerDC_ = CreatePrinterDevice(printer, mainWindow_);
    if (printerDC_ != nullptr) {
        abortWindow_ = new AbortDialog(mainWindow_);
        // CloseJob deletes the window rather than its closing; the QPointer then reads null.
        abortWindow_->setAttribute(Qt::WA_DeleteOnClose, false);
        QObject::connect(abortWindow_, &AbortDialog::Cancelled, [this] { userAbort_ = true; });
        abortWindow_->show();
        lastEscape_ = printerDC_->StartDocument(QString::fromStdString(Windows1252ToUtf8(name)));
        printing_ = lastEscape_ > 0;
    }
    if (!printing_) {
        CloseJob();
        // An abort that comes while the document is starting ends quietly, without the error box.
        if (lastEscape_ != kPrintUserAbort) {
            ShowError(mainWindow_, "Printer Initialization Failed!");
        }
        return false;
    }
    const int textHeight = printerDC_->TextHeight();
    // One and a half text heights per line: a text height of 40 gives 60, and a page 3300 high
    // then holds 55 lines.
    lineHeight_ = textHeight > 0 ? textHeight + textHeight / 2 : kFallbackLineHeight;
    linesPerPage_ = std::max(printerDC_->PageHeight() / lineHeight_, kFewestLinesPerPage);
    currentLine_ = kFirstLine;
    return true;
}

void PrintJob::PrintLine(const std::string& line, const std::string& header) {
    if (!printing_) {
        return;
    }
    // The header and its dashes take the first two lines of each page, ahead of the line itself.
    if (currentLine_ == kFirstLine && !header.empty()) {
        PrintText(CentredHeader(header));
        PrintText(std::string(kPrintHeaderWidth, '-'));
    }
    PrintText(line);
    if (currentLine_ >= linesPerPage_ - 3) {
        NewPage();
    }
}

void PrintJob::PrintText(const std::string& text) {
    // The device is aborted only once: afterwards lastEscape_ is not positive, so later lines skip
    // the output but still advance currentLine_.
    if (!AbortProc() && lastEscape_ > 0) {
        // The job is cancelled: nothing more reaches the printer, and what it holds is dropped.
        printerDC_->Abort();
        lastEscape_ = kPrintUserAbort;
    }
    if (lastEscape_ > 0 && !printerDC_->TextOut(kLineX, currentLine_ * lineHeight_,
                                                QString::fromStdString(AsUtf8(text)))) {
        lastEscape_ = kPrintError;
    }
    ++currentLine_;
}

void PrintJob::NewPage() {
    if (printing_ && lastEscape_ > 0) {
        lastEscape_ = printerDC_->NewFrame() ? 1 : kPrintError;
        currentLine_ = kFirstLine;
    }
}

bool PrintJob::AbortProc() {
    // After a cancel no more events are processed from inside the job.
    if (!userAbort_) {
        QCoreApplication::processEvents();
    }
    return !userAbort_;
}

void PrintJob::EndDocument() {
    // Returns at once between jobs, so the destructor and a second call do nothing.
    if (!printing_) {
        return;
    }
    if (currentLine_ > kFirstLine) {
        NewPage();
    }
    QString file;
    if (lastEscape_ > 0) {
        if (printerDC_->EndDocument()) {
            file = printerDC_->OutputFile();
        } else {
            lastEscape_ = kPrintError;
        }
    }
    // The job is released before the message box, so the window is gone and the global is freed
    // while the box waits for the user.
    CloseJob();
    if (!file.isEmpty()) {
        TellOutputFile(mainWindow_, file);
    }
}

void PrintJob::CloseJob() {
    delete abortWindow_;
    printerDC_.reset();
    printing_ = false;
    if (runningJob == this) {
        runningJob = nullptr;
    }
}

void PrinterSetup(QWidget* owner) {
    const DefaultPrinter printer = ReadDefaultPrinter();
    if (!printer.Complete()) {
        ShowError(owner, "No Printer is installed!");
        return;
    }
    QPrinter settings(QPrinter::HighResolution);
    if (printer.driver == kPdfDriver) {
        settings.setOutputFormat(QPrinter::PdfFormat);
    } else if (SystemPrinterExists(printer.device)) {
        settings.setPrinterName(QString::fromStdString(printer.device));
    } else {
        ShowError(owner, "Failed to Load Printer device driver!");
        return;
    }
    // Only the page: which printer or file the report goes to is WIN.INI's and the print
    // dialog's.
    const QPageLayout kept = KeptPageSetup(printer);
    // A page set-up kept for this printer is used when valid; otherwise the printer's own default
    // layout starts the dialog.
    PageSetupDialog dialog(kept.isValid() ? kept : settings.pageLayout(), owner);
    if (dialog.exec() == QDialog::Accepted) {
        KeepPageSetup(printer, dialog.Page());
    }
}
