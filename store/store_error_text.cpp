/*
 * Turns a store error code into fixed English text for messages and the command-line tool. Code 0
 * is success and gets its own text, each named code has one sentence, and any other value falls to
 * a generic default, so every input yields some text.
 */
#include "store/store_error_text.h"

#include "store/record_store.h"

// Returns a new string on each call; negative codes and codes with no case reach the default.
std::string StoreErrorText(std::int16_t code) {
    switch (code) {
        // Success is the literal 0, not a named constant.
        case 0:
            return "no error";
        case kStorePathNotFound:
            return "the folder of the file does not exist";
        case kStoreTooManyOpenFiles:
            return "too many open files";
        case kStoreFileNotFound:
            return "the file does not exist";
        case kStoreInvalidHandle:
            return "invalid file handle";
        case kStoreNoPermission:
            // One text covers a read-only file as well as a folder or file system that cannot be
            // written.
            return "permission denied: the file is read-only, or its folder or file system cannot "
                   "be written";
        case kStoreAccessRefused:
            return "the store is in use by another program";
        case kStoreTooFewBuffers:
            return "not enough memory for the page cache";
        // One code stands for two conditions, and the text names both.
        case kStoreNotClosedProperly:
            return "the index file cannot be opened, or the store was not closed properly";
        case kStoreRecordTooShort:
            return "record length below 21 bytes";
        case kStoreNoMemoryForIndexes:
            return "not enough memory for the index descriptors";
        case kStoreBadIndexCount:
            return "number of indexes outside 0..100";
        case kStoreBadKeyLength:
            return "a key length outside 1..128";
        case kStoreTooManyIndexes:
            return "the data file names more than 100 indexes";
        case kStoreReadPastEnd:
            return "read past the end of a file (the file is too short)";
        case kStoreDiskFull:
            return "disk full";
        case kStoreNotOpen:
            return "the store is not open";
        case kStoreNoMemoryForCreate:
            return "not enough memory to create the store";
        case kStoreNoMemoryForOpen:
            return "not enough memory to open the store";
        case kStoreDriveNotReady:
            return "the drive is not ready";
        case kStoreKeyLengthOutOfRange:
            return "a header value is out of range";
        case kStoreBadPageSize:
            return "an index's page size is invalid";
        case kStoreKeyTooLong:
            return "key longer than the index allows";
        case kStoreWriteRecordZero:
            return "record number 0 cannot be written";
        case kStoreRemoveRecordZero:
            return "record number 0 cannot be removed";
        case kStoreSystemError:
            return "system error";
        case kStoreIoError:
            return "input/output error: the disk could not read or write the file";
        case kStoreCloseFailed:
            return "a file could not be closed";
        case kStoreBadIndexNumber:
            return "no such index";
        case kStoreFreeListDamaged:
            return "a free list or an index page is damaged";
        // The text tells the user what becomes of the journal, so a user acting on this message
        // relies on it.
        case kStoreJournalDamaged:
            return "the journal (.DIA) is not whole or not this library's: it is kept aside as "
                   ".DIA.BAD and the library opens again after repair";
        case kStoreDamaged:
            return "the files are damaged: a header does not fit the file or the layout";
        case kStoreKeyNotFound:
            return "key not found";
        case kStoreEntryNotFound:
            return "entry not found";
        case kStoreEntryExists:
            return "entry exists already";
        case kStoreEndOfIndex:
            return "end of the index";
        case kStoreInvalidStore:
            return "not a valid store reference";
        case kStoreAlreadyStarted:
            return "the store is already started";
        case kStoreNotStarted:
            return "the store is not started";
        // Also reached by codes that only callers outside the store produce.
        default:
            return "unknown store error";
    }
}
