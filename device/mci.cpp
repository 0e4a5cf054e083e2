#include "device/mci.h"

#include <memory>

#include "device/cd_audio_driver.h"

namespace {

// One cdaudio device, as a machine has one drive; a second open while it is open is refused
// with MCIERR_DEVICE_OPEN, as for a device another program holds.
struct OpenDevice {
    std::unique_ptr<CdAudioDevice> device;
    MCIDEVICEID id = 0;
    MCIDEVICEID lastId = 0;
};

OpenDevice& TheDevice() {
    static OpenDevice open;
    return open;
}

ScopedMciCommandHandler::Handler& CommandHandler() {
    static ScopedMciCommandHandler::Handler handler;
    return handler;
}

MCIERROR Open(uint32_t flags, MCI_OPEN_PARMS* params) {
    if (params == nullptr) {
        return MCIERR_NULL_PARAMETER_BLOCK;
    }
    if ((flags & MCI_OPEN_TYPE) == 0) {
        return MCIERR_DEVICE_TYPE_REQUIRED;
    }
    if ((flags & MCI_OPEN_TYPE_ID) == 0 || params->deviceType != MCI_DEVTYPE_CD_AUDIO) {
        return MCIERR_INVALID_DEVICE_NAME;
    }
    OpenDevice& open = TheDevice();
    if (open.device) {
        return MCIERR_DEVICE_OPEN;
    }
    MCIERROR error = 0;
    open.device = MakeCdAudioDevice(error);
    if (!open.device) {
        return error != 0 ? error : MCIERR_CANNOT_LOAD_DRIVER;
    }
    // Never 0, which means "no device"; a new id for each open so a stale id is noticed.
    open.lastId = static_cast<MCIDEVICEID>(open.lastId % 0xFFFF + 1);
    open.id = open.lastId;
    params->deviceId = open.id;
    return 0;
}

}  // namespace

MCIERROR mciSendCommand(MCIDEVICEID deviceId, uint32_t command, uint32_t flags, void* params) {
    if (CommandHandler()) {
        return CommandHandler()(deviceId, command, flags, params);
    }
    if (command == MCI_OPEN) {
        return Open(flags, static_cast<MCI_OPEN_PARMS*>(params));
    }
    OpenDevice& open = TheDevice();
    if (command == MCI_CLOSE && deviceId == MCI_ALL_DEVICE_ID) {
        open.device.reset();
        open.id = 0;
        return 0;
    }
    if (!open.device || deviceId != open.id) {
        return MCIERR_INVALID_DEVICE_ID;
    }
    if (command == MCI_CLOSE) {
        open.device.reset();
        open.id = 0;
        return 0;
    }
    return open.device->Command(command, flags, params);
}

ScopedMciCommandHandler::ScopedMciCommandHandler(Handler handler)
    : previous_(std::move(CommandHandler())) {
    CommandHandler() = std::move(handler);
}

ScopedMciCommandHandler::~ScopedMciCommandHandler() {
    CommandHandler() = std::move(previous_);
}
