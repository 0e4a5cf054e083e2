#pragma once
// A document printed as lines of text, one job at a time: begin, any number of lines, end. The
// report writes through this; the printer layer (print_job.h) is the real one.
#include <string>

class LinePrinter {
  public:
    virtual ~LinePrinter() = default;
    // False when no job could be started; the failure has been shown.
    virtual bool BeginDocument(const std::string& name, bool toFile) = 0;
    // `line` and `header` are UTF-8, or Windows-1252 where they are not well-formed UTF-8 (a
    // header kept in the settings); an empty header prints none.
    virtual void PrintLine(const std::string& line, const std::string& header) = 0;
    virtual void EndDocument() = 0;
};
