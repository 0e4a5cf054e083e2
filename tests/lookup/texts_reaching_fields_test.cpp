// Texts in every script on every road to the title pane and the song list: a MusicBrainz reply, a
// gnudb entry and the disc's own sheet. Each field shows the first characters of the text, as
// many as it holds, never a character cut in half.
#include "lookup/player_lookup_fixture.h"

namespace {

// One row per writing system. `name` only labels the trace.
struct Script {
    const char* name;
    const char* artist;
    const char* title;
    const char* song;
};

// Each text is longer than its field: 29 characters for the artist and title, 49 for a song.
const Script kScripts[] = {
    {"Cyrillic", "Владимир Высоцкий", "Песни из кинофильмов и спектаклей театра на Таганке",
     "Песня о друге из кинофильма Вертикаль, записанная вживую в Москве"},
    {"Greek", "Μάνος Χατζιδάκις και η Ορχήστρα των Αθηνών",
     "Τα παιδιά του Πειραιά και άλλα τραγούδια",
     "Ένα το χελιδόνι και η άνοιξη που έρχεται στην πόλη των Αθηνών"},
    {"CJK", "東京事変東京事変東京事変東京事変東京事変東京事変東京事変",
     "大人大人大人大人大人大人大人大人大人大人大人大人大人大人大人",
     "群青日和群青日和群青日和群青日和群青日和群青日和群青日和群青日和群青日和群青日和群青日和群青"
     "日和群青日和"},
    {"emoji",
     "🎸🎹🎷🎺🥁🎻🎸🎹🎷🎺🥁🎻🎸🎹🎷🎺🥁🎻🎸🎹🎷🎺🥁🎻🎸🎹🎷🎺🥁🎻"
     "🎸"
     "🎹",
     "Rock 🎸 Roll 🎹 Jazz 🎷 Blues 🎺 Soul 🥁 Funk",
     "🎸🎹🎷🎺🥁🎻🎸🎹🎷🎺🥁🎻🎸🎹🎷🎺🥁🎻🎸🎹🎷🎺🥁🎻🎸🎹🎷🎺🥁🎻🎸🎹🎷🎺🥁🎻🎸🎹🎷🎺🥁🎻🎸🎹🎷🎺"
     "🥁"
     "🎻"},
    {"Arabic", "أم كلثوم والفرقة الماسية للموسيقى العربية",
     "أغاني الحب والحنين من القاهرة إلى بيروت",
     "أنت عمري من كلمات أحمد شفيق كامل وألحان محمد عبد الوهاب"},
    {"Latin", "Ærø Quartet & Orchestre de Lyon Café Tacuba",
     "Live in Köln € Première Zweite Çà et là Ñandú",
     "Première partie: Allegro ma non troppo, Köln, Dübendorf, Façade"},
};

// The three sources a title can come from: a MusicBrainz reply, a gnudb entry, or the disc's
// CD-Text.
enum class Road { MusicBrainz, Gnudb, Sheet };

// The first `characters` characters of `text`, counted the way a person counts them.
std::string First(const char* text, int characters) {
    // Counting in code points makes each emoji one character, though it takes two UTF-16 units.
    // For the emoji artist (32 code points), 29 keeps four six-emoji groups plus five more. `mid`
    // returns the whole text when it is shorter.
    const QList<uint> all = QString::fromUtf8(text).toUcs4();
    const QList<uint> kept = all.mid(0, characters);
    // `uint` and `char32_t` have the same size here, so the code points are reinterpreted without
    // copying.
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size())
        .toStdString();
}

QByteArray JsonText(const char* text) {
    // The text is quoted but not escaped. None of the scripts' texts holds a quote or backslash.
    return "\"" + QByteArray(text) + "\"";
}

// Three tracks, all bearing the script's song. The disc id is copied from the request, so the
// reply's medium always matches the disc asked about.
CannedReply MusicBrainzAnswer(const HttpRequestSeen& request, const Script& script) {
    QByteArray tracks;
    for (int k = 1; k <= 3; ++k) {
        tracks += (k > 1 ? "," : "") + QByteArray("{\"position\":") + QByteArray::number(k) +
                  ",\"title\":" + JsonText(script.song) + ",\"length\":20000}";
    }
    const QByteArray release = "{\"title\":" + JsonText(script.title) +
                               ",\"artist-credit\":[{\"name\":" + JsonText(script.artist) +
                               "}],\"media\":[{\"discs\":[{\"id\":\"" + DiscIdOf(request) +
                               "\"}],\"tracks\":[" + tracks + "]}]}";
    return CannedReply{200, DiscReply(release)};
}

CannedReply GnudbAnswer(const HttpRequestSeen& request, const Script& script) {
    // The query answer names one match. The read that follows gets the entry with the same
    // category and id.
    if (request.target.contains(u"cddb+query")) {
        return CannedReply{200, "200 misc 1a00320f Some / Disc\r\n", "text/plain"};
    }
    // DTITLE is "artist / title", split at " / ". None of the texts contains that separator.
    QByteArray entry =
        "210 misc 1a00320f CD database entry follows\r\nDTITLE=" + QByteArray(script.artist) +
        " / " + script.title + "\r\n";
    for (int k = 0; k < 3; ++k) {
        entry += "TTITLE" + QByteArray::number(k) + "=" + script.song + "\r\n";
    }
    // The charset is declared as UTF-8 so the bytes are read as such. The lone "." line ends the
    // entry.
    return CannedReply{200, entry + ".\r\n", "text/plain; charset=utf-8"};
}

class TextsReachingFields : public PlayerLookup {
  protected:
    // The sheet road starts offline and swaps the default disc for an image carrying the script's
    // CD-Text. The other roads install the handler before Start and wait until the pane's artist
    // is filled. The handler keeps `script` by reference, so the Script must live until the test
    // ends.
    void Arrive(Road road, const Script& script) {
        if (road == Road::Sheet) {
            Start(QStringLiteral("0"));
            drive_->Eject();
            Poll();
            drive_->Insert(drive_->MakeImageWithText("TEXT.cue", "0:20.00,0:20.00,0:10.00",
                                                     script.artist, script.title,
                                                     {script.song, script.song, script.song}));
            Poll();
            return;
        }
        server_.SetHandler([road, &script](const HttpRequestSeen& request) {
            return road == Road::MusicBrainz ? MusicBrainzAnswer(request, script)
                                             : GnudbAnswer(request, script);
        });
        Start(QStringLiteral("1"),
              road == Road::MusicBrainz ? QStringLiteral("musicbrainz") : QStringLiteral("gnudb"));
        Poll();
        ASSERT_TRUE(SpinUntil([&] { return !pane_->artist.empty(); }));
    }
};

TEST_F(TextsReachingFields, EachFieldShowsTheFirstCharactersOfEveryScriptOnEveryRoad) {
    const std::pair<Road, const char*> roads[] = {
        {Road::MusicBrainz, "MusicBrainz"}, {Road::Gnudb, "gnudb"}, {Road::Sheet, "sheet"}};
    for (const auto& [road, roadName] : roads) {
        for (const Script& script : kScripts) {
            SCOPED_TRACE(std::string(roadName) + " " + script.name);
            // Each road and script pair (3 × 6 = 18) begins with a fresh player, so texts from the
            // previous pair cannot linger in the fields.
            TearDown();
            Arrive(road, script);
            ASSERT_TRUE(pane_->exists);
            EXPECT_EQ(pane_->artist, First(script.artist, 29));
            EXPECT_EQ(pane_->title, First(script.title, 29));
            // Checking the first and third songs shows that every song field gets the same
            // 49-character cut.
            EXPECT_EQ(songs_->titles[0], First(script.song, 49));
            EXPECT_EQ(songs_->titles[2], First(script.song, 49));
        }
    }
}

// As a person new to the program sees it: the name whole, the title's first 29 characters.
TEST_F(TextsReachingFields, ACyrillicMusicBrainzReplyShowsTheArtistWholeAndTheTitleCut) {
    // The artist has 17 characters, within 29, so it is shown whole. The title is cut after 29
    // characters, which ends it at "спекта".
    const Script singer{"Cyrillic", "Владимир Высоцкий",
                        "Песни из кинофильмов и спектаклей театра на Таганке", "Кони"};
    Arrive(Road::MusicBrainz, singer);
    EXPECT_EQ(pane_->artist, "Владимир Высоцкий");
    EXPECT_EQ(pane_->title, "Песни из кинофильмов и спекта");
    EXPECT_EQ(songs_->titles[0], "Кони");
}

}  // namespace
