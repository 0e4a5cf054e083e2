/*
 * Turns an import text, from a file, standard input or bytes in memory, into UTF-8 lines read
 * through a fixed buffer. Each factory calls DecideEncoding before the first line: it looks for a
 * byte-order mark and, when the input can be read twice, sweeps it once or twice and calls Rewind
 * after each sweep so that lines start again at the first. Next then takes each line from RawLine
 * and converts it by the chosen encoding. pending_, which holds bytes read ahead and given back,
 * is drained before buffer_, and at_ and end_ mark the unread part of buffer_.
 */
#include "library/import_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "library/import_text_fidelity.h"
#include "library/utf8_text.h"
#include "library/windows1252.h"

#include "platform/core/utf8.h"

namespace {

// The size of each read call; Fill resizes buffer_ to it before each read.
constexpr std::size_t kReadSize = 64 * 1024;

// UTF-16 code units (two bytes each, in the given order) as UTF-8; an unpaired surrogate is a
// character that cannot be read.
std::string Utf16ToUtf8(const std::string& raw, bool littleEndian) {
    std::string utf8;
    auto unit = [&raw, littleEndian](std::size_t i) {
        const auto a = static_cast<unsigned char>(raw[i]);
        const auto b = static_cast<unsigned char>(raw[i + 1]);
        return static_cast<char32_t>(littleEndian ? (b << 8 | a) : (a << 8 | b));
    };
    // An odd last byte cannot form a unit and is dropped.
    for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
        const char32_t u = unit(i);
        // Pairing needs a whole second unit after this one. For example, D83D then DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < raw.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(utf8, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A high surrogate with no low one after it, or a low one on its own.
        if (u >= 0xD800 && u <= 0xDFFF) {
            utf8 += kUnstorableCharacter;
            continue;
        }
        AppendUtf8(utf8, u);
    }
    return utf8;
}

// `raw` with kUnstorableCharacter in place of each malformed sequence, which is never taken as
// another character.
std::string MarkMalformedUtf8(const std::string& raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        const Utf8Decoded d = DecodeUtf8At(raw, i);
        if (d.length != 0) {
            out.append(raw, i, d.length);
            i += d.length;
            continue;
        }
        out += kUnstorableCharacter;
        i += MalformedUtf8Length(raw, i);
    }
    return out;
}

}  // namespace

std::unique_ptr<ImportInput> ImportInput::Open(const std::string& path, std::string& error) {
    std::unique_ptr<ImportInput> input(new ImportInput);
    // Standard input is not owned, so it is not closed, and it cannot be seeked back, so its
    // encoding is decided line by line.
    if (path == "-") {
        input->fd_ = STDIN_FILENO;
        input->DecideEncoding(false);
        return input;
    }
    // Not blocking at the open: a FIFO without a writer would hold the caller there for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // Only a regular file is taken; a FIFO or device could block or never end.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = path +
                " is not a regular file (a pipe, a device or a folder cannot be imported; "
                "give - to read standard input)";
        return nullptr;
    }
    input->fd_ = fd;
    // Set before any failure return, so destroying `input` closes the descriptor.
    input->ownsFd_ = true;
    input->DecideEncoding(true);
    // failed_ comes from a failed read or seek during the encoding sweeps.
    if (input->failed_) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    return input;
}

std::unique_ptr<ImportInput> ImportInput::FromBytes(std::string bytes) {
    std::unique_ptr<ImportInput> input(new ImportInput);
    // fd_ stays -1, so Fill never reads and Rewind only resets at_: the whole text is the buffer.
    input->buffer_.assign(bytes.begin(), bytes.end());
    input->end_ = input->buffer_.size();
    input->DecideEncoding(true);
    return input;
}

ImportInput::~ImportInput() {
    if (ownsFd_) {
        ::close(fd_);
    }
}

bool ImportInput::Fill() {
    // The end of a byte input, or a read that already failed, reads nothing more.
    if (fd_ < 0 || failed_) {
        return false;
    }
    buffer_.resize(kReadSize);
    while (true) {
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            failed_ = true;
            return false;
        }
        at_ = 0;
        end_ = static_cast<std::size_t>(got);
        // A read of zero bytes is the end of the file; end_ is then 0.
        return got > 0;
    }
}

int ImportInput::Byte() {
    // The bytes given back by DecideEncoding come first; there are at most three.
    if (!pending_.empty()) {
        const auto b = static_cast<unsigned char>(pending_.front());
        pending_.erase(0, 1);
        return b;
    }
    if (at_ == end_ && !Fill()) {
        return -1;
    }
    return static_cast<unsigned char>(buffer_[at_++]);
}

void ImportInput::Rewind() {
    // The sweeps of DecideEncoding read lines too; their count and Windows-1252 notes must not
    // carry into the real reading.
    lineNumber_ = 0;
    windows1252Lines_.clear();
    pending_.clear();
    if (fd_ < 0) {
        at_ = 0;
        return;
    }
    at_ = end_ = 0;
    // A failed seek sets failed_, which Open turns into an error.
    if (::lseek(fd_, 0, SEEK_SET) != 0) {
        failed_ = true;
    }
}

bool ImportInput::RawLine(std::string& raw, bool& tooLong) {
    raw.clear();
    tooLong = false;
    const bool wide = encoding_ == Encoding::utf16le || encoding_ == Encoding::utf16be;
    const std::size_t unitSize = wide ? 2 : 1;
    std::size_t length = 0;
    bool any = false;
    if (!wide) {
        // Byte lines: whole stretches up to the line feed at a time, so that a line of hundreds of
        // megabytes is skipped at the speed of the reads.
        while (!pending_.empty() || at_ < end_ || Fill()) {
            // A few given-back bytes are taken one at a time before the stretches of the buffer.
            if (!pending_.empty()) {
                const int b = Byte();
                any = true;
                if (b == '\n') {
                    break;
                }
                if (++length > kLongestImportLine) {
                    tooLong = true;
                } else {
                    raw += static_cast<char>(b);
                }
                continue;
            }
            any = true;
            const char* start = buffer_.data() + at_;
            const auto* feed = static_cast<const char*>(std::memchr(start, '\n', end_ - at_));
            const std::size_t stretch =
                feed != nullptr ? static_cast<std::size_t>(feed - start) : end_ - at_;
            // Only what fits under the limit is kept, but the whole stretch is counted. With 4000
            // bytes kept and a stretch of 200, 96 are appended, length becomes 4200 and tooLong is
            // set.
            const std::size_t room = length < kLongestImportLine ? kLongestImportLine - length : 0;
            raw.append(start, std::min(stretch, room));
            length += stretch;
            tooLong = tooLong || length > kLongestImportLine;
            at_ += stretch;
            if (feed != nullptr) {
                // The line feed is consumed here, so the next line starts after it.
                ++at_;
                break;
            }
        }
        // Nothing was read before the end, so there is no line; a text ending in a line feed has
        // no empty last line.
        if (!any) {
            return false;
        }
        // A cut line's last byte is not its end, so a CR there is kept.
        if (!raw.empty() && raw.back() == '\r' && !tooLong) {
            raw.pop_back();
        }
        ++lineNumber_;
        return true;
    }
    while (true) {
        char unit[2] = {};
        bool complete = true;
        for (std::size_t i = 0; i < unitSize; ++i) {
            const int b = Byte();
            if (b < 0) {
                complete = false;
                break;
            }
            unit[i] = static_cast<char>(b);
        }
        if (!complete) {
            break;
        }
        any = true;
        const bool lineFeed =
            wide ? (encoding_ == Encoding::utf16le ? unit[0] == '\n' && unit[1] == 0
                                                   : unit[0] == 0 && unit[1] == '\n')
                 : unit[0] == '\n';
        if (lineFeed) {
            break;
        }
        length += unitSize;
        // Counted in bytes, so a UTF-16 line holds at most half as many units.
        if (length > kLongestImportLine) {
            tooLong = true;  // the rest of the line is read and dropped
            continue;
        }
        raw.append(unit, unitSize);
    }
    if (!any) {
        return false;
    }
    const bool carriageReturn =
        raw.size() >= unitSize &&
        (wide ? (encoding_ == Encoding::utf16le
                     ? raw[raw.size() - 2] == '\r' && raw[raw.size() - 1] == 0
                     : raw[raw.size() - 2] == 0 && raw[raw.size() - 1] == '\r')
              : raw.back() == '\r');
    if (carriageReturn) {
        raw.resize(raw.size() - unitSize);
    }
    ++lineNumber_;
    return true;
}

void ImportInput::DecideEncoding(bool canReadTwice) {
    std::string head;
    // Up to three bytes, enough for the UTF-8 mark; a shorter text keeps what it has.
    for (int i = 0; i < 3; ++i) {
        const int b = Byte();
        if (b < 0) {
            break;
        }
        head += static_cast<char>(b);
    }
    // A byte-order mark decides, and is no part of the first line.
    if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) {
        encoding_ = head[0] == '\xFF' ? Encoding::utf16le : Encoding::utf16be;
        // The byte after a UTF-16 mark belongs to the first line.
        pending_ = head.substr(2);
        return;
    }
    if (head == "\xEF\xBB\xBF") {
        encoding_ = Encoding::utf8;
        return;
    }
    // Without a mark, the bytes are given back to be read as text.
    pending_ = head;
    if (!canReadTwice) {
        encoding_ = Encoding::byLine;
        return;
    }
    encoding_ = Encoding::utf8;
    // Most texts are plain ASCII throughout: a sweep over the bytes as they are read decides those
    // without cutting them into lines.
    bool ascii = IsAscii(pending_);
    // Each chunk is marked read whole, and the sweep stops at the first one holding a byte above
    // 0x7F.
    while (ascii && (at_ < end_ || Fill())) {
        ascii = IsAscii(std::string_view(buffer_.data() + at_, end_ - at_));
        at_ = end_;
    }
    Rewind();
    if (ascii) {
        return;
    }
    std::string raw;
    bool tooLong = false;
    bool valid = true;
    // Stops at the first line that is neither ASCII nor valid UTF-8.
    while (valid && RawLine(raw, tooLong)) {
        valid = IsAscii(raw) || IsValidUtf8(raw);
    }
    // One stray byte must not garble the UTF-8 texts around it: once the file is not UTF-8
    // throughout, each line is read as what it is.
    encoding_ = valid ? Encoding::utf8 : Encoding::byLine;
    Rewind();
}

std::string ImportInput::ToUtf8(const std::string& raw) {
    switch (encoding_) {
        case Encoding::byLine:
            if (IsValidUtf8(raw)) {
                return raw;
            }
            // lineNumber_ has already been advanced by RawLine, so this records the line being
            // converted.
            windows1252Lines_.push_back(lineNumber_);
            return Windows1252ToUtf8(raw);
        case Encoding::utf16le:
            return Utf16ToUtf8(raw, true);
        case Encoding::utf16be:
            return Utf16ToUtf8(raw, false);
        default:
            // utf8 is the one encoding left here.
            return MarkMalformedUtf8(raw);
    }
}

ImportInput::Result ImportInput::Next(std::string& line, bool& tooLong) {
    if (!RawLine(raw_, tooLong)) {
        // RawLine returns false both at the end and after a read error; failed_ tells the two
        // apart.
        return failed_ ? Result::failed : Result::end;
    }
    const bool wide = encoding_ == Encoding::utf16le || encoding_ == Encoding::utf16be;
    if (!wide && IsAscii(raw_)) {
        // The same text in every byte encoding: handed over as it is, and the caller's old buffer
        // taken back for the next line.
        line.swap(raw_);
    } else {
        line = ToUtf8(raw_);
    }
    return Result::line;
}
