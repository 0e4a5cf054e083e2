#pragma once
// The pictures of the player, drawn from code so that they can be read and changed as code. Each
// function appends its pictures under the resource folder they belong to ("bitmaps", "icons",
// "cursors"); the generator writes every one as NAME.png and lists it in the resource file.
#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

struct Artwork {
    QString folder;
    QString name;
    QImage image;
};
using ArtworkList = std::vector<Artwork>;

// A transparent (or opaque black) canvas of the given size with antialiasing ready to use.
QImage BlankImage(int width, int height, bool transparent);

void AddPanelTexture(ArtworkList& out);    // XBRUSH
void AddDisplayDigits(ArtworkList& out);   // TRK0..9, TRKCOLON, INF0..9, INFCOLON
void AddStatusLamps(ArtworkList& out);     // LIGHTBOX, PLAYG/R, STOPG/R, PAUSEG/R
void AddTransportFaces(ArtworkList& out);  // PLAY_ON .. EJECTOFF
void AddBadges(ArtworkList& out);          // BRAND, DISKBACK, BRND1..3, 1CDPLAYER
void AddDiscIcons(ArtworkList& out);       // FLATDISK, DISK0..3
void AddSplash(ArtworkList& out);          // SPLASH
void AddCursors(ArtworkList& out);         // FINGER, FINGERPR, NO

// The window icon at `size` pixels square; the desktop's icon theme takes it in several sizes.
QImage WindowIcon(int size);
// The sizes of the icon theme's folders (hicolor/NxN/apps) the generator writes it in.
constexpr int kThemeIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
