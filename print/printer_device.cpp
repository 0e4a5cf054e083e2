#include "print/printer_device.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <map>

namespace {

PrinterDeviceScript* currentScript = nullptr;

// The setup belongs to the printer, not to the port it writes to this time.
std::string SetupKey(const DefaultPrinter& printer) {
    return printer.device + ',' + printer.driver;
}

std::map<std::string, QPageLayout>& KeptPages() {
    static std::map<std::string, QPageLayout> pages;
    return pages;
}

// The PDF printer's file when WIN.INI names a device port ("LPT1:") rather than a file.
constexpr const char* kDefaultPdfName = "PLAVONA.PDF";

// A PDF port is a file name; one relative to nothing in particular goes to the home folder, where
// people look for what they printed.
QString PdfPortPath(const std::string& port) {
    const QString name = QString::fromStdString(port);
    if (name.endsWith(':')) {
        return QDir::home().filePath(kDefaultPdfName);
    }
    return QDir::home().filePath(QDir::fromNativeSeparators(name));
}

class QtPrinterDevice : public PrinterDevice {
  public:
    QtPrinterDevice(const DefaultPrinter& printer, QWidget* owner)
        : settings_(printer), owner_(owner), printer_(QPrinter::HighResolution) {
        if (printer.driver == kPdfDriver) {
            printer_.setOutputFormat(QPrinter::PdfFormat);
        } else {
            printer_.setPrinterName(QString::fromStdString(printer.device));
        }
        // The report's columns line up only in a font of fixed pitch, as printers started with.
        font_ = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font_.setPointSize(10);
        if (const QPageLayout page = KeptPageSetup(printer); page.isValid()) {
            printer_.setPageLayout(page);
        }
    }

    ~QtPrinterDevice() override {
        if (painter_.isActive()) {
            Abort();
        }
    }

    int StartDocument(const QString& name) override {
        printer_.setDocName(name);
        QString file;
        if (settings_.port == kFilePort) {
            file = QFileDialog::getSaveFileName(owner_, QStringLiteral("Print to File"),
                                                QDir::home().filePath(kDefaultPdfName),
                                                QStringLiteral("PDF files (*.pdf)"));
            if (file.isEmpty()) {
                return kPrintUserAbort;
            }
        } else if (settings_.driver == kPdfDriver) {
            file = PdfPortPath(settings_.port);
        }
        if (!file.isEmpty()) {
            // Found out now rather than at the first line, so that the job fails at its start.
            const QFileInfo folder(QFileInfo(file).absolutePath());
            if (!folder.isDir() || !folder.isWritable()) {
                return kPrintError;
            }
            printer_.setOutputFileName(file);
        }
        return 1;
    }

    int TextHeight() const override { return QFontMetrics(font_, &printer_).height(); }
    int PageHeight() const override { return printer_.height(); }

    bool TextOut(int x, int y, const QString& text) override {
        // The painter starts with the first text, so that a document without any prints no
        // page at all.
        if (!painter_.isActive()) {
            if (!painter_.begin(&printer_)) {
                return false;
            }
            painter_.setFont(font_);
            pageEjected_ = false;
        } else if (pageEjected_) {
            if (!printer_.newPage()) {
                return false;
            }
            pageEjected_ = false;
        }
        painter_.drawText(x, y + painter_.fontMetrics().ascent(), text);
        return true;
    }

    bool NewFrame() override {
        // A page is only begun by the text that goes on it: otherwise the last eject of a
        // document would leave an empty page behind.
        pageEjected_ = painter_.isActive();
        return true;
    }

    bool EndDocument() override {
        if (!painter_.isActive()) {
            return true;
        }
        const bool ended = painter_.end();
        written_ = ended && !printer_.outputFileName().isEmpty();
        return ended;
    }

    QString OutputFile() const override { return written_ ? printer_.outputFileName() : QString(); }

    void Abort() override {
        if (!painter_.isActive()) {
            return;
        }
        printer_.abort();
        painter_.end();
        if (!printer_.outputFileName().isEmpty()) {
            QFile::remove(printer_.outputFileName());
        }
    }

  private:
    DefaultPrinter settings_;
    QWidget* owner_;
    QPrinter printer_;
    QPainter painter_;
    QFont font_;
    bool pageEjected_ = false;
    bool written_ = false;
};

}  // namespace

void KeepPageSetup(const DefaultPrinter& printer, const QPageLayout& page) {
    KeptPages()[SetupKey(printer)] = page;
}

QPageLayout KeptPageSetup(const DefaultPrinter& printer) {
    const auto found = KeptPages().find(SetupKey(printer));
    return found == KeptPages().end() ? QPageLayout() : found->second;
}

bool SystemPrinterExists(const std::string& name) {
    return !QPrinterInfo::printerInfo(QString::fromStdString(name)).isNull();
}

std::unique_ptr<PrinterDevice> CreatePrinterDevice(const DefaultPrinter& printer, QWidget* owner) {
    if (currentScript != nullptr) {
        return currentScript->create_(printer);
    }
    if (!printer.Complete()) {
        return nullptr;
    }
    if (printer.driver != kPdfDriver && !SystemPrinterExists(printer.device)) {
        return nullptr;
    }
    return std::make_unique<QtPrinterDevice>(printer, owner);
}

PrinterDeviceScript::PrinterDeviceScript(Create create)
    : create_(std::move(create)), previous_(currentScript) {
    currentScript = this;
}

PrinterDeviceScript::~PrinterDeviceScript() {
    currentScript = previous_;
}
