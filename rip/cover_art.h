#pragma once
// A release's front cover for a rip: the image's bytes, taken only when they really are a JPEG or
// a PNG (by their first bytes, whatever a server called them), and where it goes: embedded in each
// file as a front-cover picture, written beside them as cover.jpg (cover.png), both or neither
// (PLAVONA.INI [Rip] CoverArt=both|embed|file|none).
#include <optional>
#include <string>

enum class CoverImageKind { Jpeg, Png };
enum class CoverArtUse { Both, Embed, File, None };

struct CoverArt {
    CoverImageKind kind = CoverImageKind::Jpeg;
    std::string bytes;
    // From the image's own header; 0 where it cannot be read. Readers of the FLAC picture block
    // choose among pictures by their size, and pass over one of 0 by 0.
    unsigned width = 0, height = 0, depth = 0;

    const char* MimeType() const {
        return kind == CoverImageKind::Png ? "image/png" : "image/jpeg";
    }
    const char* FileName() const { return kind == CoverImageKind::Png ? "cover.png" : "cover.jpg"; }
};

// The kind of image `bytes` hold; nothing for anything else (an error page, a truncated reply).
std::optional<CoverImageKind> CoverImageKindOf(const std::string& bytes);
// A cover of `bytes`, when they are an image.
std::optional<CoverArt> CoverArtOf(std::string bytes);

// "both", "embed", "file" or "none", in any case; nothing for anything else.
std::optional<CoverArtUse> ParseCoverArtUse(const std::string& text);
bool EmbedsCover(CoverArtUse use);
bool WritesCoverFile(CoverArtUse use);
