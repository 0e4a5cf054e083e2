// The words for the MCI error numbers. Like the system's table, it has no entry for some numbers;
// the player then says "No Message was found." itself.
#include <algorithm>
#include <cstring>

#include "device/mci.h"

namespace {

// Pairs one error number with its message.
struct ErrorText {
    MCIERROR error;
    const char* text;
};

// Each number appears at most once. MciErrorText searches the table in order, so the order of
// entries does not change any result, and a number that is absent gets no text.
constexpr ErrorText kErrorTexts[] = {
    {MCIERR_INVALID_DEVICE_ID,
     "Invalid MCI device ID. Use the ID returned when opening the MCI device."},
    {MCIERR_UNRECOGNIZED_COMMAND, "The driver cannot recognize the specified command."},
    {MCIERR_HARDWARE,
     "The specified device is not ready or the disc holds no audio at that position."},
    {MCIERR_INVALID_DEVICE_NAME, "The specified device is not open or is not recognized by MCI."},
    {MCIERR_OUT_OF_MEMORY, "Not enough memory available for this task."},
    {MCIERR_DEVICE_OPEN,
     "The device name is already being used as an alias by this application. Use a unique alias."},
    {MCIERR_CANNOT_LOAD_DRIVER,
     "The specified device driver will not load. Check the [MCI] CDAudio entry of SYSTEM.INI."},
    {MCIERR_MISSING_PARAMETER, "The specified command requires a parameter. Please supply one."},
    {MCIERR_UNSUPPORTED_FUNCTION, "The MCI device you are using does not support this command."},
    {MCIERR_DEVICE_NOT_READY,
     "The device is not ready. Make sure a disc is in the drive and try again."},
    {MCIERR_INTERNAL, "A problem occurred in initializing MCI. Try restarting Plavona."},
    {MCIERR_OUTOFRANGE, "The specified parameter value is out of range for the specified command."},
    {MCIERR_FLAGS_NOT_COMPATIBLE, "The specified parameters cannot be used together."},
    {MCIERR_DEVICE_TYPE_REQUIRED, "The specified device cannot be found. Check the device name."},
    {MCIERR_BAD_TIME_FORMAT, "The specified time format is invalid."},
    {MCIERR_NULL_PARAMETER_BLOCK, "A null parameter block was passed to MCI."},
    {MCIERR_DEVICE_NOT_INSTALLED,
     "The specified device is not installed on the system. Run the set-up to install it."},
    // MCIERR_DRIVER_INTERNAL and MCIERR_DRIVER have no words: the driver's own problem, which it
    // did not describe.
};

}  // namespace

// Returns a pointer into the static table, valid for the life of the program, or null for any
// number the table lacks, 0 included.
const char* MciErrorText(MCIERROR error) {
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.error == error) {
            return entry.text;
        }
    }
    return nullptr;
}

bool mciGetErrorString(MCIERROR error, char* buffer, size_t size) {
    // Nothing is written when there is no room even for the terminator.
    if (buffer == nullptr || size == 0) {
        return false;
    }
    // The buffer is emptied first, so a false result for an unknown number still leaves an empty
    // string behind.
    buffer[0] = '\0';
    const char* text = MciErrorText(error);
    if (text == nullptr) {
        return false;
    }
    // The text is cut to size - 1 bytes: with size 10, nine bytes are copied and then the
    // terminator.
    const size_t length = std::min(std::strlen(text), size - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return true;
}
