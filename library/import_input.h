#pragma once
// The text an import reads, line by line with bounded memory whatever the input: a file of
// gigabytes without a line end is read a piece at a time, and its over-long line is cut and named.
//
// Character set: a byte-order mark decides where there is one (UTF-8, UTF-16 LE or BE); otherwise
// a file that is valid UTF-8 throughout is read as UTF-8, and any other line by line: a line valid
// as UTF-8 is UTF-8, any other Windows-1252 (the character set older exports were written in), so
// that one stray byte garbles no other line. Standard input, which cannot be read twice, is
// decided line by line too. Lines come out in UTF-8, with kUnstorableCharacter
// (import_text_fidelity.h) in place of each character that could not be read (a malformed
// sequence under a UTF-8 byte-order mark, an unpaired UTF-16 surrogate).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// Longer lines are cut here and reported: no line of an export comes near it.
inline constexpr std::size_t kLongestImportLine = 4096;

class ImportInput {
  public:
    // Opens `path`, or standard input for "-". Anything but a regular file (a FIFO, a device, a
    // folder) is refused with `error` set: reading it could wait for ever or never end.
    static std::unique_ptr<ImportInput> Open(const std::string& path, std::string& error);
    // Reads `bytes` as a file holding them would be read.
    static std::unique_ptr<ImportInput> FromBytes(std::string bytes);
    ~ImportInput();
    ImportInput(const ImportInput&) = delete;
    ImportInput& operator=(const ImportInput&) = delete;

    enum class Result { line, end, failed };
    // The next line without its line end (LF or CR LF). `tooLong`: the line had more than
    // kLongestImportLine bytes; what is returned is its start, the rest was skipped.
    Result Next(std::string& line, bool& tooLong);
    // The number of the line returned last (1 for the first).
    int LineNumber() const { return lineNumber_; }
    // The lines read so far as Windows-1252 when the character set was decided line by line, by
    // number: the person should know which texts were taken for another character set.
    const std::vector<int>& Windows1252Lines() const { return windows1252Lines_; }

  private:
    enum class Encoding { utf8, byLine, utf16le, utf16be };
    ImportInput() = default;

    bool Fill();
    int Byte();  // the next byte, -1 at the end or on a read error
    bool RawLine(std::string& raw, bool& tooLong);
    void Rewind();
    void DecideEncoding(bool canReadTwice);
    std::string ToUtf8(const std::string& raw);

    int fd_ = -1;
    bool ownsFd_ = false;
    bool failed_ = false;
    Encoding encoding_ = Encoding::utf8;
    std::string pending_;  // bytes read ahead and given back
    std::string raw_;      // the line being read, its buffer kept from line to line
    std::vector<char> buffer_;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    int lineNumber_ = 0;
    std::vector<int> windows1252Lines_;
};
