/*
 * Maps the errno of a failed file call to a store code, grouping related system errors; any errno
 * not listed becomes kStoreSystemError.
 */
#include "store/errno_mapping.h"

#include <cerrno>

#include "store/record_store.h"

std::int16_t StoreCodeForErrno(int error, FileCall call) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            // Only a create reports a missing path component as path-not-found; open, remove and
            // other calls report the same errno as file-not-found.
            return call == FileCall::kCreate ? kStorePathNotFound : kStoreFileNotFound;
        case EMFILE:
        case ENFILE:
            return kStoreTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
            return kStoreNoPermission;
        case EWOULDBLOCK:  // the advisory lock of another opener
        case ETXTBSY:
            return kStoreAccessRefused;
        case EBADF:
            return kStoreInvalidHandle;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return kStoreDiskFull;
        case EIO:
            return kStoreIoError;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            return kStoreDriveNotReady;
        default:
            return kStoreSystemError;
    }
}
