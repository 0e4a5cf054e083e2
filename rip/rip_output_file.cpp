/*
 * Writes rip output to a POSIX file descriptor behind the RipOutputFile interface, turning each
 * errno into words for the person. CreatePosixOutputFile opens a new file and hands its descriptor
 * to PosixOutputFile, which writes at its own position with pwrite, so Seek only moves that
 * position. A failed call keeps its words for Error(); Finish flushes with fsync and then closes.
 */
#include "rip/rip_output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/unique_fd.h"

namespace {

class PosixOutputFile : public RipOutputFile {
  public:
    explicit PosixOutputFile(UniqueFd fd) : fd_(std::move(fd)) {}

    bool Write(const uint8_t* bytes, size_t count) override {
        while (count > 0) {
            // pwrite writes at at_ without using the descriptor's offset; a short write, say 1000
            // of 4096 bytes, advances bytes and at_ by 1000 and loops for the other 3096.
            const ssize_t wrote = ::pwrite(fd_.get(), bytes, count, static_cast<off_t>(at_));
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            // A write of zero bytes with no error is taken as a full disk, so the loop cannot spin
            // on it.
            if (wrote <= 0) {
                return Fail(wrote < 0 ? errno : ENOSPC);
            }
            bytes += wrote;
            count -= static_cast<size_t>(wrote);
            at_ += static_cast<uint64_t>(wrote);
        }
        return true;
    }
    bool Seek(uint64_t offset) override {
        at_ = offset;
        return true;
    }
    uint64_t Tell() const override { return at_; }
    bool Finish() override {
        if (::fsync(fd_.get()) != 0) {
            return Fail(errno);
        }
        // An empty UniqueFd replaces the open one, closing the file, and only after fsync
        // succeeded.
        fd_ = UniqueFd();
        return true;
    }
    const std::string& Error() const override { return error_; }

  private:
    bool Fail(int code) {
        error_ = FileErrorText(code);
        return false;
    }

    UniqueFd fd_;
    uint64_t at_ = 0;
    std::string error_;
};

}  // namespace

std::string FileErrorText(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EACCES:
        case EPERM:
            return "the folder may not be written to";
        case EROFS:
            return "the disk is read-only";
        case EIO:
            return "the disk reported an input/output error";
        default:
            return std::strerror(error);
    }
}

std::unique_ptr<RipOutputFile> CreatePosixOutputFile(const std::filesystem::path& path,
                                                     std::string& error) {
    // O_EXCL makes open fail when the path already exists, so an earlier file is never
    // overwritten.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!fd.valid()) {
        error = FileErrorText(errno);
        return nullptr;
    }
    return std::make_unique<PosixOutputFile>(std::move(fd));
}
