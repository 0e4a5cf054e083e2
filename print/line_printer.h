#pragma once
// A document printed as lines of text, one job at a time: begin, any number of lines, end. The
// report writes through this; the printer layer (print_job.h) is the real one.
#include <string>

class LinePrinter {
  public:
    virtual ~LinePrinter() = default;
    // False when no job could be started; the failure has been shown.
    virtual bool BeginDocument(const std::string& name, bool toFile) = 0;
    // `line` and `header` are Windows-1252; an empty header prints none.
    virtual void PrintLine(const std::string& line, const std::string& header) = 0;
    virtual void EndDocument() = 0;
};
