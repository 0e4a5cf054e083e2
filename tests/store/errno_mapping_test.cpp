/*
 * Checks StoreCodeForErrno against a table of errno values, each paired with the kind of file
 * call. The same errno can map by call: ENOENT is kStoreFileNotFound for an open or a removal but
 * kStorePathNotFound for a creation. EINVAL, listed with no code of its own, gives
 * kStoreSystemError.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "store/errno_mapping.h"
#include "store/record_store.h"

TEST(StoreCodeForErrno, MapsSystemErrorsOntoStoreCodes) {
    struct Case {
        int error;
        FileCall call;
        std::int16_t code;
    };
    const Case cases[] = {
        {ENOENT, FileCall::kOpen, kStoreFileNotFound},
        {ENOENT, FileCall::kRemove, kStoreFileNotFound},
        {ENOENT, FileCall::kCreate, kStorePathNotFound},
        {ENOTDIR, FileCall::kCreate, kStorePathNotFound},
        {EMFILE, FileCall::kOpen, kStoreTooManyOpenFiles},
        {ENFILE, FileCall::kCreate, kStoreTooManyOpenFiles},
        {EACCES, FileCall::kOpen, kStoreNoPermission},
        {EPERM, FileCall::kCreate, kStoreNoPermission},
        {EROFS, FileCall::kOpen, kStoreNoPermission},
        {EWOULDBLOCK, FileCall::kOpen, kStoreAccessRefused},
        {EBADF, FileCall::kOther, kStoreInvalidHandle},
        {ENOSPC, FileCall::kOther, kStoreDiskFull},
        {EDQUOT, FileCall::kOther, kStoreDiskFull},
        {EIO, FileCall::kOther, kStoreIoError},
        {ENOMEDIUM, FileCall::kOther, kStoreDriveNotReady},
        {ENODEV, FileCall::kOpen, kStoreDriveNotReady},
        {EINVAL, FileCall::kOther, kStoreSystemError},
    };
    for (const Case& c : cases) {
        // The errno goes into each failure message, so a failing row can be told apart.
        EXPECT_EQ(StoreCodeForErrno(c.error, c.call), c.code) << "errno " << c.error;
    }
}
