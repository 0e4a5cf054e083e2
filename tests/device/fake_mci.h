/*
 * Stands in for the MCI command layer in tests. Each FakeMci passes a lambda to a
 * ScopedMciCommandHandler, so the commands that handler receives go to Answer. Answer records them
 * as MciRequest entries and returns whatever the test scripted with Script or ScriptStatus. Script
 * the answers before the code under test sends its commands, because Answer reads the tables at
 * the moment a command arrives. RecordedBoxes installs itself as the DeviceMessages sink for its
 * lifetime, collects every Show call in `boxes`, and reinstalls the previous sink when it is
 * destroyed.
 */
#pragma once
// A scripted MCI driver for the CdAudio tests: answers each request from a table the test fills,
// records every request, and records the boxes the layer shows.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "device/device_messages.h"
#include "device/mci.h"

// Only the fields for the command Answer decodes are filled: openType and callback for open, item
// and track for status, from and to for play, timeFormat for set. The rest stay 0.
struct MciRequest {
    MCIDEVICEID deviceId = 0;
    uint32_t command = 0, flags = 0, item = 0, track = 0, from = 0, to = 0, timeFormat = 0,
             openType = 0;
    uintptr_t callback = 0;
};

struct MciAnswer {
    MCIERROR result = 0;
    uint32_t value = 0;  // returnValue of a status request, device id of an open
};

class FakeMci {
  public:
    // The lambda captures this, so every command the handler passes on is answered from this
    // object's tables.
    FakeMci()
        : handler_([this](MCIDEVICEID id, uint32_t command, uint32_t flags, void* params) {
              return Answer(id, command, flags, params);
          }) {}

    // The answer to a command; for MCI_STATUS, to one item (and track, 0 = any).
    void Script(uint32_t command, MciAnswer answer) { commands_[command] = answer; }
    // Track 0 serves as the fallback for any track that has no entry of its own.
    void ScriptStatus(uint32_t item, MciAnswer answer, uint32_t track = 0) {
        status_[{item, track}] = answer;
    }

    const std::vector<MciRequest>& requests() const { return requests_; }
    std::vector<MciRequest> RequestsOf(uint32_t command) const {
        std::vector<MciRequest> found;
        for (const MciRequest& r : requests_) {
            if (r.command == command) {
                found.push_back(r);
            }
        }
        return found;
    }

  private:
    MCIERROR Answer(MCIDEVICEID id, uint32_t command, uint32_t flags, void* params) {
        MciRequest request;
        request.deviceId = id;
        request.command = command;
        request.flags = flags;
        // count is checked before operator[] so that unscripted commands add no entry. They answer
        // result 0 and value 0.
        MciAnswer answer = commands_.count(command) != 0 ? commands_[command] : MciAnswer{};
        switch (command) {
            case MCI_OPEN: {
                auto* p = static_cast<MCI_OPEN_PARMS*>(params);
                request.openType = p->deviceType;
                request.callback = p->callback;
                p->deviceId = static_cast<MCIDEVICEID>(answer.value);
                break;
            }
            case MCI_STATUS: {
                auto* p = static_cast<MCI_STATUS_PARMS*>(params);
                request.item = p->item;
                request.track = p->track;
                // A status answer replaces the command answer, so Script(MCI_STATUS, ...) has no
                // effect. With entries for (item, 0) = A and (item, 3) = B, track 3 gets B and
                // track 5 gets A. Unscripted status returns 0/0.
                auto exact = status_.find({p->item, p->track});
                auto any = status_.find({p->item, 0});
                answer = exact != status_.end() ? exact->second
                         : any != status_.end() ? any->second
                                                : MciAnswer{};
                p->returnValue = answer.value;
                break;
            }
            case MCI_PLAY: {
                auto* p = static_cast<MCI_PLAY_PARMS*>(params);
                request.from = p->from;
                request.to = p->to;
                break;
            }
            case MCI_SET: {
                auto* p = static_cast<MCI_SET_PARMS*>(params);
                request.timeFormat = p->timeFormat;
                break;
            }
            default:
                break;
        }
        // Requests are recorded in arrival order, whatever result they are given.
        requests_.push_back(request);
        return answer.result;
    }

    std::map<uint32_t, MciAnswer> commands_;
    std::map<std::pair<uint32_t, uint32_t>, MciAnswer> status_;
    std::vector<MciRequest> requests_;
    // Declared last, so it is built after the tables and destroyed before them.
    ScopedMciCommandHandler handler_;
};

struct ShownBox {
    std::string text, caption;
};

class RecordedBoxes : public DeviceMessages {
  public:
    // InstallDeviceMessages returns the sink it replaces. The destructor puts that sink back, so
    // nested instances must end in reverse order.
    RecordedBoxes() : previous_(InstallDeviceMessages(this)) {}
    ~RecordedBoxes() override { InstallDeviceMessages(previous_); }
    void Show(const std::string& text, const std::string& caption) override {
        boxes.push_back({text, caption});
    }
    std::vector<ShownBox> boxes;

  private:
    DeviceMessages* previous_;
};
