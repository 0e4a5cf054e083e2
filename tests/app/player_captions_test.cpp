// The playing caption: the artist after "Plavona Playing ", fifty characters in all.
#include <gtest/gtest.h>

#include "app/player_captions.h"

namespace {

TEST(PlayingCaption, CarriesTheArtistCutToFiftyCharactersInAll) {
    const std::pair<std::string, QString> cases[] = {
        {"", "Plavona Playing "},
        {"Miles Davis", "Plavona Playing Miles Davis"},
        {std::string(40, 'A'), "Plavona Playing " + QString(34, 'A')},
        {"Bj\xF6rk", QString::fromUtf8("Plavona Playing Bj\u00F6rk")},  // Windows-1252 text
        {"Группа крови", QString::fromUtf8("Plavona Playing Группа крови")},
        // Cut by characters, never inside one.
        {"東京事変東京事変東京事変東京事変東京事変東京事変東京事変東京事変東京事変",
         QString::fromUtf8("Plavona Playing "
                           "東京事変東京事変東京事変東京事変東京事変東京事変東京事変東京事変東京")},
    };
    for (const auto& [artist, caption] : cases) {
        EXPECT_EQ(PlayingCaption(artist), caption) << artist;
    }
}

}  // namespace
