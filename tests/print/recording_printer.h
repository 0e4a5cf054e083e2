#pragma once
// A printer device that keeps what a job prints, page by page, by line number; and a Windows
// directory of the test's own whose WIN.INI names the default printer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/ini_profile.h"
#include "print/printer_device.h"
#include "support/scoped_windows_directory.h"

struct CapturedPrint {
    std::vector<DefaultPrinter> printers;  // each device made
    std::vector<std::string> documents;
    std::vector<std::vector<std::pair<int, std::string>>> pages;  // (line, text)
    int newFrames = 0;
    int ends = 0;
    int aborts = 0;
};

class RecordingPrinterDevice : public PrinterDevice {
  public:
    static constexpr int kTextHeight = 20;   // a line every 30 units
    static constexpr int kPageHeight = 600;  // 20 lines a page, text on lines 3 to 16

    RecordingPrinterDevice(CapturedPrint& capture, int startResult)
        : capture_(capture), startResult_(startResult) {}

    int StartDocument(const QString& name) override {
        capture_.documents.push_back(name.toStdString());
        return startResult_;
    }
    int TextHeight() const override { return kTextHeight; }
    int PageHeight() const override { return kPageHeight; }
    bool TextOut(int x, int y, const QString& text) override {
        EXPECT_EQ(x, 10);
        EXPECT_EQ(y % 30, 0);
        if (capture_.pages.empty() || pageDone_) {
            capture_.pages.emplace_back();
            pageDone_ = false;
        }
        capture_.pages.back().emplace_back(y / 30, text.toStdString());
        return true;
    }
    bool NewFrame() override {
        ++capture_.newFrames;
        pageDone_ = true;
        return true;
    }
    bool EndDocument() override {
        ++capture_.ends;
        return true;
    }
    void Abort() override { ++capture_.aborts; }

  private:
    CapturedPrint& capture_;
    int startResult_;
    bool pageDone_ = false;
};

class PrinterTest : public ::testing::Test {
  protected:
    static void SetDefaultPrinter(const std::string& entry) {
        ASSERT_TRUE(WritePrivateProfileString("windows", "device", entry, "WIN.INI"));
    }
    std::string Path(const std::string& name) const { return (windir_.path() / name).string(); }

    // Every device the printer layer makes records into `capture`.
    std::unique_ptr<PrinterDeviceScript> Record(int startResult = 1) {
        return std::make_unique<PrinterDeviceScript>([this, startResult](const DefaultPrinter& p) {
            capture.printers.push_back(p);
            return std::make_unique<RecordingPrinterDevice>(capture, startResult);
        });
    }

    CapturedPrint capture;

  private:
    ScopedWindowsDirectory windir_;
};
