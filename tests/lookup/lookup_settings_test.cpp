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
    EXPECT_EQ(settings.gnudbUser, "anonymous");
    EXPECT_EQ(settings.contact, "");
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

TEST(LookupSettings, GnudbUserAndContactAreReadAndUnsafeOnesLeftOut) {
    struct Case {
        const char* name;
        const char* user;
        const char* contact;
        const char* userKept;
        const char* contactKept;
        int problems;
    };
    const Case cases[] = {
        {"both set", "jane.doe", "mailto:jane@example.org", "jane.doe", "mailto:jane@example.org",
         0},
        {"a web address", "", "https://example.org/plavona", "anonymous",
         "https://example.org/plavona", 0},
        {"a hello's separator", "jane+doe", "", "anonymous", "", 1},
        {"another parameter", "x&proto=1", "", "anonymous", "", 1},
        {"a header's line break", "", "jane@example.org\r\nX-Evil: 1", "anonymous", "", 1},
        {"a closing parenthesis", "", "a) Mozilla (", "anonymous", "", 1},
        {"a blank", "", "Jane Doe", "anonymous", "", 1},
    };
    for (const Case& c : cases) {
        QStringList problems;
        LookupSettings settings;
        const QString contact = QString::fromLatin1(c.contact);
        ParseLookupIdentity(settings, QString::fromLatin1(c.user), contact, &problems);
        EXPECT_EQ(settings.gnudbUser, c.userKept) << c.name;
        EXPECT_EQ(settings.contact, c.contactKept) << c.name;
        EXPECT_EQ(problems.size(), c.problems) << c.name;
    }
}

TEST(LookupSettings, GnudbUserAndContactComeFromPlavonaIni) {
    ScopedWindowsDirectory windir;
    WritePrivateProfileString("Lookup", "GnudbUser", "jane", "PLAVONA.INI");
    WritePrivateProfileString("Lookup", "Contact", "jane@example.org", "PLAVONA.INI");
    const LookupSettings settings = ReadLookupSettings();
    EXPECT_EQ(settings.gnudbUser, "jane");
    EXPECT_EQ(settings.contact, "jane@example.org");
}

}  // namespace
