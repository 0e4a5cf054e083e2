#include "library_ui/disk_title_transfer.h"

#include <algorithm>
#include <cstring>

namespace {

using Field = std::array<char, DiskTitleTransfer::kFieldBytes>;

void Fill(Field& field, const std::string& text) {
    field.fill('\0');
    std::memcpy(field.data(), text.data(), std::min(text.size(), field.size() - 1));
}

std::string Read(const Field& field) {
    return std::string(field.data(), ::strnlen(field.data(), field.size() - 1));
}

}  // namespace

void DiskTitleTransfer::SetArtist(const std::string& text) {
    Fill(artist, text);
}

void DiskTitleTransfer::SetTitle(const std::string& text) {
    Fill(title, text);
}

std::string DiskTitleTransfer::Artist() const {
    return Read(artist);
}

std::string DiskTitleTransfer::Title() const {
    return Read(title);
}
