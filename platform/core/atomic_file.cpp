/*
 * ReadWholeFile reads a file's bytes and tells a missing file apart from a failed read.
 * ReplaceFileAtomicallyWith creates a temporary file with mkostemp and gives it the old file's
 * mode. It gathers the pieces into 1 MiB writes, fsyncs and closes the file, renames it over the
 * target, then syncs the folder. ReplaceFileAtomically is the single-piece case.
 */
#include "platform/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Owns a file descriptor; closes it unless released.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // fd_ is set to -1 before the close, so the destructor never closes the descriptor a second
    // time, even when this close fails.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A short write removes what was written and loops to write the rest; an interrupted write
        // is simply retried.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());  // best effort: the rename itself has already happened
    }
}

}  // namespace

FileContents ReadWholeFile(const std::filesystem::path& path) {
    std::error_code error;
    // An error while checking counts as Failed, not Missing.
    if (!std::filesystem::exists(path, error)) {
        return {error ? FileReadStatus::Failed : FileReadStatus::Missing, {}};
    }
    if (std::filesystem::is_directory(path, error)) {
        return {FileReadStatus::Failed, {}};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {FileReadStatus::Failed, {}};
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // bad() rather than fail(): reading up to the end sets failbit as well, and only bad() means a
    // read error.
    if (in.bad()) {
        return {FileReadStatus::Failed, {}};
    }
    return {FileReadStatus::Read, std::move(bytes)};
}

bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    return ReplaceFileAtomicallyWith(
        path, [bytes](const FilePieceWriter& write) { return write(bytes); });
}

bool ReplaceFileAtomicallyWith(const std::filesystem::path& path,
                               const std::function<bool(const FilePieceWriter& write)>& produce) {
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // The temporary file is hidden and sits in the target's own folder, so the rename stays on one
    // filesystem; mkostemp fills in the six X's.
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    FileDescriptor temp(::mkostemp(name.data(), O_CLOEXEC));
    if (temp.get() < 0) {
        return false;
    }
    const std::filesystem::path tempPath(name.data());

    // A new file gets 0644; fchmod sets it exactly, without the umask.
    mode_t mode = 0644;
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    }
    // Pieces are gathered to this size before each write, so that many small ones cost few calls.
    constexpr std::size_t kWriteSize = std::size_t{1} << 20;
    std::string pending;
    bool writesFailed = false;
    const FilePieceWriter write = [&](std::string_view piece) {
        if (writesFailed) {
            return false;
        }
        // For example, 900 KiB pending plus a 200 KiB piece reaches 1 MiB, so both are written and
        // pending is emptied.
        if (pending.size() + piece.size() < kWriteSize) {
            pending.append(piece);
            return true;
        }
        // After one failed write, every later call returns false at once.
        writesFailed = !WriteAll(temp.get(), pending) || !WriteAll(temp.get(), piece);
        pending.clear();
        return !writesFailed;
    };
    // The last pending bytes are flushed after produce returns, and fsync runs before the rename
    // so the new name never points at contents that have not reached the disk.
    const bool written = ::fchmod(temp.get(), mode) == 0 && produce(write) && !writesFailed &&
                         WriteAll(temp.get(), pending) && ::fsync(temp.get()) == 0;
    const bool closed = temp.Close();
    // On any failure the temporary file is removed and the target is left as it was.
    if (!written || !closed || ::rename(tempPath.c_str(), path.c_str()) != 0) {
        ::unlink(tempPath.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}
