/*
 * Wraps the CdAudio functions as a PlayerDevice over one CdAudioState, which the caller owns and
 * which must outlive the device. Most methods forward to the CdAudio call of the same name,
 * passing the state. TrackEnd instead fills a DiscPosition through the free TrackEnd function.
 * While a device exists, its DeviceMessageBox is the installed message sink, so the layer's
 * failure texts appear as modal OK boxes. The constructor keeps the sink it replaced, and the
 * destructor puts that sink back.
 */
#include "app/cd_audio_player_device.h"

#include <QString>

#include "device/cd_audio.h"
#include "device/cd_audio_info.h"
#include "device/device_messages.h"
#include "platform/message_box.h"

namespace {

class DeviceMessageBox : public DeviceMessages {
  public:
    void Show(const std::string& text, const std::string& caption) override {
        // A null parent gives the box no owning window.
        MessageBox(nullptr, QString::fromStdString(text), QString::fromStdString(caption), MB_OK);
    }
};

class CdAudioPlayerDevice final : public PlayerDevice {
  public:
    explicit CdAudioPlayerDevice(CdAudioState& state)
        : state_(state), previousMessages_(InstallDeviceMessages(&messages_)) {}
    // Restoring the saved sink lets devices nest only if each is destroyed in reverse order of
    // creation; otherwise a sink that no longer exists is put back.
    ~CdAudioPlayerDevice() override { InstallDeviceMessages(previousMessages_); }
    // A copy would share messages_'s address in no way and would restore the previous sink a
    // second time, so copying is deleted.
    CdAudioPlayerDevice(const CdAudioPlayerDevice&) = delete;
    CdAudioPlayerDevice& operator=(const CdAudioPlayerDevice&) = delete;

    void Open() override { CdAudio::Open(state_, 0); }
    void Close() override { CdAudio::Close(state_); }
    void SetTimeFormatMsf() override { CdAudio::SetTimeFormatMsf(state_); }
    bool QueryMediaPresent() override { return CdAudio::QueryMediaPresent(state_); }
    void QueryMode() override { CdAudio::QueryMode(state_); }
    int16_t QueryTrackCount() override { return CdAudio::QueryTrackCount(state_); }
    int16_t QueryCurrentTrack() override { return CdAudio::QueryCurrentTrack(state_); }
    void QueryPosition(DiscPosition& position) override {
        CdAudio::QueryPosition(state_, position);
    }
    void ReadTrackStarts() override { CdAudio::ReadTrackStarts(state_); }
    void ReadTrackLengths() override { CdAudio::ReadTrackLengths(state_); }
    bool TrackOnDisc(int16_t track) override { return CdAudio::TrackOnDisc(state_, track); }
    bool PlayTrack(int16_t track) override { return CdAudio::PlayTrack(state_, track); }
    bool PlayFrom(int16_t minutes, int16_t seconds, int16_t frames) override {
        return CdAudio::PlayFrom(state_, minutes, seconds, frames);
    }
    bool PlayFromIfPlaying(int16_t minutes, int16_t seconds, int16_t frames) override {
        return CdAudio::PlayFromIfPlaying(state_, minutes, seconds, frames);
    }
    bool PlayRange(int16_t minutes1, int16_t seconds1, int16_t frames1, int16_t minutes2,
                   int16_t seconds2, int16_t frames2) override {
        return CdAudio::PlayRange(state_, minutes1, seconds1, frames1, minutes2, seconds2, frames2);
    }
    void Stop() override { CdAudio::Stop(state_); }
    void PauseOrResume() override { CdAudio::PauseOrResume(state_); }
    void OpenDoor() override { CdAudio::OpenDoor(state_); }
    DiscPosition TrackEnd(int16_t track) override {
        DiscPosition end{track, 0, 0, 0};
        ::TrackEnd(state_, track, end.minutes, end.seconds, end.frames);
        return end;
    }
    CdText ReadDiscText() override { return CdAudio::ReadDiscText(state_); }
    std::string QueryDiscIdentity() override { return CdAudio::QueryDiscIdentity(state_); }

  private:
    CdAudioState& state_;
    DeviceMessageBox messages_;
    DeviceMessages* previousMessages_;
};

}  // namespace

std::unique_ptr<PlayerDevice> MakeCdAudioPlayerDevice(CdAudioState& state) {
    return std::make_unique<CdAudioPlayerDevice>(state);
}
