#pragma once
// The Media Control Interface as the player uses it: one device type (cdaudio), the command
// messages, flags, status items, modes and error numbers of MMSYSTEM with their Windows values,
// and the parameter blocks those commands read and fill.
#include <cstddef>
#include <cstdint>
#include <functional>

using MCIDEVICEID = uint16_t;
using MCIERROR = uint32_t;

// MCI_CLOSE sent to this id closes every open device.
constexpr MCIDEVICEID MCI_ALL_DEVICE_ID = 0xFFFF;

// Command messages.
constexpr uint32_t MCI_OPEN = 0x0803;
constexpr uint32_t MCI_CLOSE = 0x0804;
constexpr uint32_t MCI_PLAY = 0x0806;
constexpr uint32_t MCI_STOP = 0x0808;
constexpr uint32_t MCI_PAUSE = 0x0809;
constexpr uint32_t MCI_INFO = 0x080A;
constexpr uint32_t MCI_SET = 0x080D;
constexpr uint32_t MCI_STATUS = 0x0814;

// Flags common to all commands.
constexpr uint32_t MCI_NOTIFY = 0x1;
constexpr uint32_t MCI_WAIT = 0x2;
constexpr uint32_t MCI_FROM = 0x4;
constexpr uint32_t MCI_TO = 0x8;
constexpr uint32_t MCI_TRACK = 0x10;

// Flags of particular commands.
constexpr uint32_t MCI_STATUS_ITEM = 0x100;
constexpr uint32_t MCI_SET_DOOR_OPEN = 0x100;
constexpr uint32_t MCI_SET_DOOR_CLOSED = 0x200;
constexpr uint32_t MCI_SET_TIME_FORMAT = 0x400;
constexpr uint32_t MCI_OPEN_TYPE_ID = 0x1000;
constexpr uint32_t MCI_OPEN_TYPE = 0x2000;
constexpr uint32_t MCI_INFO_MEDIA_IDENTITY = 0x800;  // here the disc's MusicBrainz id
// The disc's CD-Text (a sheet's TITLE and PERFORMER on the virtual drive): of the disc, or with
// MCI_TRACK of one track. Our own items, above the MMSYSTEM ones; empty when the disc has none.
constexpr uint32_t MCI_INFO_CDTEXT_TITLE = 0x10000;
constexpr uint32_t MCI_INFO_CDTEXT_PERFORMER = 0x20000;

// Status items.
constexpr uint32_t MCI_STATUS_LENGTH = 1;
constexpr uint32_t MCI_STATUS_POSITION = 2;
constexpr uint32_t MCI_STATUS_NUMBER_OF_TRACKS = 3;
constexpr uint32_t MCI_STATUS_MODE = 4;
constexpr uint32_t MCI_STATUS_MEDIA_PRESENT = 5;
constexpr uint32_t MCI_STATUS_TIME_FORMAT = 6;
constexpr uint32_t MCI_STATUS_READY = 7;
constexpr uint32_t MCI_STATUS_CURRENT_TRACK = 8;

// Time formats.
constexpr uint32_t MCI_FORMAT_MILLISECONDS = 0;
constexpr uint32_t MCI_FORMAT_MSF = 2;
constexpr uint32_t MCI_FORMAT_TMSF = 10;

constexpr uint32_t MCI_DEVTYPE_CD_AUDIO = 516;

// Modes.
constexpr uint32_t MCI_MODE_NOT_READY = 524;
constexpr uint32_t MCI_MODE_STOP = 525;
constexpr uint32_t MCI_MODE_PLAY = 526;
constexpr uint32_t MCI_MODE_RECORD = 527;
constexpr uint32_t MCI_MODE_SEEK = 528;
constexpr uint32_t MCI_MODE_PAUSE = 529;
constexpr uint32_t MCI_MODE_OPEN = 530;

// Errors.
constexpr MCIERROR MCIERR_BASE = 256;
constexpr MCIERROR MCIERR_INVALID_DEVICE_ID = MCIERR_BASE + 1;
constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = MCIERR_BASE + 5;
constexpr MCIERROR MCIERR_HARDWARE = MCIERR_BASE + 6;
constexpr MCIERROR MCIERR_INVALID_DEVICE_NAME = MCIERR_BASE + 7;
constexpr MCIERROR MCIERR_OUT_OF_MEMORY = MCIERR_BASE + 8;
constexpr MCIERROR MCIERR_DEVICE_OPEN = MCIERR_BASE + 9;
constexpr MCIERROR MCIERR_CANNOT_LOAD_DRIVER = MCIERR_BASE + 10;
constexpr MCIERROR MCIERR_DRIVER_INTERNAL = MCIERR_BASE + 16;
constexpr MCIERROR MCIERR_MISSING_PARAMETER = MCIERR_BASE + 17;
constexpr MCIERROR MCIERR_UNSUPPORTED_FUNCTION = MCIERR_BASE + 18;
constexpr MCIERROR MCIERR_DEVICE_NOT_READY = MCIERR_BASE + 20;
constexpr MCIERROR MCIERR_INTERNAL = MCIERR_BASE + 21;
constexpr MCIERROR MCIERR_DRIVER = MCIERR_BASE + 22;
constexpr MCIERROR MCIERR_OUTOFRANGE = MCIERR_BASE + 26;
constexpr MCIERROR MCIERR_FLAGS_NOT_COMPATIBLE = MCIERR_BASE + 28;
constexpr MCIERROR MCIERR_DEVICE_TYPE_REQUIRED = MCIERR_BASE + 31;
constexpr MCIERROR MCIERR_BAD_TIME_FORMAT = MCIERR_BASE + 37;
constexpr MCIERROR MCIERR_NULL_PARAMETER_BLOCK = MCIERR_BASE + 41;
constexpr MCIERROR MCIERR_DEVICE_NOT_INSTALLED = MCIERR_BASE + 50;

// Parameter blocks. `callback` carries the window that would be notified; the player never asks.
struct MCI_GENERIC_PARMS {
    uintptr_t callback = 0;
};

struct MCI_OPEN_PARMS {
    uintptr_t callback = 0;
    MCIDEVICEID deviceId = 0;           // filled by MCI_OPEN
    uint32_t deviceType = 0;            // with MCI_OPEN_TYPE_ID: MCI_DEVTYPE_CD_AUDIO
    const char* elementName = nullptr;  // unused by cdaudio
    const char* alias = nullptr;
};

struct MCI_STATUS_PARMS {
    uintptr_t callback = 0;
    uint32_t returnValue = 0;
    uint32_t item = 0;
    uint32_t track = 0;  // with MCI_TRACK
};

struct MCI_PLAY_PARMS {
    uintptr_t callback = 0;
    uint32_t from = 0;
    uint32_t to = 0;
};

// MCI_INFO fills `returnBuffer` with a terminated UTF-8 text, cut to `returnSize` - 1 bytes at a
// character's edge.
struct MCI_INFO_PARMS {
    uintptr_t callback = 0;
    char* returnBuffer = nullptr;
    uint32_t returnSize = 0;
    uint32_t track = 0;  // with MCI_TRACK
};

struct MCI_SET_PARMS {
    uintptr_t callback = 0;
    uint32_t timeFormat = 0;
    uint32_t audio = 0;
};

// Sends a command to an open device (or MCI_OPEN with device id 0). 0 on success, else an
// MCIERR_* number.
MCIERROR mciSendCommand(MCIDEVICEID deviceId, uint32_t command, uint32_t flags, void* params);

// Copies the text of an error into `buffer` (terminated, cut to `size`). False when the error has
// no text, and then the buffer holds an empty string.
bool mciGetErrorString(MCIERROR error, char* buffer, size_t size);

// The text of an error, or null when there is none.
const char* MciErrorText(MCIERROR error);

// Replaces mciSendCommand for the life of the object; tests use it to play a driver that fails or
// answers as they script it.
class ScopedMciCommandHandler {
  public:
    using Handler = std::function<MCIERROR(MCIDEVICEID, uint32_t, uint32_t, void*)>;
    explicit ScopedMciCommandHandler(Handler handler);
    ~ScopedMciCommandHandler();
    ScopedMciCommandHandler(const ScopedMciCommandHandler&) = delete;
    ScopedMciCommandHandler& operator=(const ScopedMciCommandHandler&) = delete;

  private:
    Handler previous_;
};
