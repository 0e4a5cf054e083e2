// Every picture the player names is embedded, at the size the panel copies, and the pictures
// that stand for different things really differ.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <vector>

#include "resources/cursor_hot_spots.h"
#include "resources/plavona_resources.h"

namespace {

// The resources are made available before each read so the `:/` paths resolve. Converting to
// ARGB32 makes pixel, alpha and equality checks independent of how each PNG is stored. A missing
// resource stays a null image.
QImage Load(const QString& path) {
    EnsurePlavonaResources();
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// A resource path with the width and height the picture must have.
struct Named {
    QString path;
    QSize size;
};

// Builds the list of 57 pictures: 1 brush, 12 buttons, 22 digit pictures, 7 lamps, 3 panel
// pictures, 9 icons and 3 cursors.
std::vector<Named> EveryPicture() {
    std::vector<Named> all;
    const auto add = [&](const QString& folder, const QString& name, int w, int h) {
        all.push_back({":/" + folder + "/" + name + ".png", QSize(w, h)});
    };
    add("bitmaps", "XBRUSH", 8, 8);
    for (const char* name : {"PLAY_ON", "PLAY_OFF", "STOP_ON", "STOP_OFF", "PAWS_ON", "PAWS_OFF",
                             "SKIPLON", "SKIPLOFF", "SKIPRON", "SKIPROFF", "EJECTON", "EJECTOFF"}) {
        add("bitmaps", name, 64, 64);
    }
    // Eleven passes, with 10 standing for the colon: TRK0 to TRK9 and TRKCOLON, and the same for
    // INF.
    for (int d = 0; d <= 10; ++d) {
        const QString suffix = d == 10 ? "COLON" : QString::number(d);
        add("bitmaps", "TRK" + suffix, 16, 20);
        add("bitmaps", "INF" + suffix, 12, 16);
    }
    for (const char* name : {"LIGHTBOX", "PLAYG", "PLAYR", "STOPG", "STOPR", "PAUSEG", "PAUSER"}) {
        add("bitmaps", name, 100, 58);
    }
    add("bitmaps", "BRAND", 79, 36);
    add("bitmaps", "DISKBACK", 79, 36);
    add("bitmaps", "SPLASH", 236, 186);
    for (const char* name :
         {"FLATDISK", "DISK0", "DISK1", "DISK2", "DISK3", "BRND1", "BRND2", "BRND3", "1CDPLAYER"}) {
        add("icons", name, 32, 32);
    }
    for (const char* name : {"FINGER", "FINGERPR", "NO"}) {
        add("cursors", name, 32, 32);
    }
    return all;
}

// Compares each pair once, since `j` starts past `i`. Eleven digit pictures give 55 comparisons.
// Only the `part` rectangle of each image is compared, and both images are reloaded for every
// pair.
void ExpectAllDifferent(const std::vector<QString>& paths, QRect part) {
    for (size_t i = 0; i < paths.size(); ++i) {
        for (size_t j = i + 1; j < paths.size(); ++j) {
            EXPECT_NE(Load(paths[i]).copy(part), Load(paths[j]).copy(part))
                << qPrintable(paths[i]) << " looks like " << qPrintable(paths[j]);
        }
    }
}

}  // namespace

TEST(ResourcePictures, EveryNamedPictureIsEmbeddedAtItsSize) {
    for (const Named& n : EveryPicture()) {
        const QImage image = Load(n.path);
        // ASSERT stops at the first missing picture instead of adding a size failure for a null
        // image.
        ASSERT_FALSE(image.isNull()) << qPrintable(n.path);
        EXPECT_EQ(image.size(), n.size) << qPrintable(n.path);
    }
}

TEST(ResourcePictures, DigitsAreTenDifferentPicturesAndAColon) {
    for (const char* prefix : {"TRK", "INF"}) {
        std::vector<QString> paths;
        for (int d = 0; d <= 9; ++d) {
            paths.push_back(QString(":/bitmaps/%1%2.png").arg(prefix).arg(d));
        }
        paths.push_back(QString(":/bitmaps/%1COLON.png").arg(prefix));
        // The rectangle is the whole "0" picture: 16 by 20 for TRK and 12 by 16 for INF.
        ExpectAllDifferent(paths, Load(paths[0]).rect());
    }
}

TEST(ResourcePictures, DigitsAreOpaqueSoTheyCoverWhatWasThere) {
    for (const char* name : {"TRK8", "TRKCOLON", "INF0", "INFCOLON"}) {
        const QImage digit = Load(QString(":/bitmaps/%1.png").arg(name));
        for (int y = 0; y < digit.height(); ++y) {
            for (int x = 0; x < digit.width(); ++x) {
                // ASSERT ends the test at the first see-through pixel instead of reporting every
                // pixel of the picture.
                ASSERT_EQ(qAlpha(digit.pixel(x, y)), 255) << name << " " << x << "," << y;
            }
        }
    }
}

TEST(ResourcePictures, LampPicturesDifferInTheirVisiblePart) {
    // Only the left 60 columns show in the panel.
    ExpectAllDifferent({":/bitmaps/LIGHTBOX.png", ":/bitmaps/PLAYG.png", ":/bitmaps/PLAYR.png",
                        ":/bitmaps/STOPG.png", ":/bitmaps/STOPR.png", ":/bitmaps/PAUSEG.png",
                        ":/bitmaps/PAUSER.png"},
                       QRect(0, 0, 60, 58));
}

TEST(ResourcePictures, EveryButtonHasADifferentOffTwin) {
    const std::pair<const char*, const char*> pairs[] = {
        {"PLAY_ON", "PLAY_OFF"}, {"STOP_ON", "STOP_OFF"}, {"PAWS_ON", "PAWS_OFF"},
        {"SKIPLON", "SKIPLOFF"}, {"SKIPRON", "SKIPROFF"}, {"EJECTON", "EJECTOFF"},
    };
    std::vector<QString> faces;
    for (const auto& [on, off] : pairs) {
        const QImage lit = Load(QString(":/bitmaps/%1.png").arg(on));
        const QImage dim = Load(QString(":/bitmaps/%1.png").arg(off));
        EXPECT_NE(lit, dim) << on;
        // The off picture is the darker one.
        qint64 litSum = 0, dimSum = 0;
        // Sums the grey level over all 64 by 64 pixels of each face. The off picture must have the
        // lower total.
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                litSum += qGray(lit.pixel(x, y));
                dimSum += qGray(dim.pixel(x, y));
            }
        }
        EXPECT_LT(dimSum, litSum) << off;
        // Only the lit faces are kept, so the six buttons are compared in 15 pairs to show that no
        // two share a face.
        faces.push_back(QString(":/bitmaps/%1.png").arg(on));
    }
    ExpectAllDifferent(faces, QRect(0, 0, 64, 64));
}

TEST(ResourcePictures, TheDiscTurnsThroughFourRoundPictures) {
    ExpectAllDifferent({":/icons/DISK0.png", ":/icons/DISK1.png", ":/icons/DISK2.png",
                        ":/icons/DISK3.png", ":/icons/FLATDISK.png"},
                       QRect(0, 0, 32, 32));
    // Each turning frame must be see-through at the four corners and at the centre (16,16), and
    // opaque at (16,6), above the hole.
    for (int frame = 0; frame < 4; ++frame) {
        const QImage disc = Load(QString(":/icons/DISK%1.png").arg(frame));
        for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)}) {
            EXPECT_EQ(qAlpha(disc.pixel(corner)), 0) << frame;
        }
        EXPECT_EQ(qAlpha(disc.pixel(16, 16)), 0) << "the centre hole, frame " << frame;
        EXPECT_EQ(qAlpha(disc.pixel(16, 6)), 255) << frame;
    }
}

TEST(ResourcePictures, CursorsPointWhereTheirHotSpotSays) {
    for (const char* name : {"FINGER", "FINGERPR", "NO"}) {
        const QImage cursor = Load(QString(":/cursors/%1.png").arg(name));
        const CursorHotSpot spot = ResourceCursorHotSpot(name);
        // The bottom-right pixel must be see-through for every cursor.
        EXPECT_EQ(qAlpha(cursor.pixel(31, 31)), 0) << name;
        // The hot spot lies on (or one pixel inside) the drawn shape.
        int drawn = 0;
        // Checks the hot spot and the pixel just below it. A pixel counts as drawn when its alpha
        // is above 128.
        for (int dy = 0; dy <= 1; ++dy) {
            drawn += qAlpha(cursor.pixel(spot.x, spot.y + dy)) > 128 ? 1 : 0;
        }
        EXPECT_GT(drawn, 0) << name;
    }
}
