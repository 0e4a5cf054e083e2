// The [Lookup] section: defaults, a local mirror, the order, and values that cannot be used.
#include <gtest/gtest.h>

#include "lookup/lookup_settings.h"
#include "platform/core/ini_profile.h"
#include "support/scoped_windows_directory.h"

namespace {

using Order = std::vector<LookupService>;
const LookupService MB = LookupService::MusicBrainz;
const LookupService GN = LookupService::Gnudb;

TEST(LookupSettings, DefaultsWithoutASection) {
    ScopedWindowsDirectory windir;
    const LookupSettings settings = ReadLookupSettings();
    EXPECT_TRUE(settings.online);
    EXPECT_EQ(settings.musicBrainz.toString(), "https://musicbrainz.org");
    EXPECT_EQ(settings.gnudb.toString(), "https://gnudb.gnudb.org");
    EXPECT_EQ(settings.order, (Order{MB, GN}));
}

TEST(LookupSettings, ReadFromPlavonaIniWhateverTheCaseOfItsKeys) {
    ScopedWindowsDirectory windir;
    WritePrivateProfileString("lookup", "ONLINE", "0", "PLAVONA.INI");
    WritePrivateProfileString("Lookup", "MusicBrainz", "http://127.0.0.1:8080", "PLAVONA.INI");
    WritePrivateProfileString("Lookup", "gnudb", "http://127.0.0.1:8081/mirror/", "PLAVONA.INI");
    WritePrivateProfileString("Lookup", "Order", "gnudb, MusicBrainz", "PLAVONA.INI");
    const LookupSettings settings = ReadLookupSettings();
    EXPECT_FALSE(settings.online);
    EXPECT_EQ(settings.musicBrainz.toString(), "http://127.0.0.1:8080");
    EXPECT_EQ(settings.gnudb.toString(), "http://127.0.0.1:8081/mirror/");
    EXPECT_EQ(settings.order, (Order{GN, MB}));
}

TEST(LookupSettings, UnusableValuesAreLeftOutAndNamed) {
    struct Case {
        const char* name;
        const char* musicBrainz;
        const char* gnudb;
        const char* order;
        Order expected;
        int problems;
    };
    const Case cases[] = {
        {"unknown service", "", "", "musicbrainz,freedb,gnudb,gnudb", {MB, GN}, 1},
        {"file address", "file:///etc/passwd", "", "", {GN}, 1},
        {"no host", "http://", "", "", {GN}, 1},
        {"credentials in the address", "", "http://me:secret@127.0.0.1:1", "", {MB}, 1},
        {"a query", "http://127.0.0.1:1/?x=1", "", "", {GN}, 1},
        {"only gnudb", "", "", "gnudb", {GN}, 0},
        {"nothing usable", "ftp://x", "gopher://y", "", {}, 2},
    };
    for (const Case& c : cases) {
        QStringList problems;
        const LookupSettings settings = ParseLookupSettings(
            QString(), QString::fromLatin1(c.musicBrainz), QString::fromLatin1(c.gnudb),
            QString::fromLatin1(c.order), &problems);
        EXPECT_EQ(settings.order, c.expected) << c.name;
        EXPECT_EQ(problems.size(), c.problems)
            << c.name << ": " << problems.join("; ").toStdString();
    }
}

}  // namespace
