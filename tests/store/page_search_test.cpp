// A page's search against a plain count over its entries, after every kind of change a page goes
// through: entries added and taken out anywhere, set in place, and the page set anew. Keys share
// prefixes of every length, are cut short of one another, and hold the bytes 0, 0x7F, 0x80 and
// 0xFF, where a head or a shared prefix taken wrongly would misorder them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "store/btree_search.h"
#include "store/index_page.h"

namespace {
struct Entry {
    std::string key;
    std::int32_t record = 0;
};

class PageModel {
  public:
    PageModel(std::uint32_t seed, bool duplicates) : random_(seed), duplicates_(duplicates) {}

    std::string RandomKey() {
        static const std::string kBytes = {'\0', 'A', 'B', ' ', '\x7F', '\x80', '\xFF'};
        // A common stem of 0..12 bytes, so that pages share prefixes of many lengths.
        std::string key = std::string("CATEGORY ROC").substr(0, random_() % 13);
        const std::size_t tail = random_() % 11;
        for (std::size_t i = 0; i < tail; ++i) {
            key += kBytes[random_() % kBytes.size()];
        }
        return key;
    }
    std::int32_t RandomRecord() { return static_cast<std::int32_t>(random_() % 4); }

    int Compare(const Entry& a, const Entry& b) const {
        return CompareEntries(a.key, b.key, a.record, b.record, duplicates_);
    }
    // Where `e` goes among the entries, or -1 when an equal one is there.
    int PlaceOf(const Entry& e) const {
        int place = 0;
        for (const Entry& have : entries_) {
            const int c = Compare(have, e);
            if (c == 0) {
                return -1;
            }
            place += c < 0 ? 1 : 0;
        }
        return place;
    }

    void Insert() {
        if (entries_.size() == kMaxEntriesPerPage) {
            return;
        }
        const Entry e{RandomKey(), RandomRecord()};
        const int place = PlaceOf(e);
        if (place < 0) {
            return;
        }
        page_.entry.InsertAt(place + 1, page_.count, EntryOf(e));
        ++page_.count;
        entries_.insert(entries_.begin() + place, e);
    }
    void Remove() {
        if (entries_.empty()) {
            return;
        }
        const int place = static_cast<int>(random_() % entries_.size());
        page_.entry.RemoveAt(place + 1, page_.count);
        --page_.count;
        entries_.erase(entries_.begin() + place);
    }
    // Sets every entry again, in order, after a Reset, as a split or a read from the file does.
    void Rebuild() {
        page_.entry.Reset();
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            page_.entry.Set(static_cast<int>(i) + 1, EntryOf(entries_[i]));
        }
    }
    // The entry at a place set again with its own key, as a separator is rewritten in place.
    void SetInPlace() {
        if (!entries_.empty()) {
            const int place = static_cast<int>(random_() % entries_.size());
            page_.entry.Set(place + 1, EntryOf(entries_[static_cast<std::size_t>(place)]));
        }
    }

    void ExpectSearchesAgree(int probes) {
        for (int i = 0; i < probes; ++i) {
            const Entry probe = i % 4 == 0 && !entries_.empty()
                                    ? entries_[random_() % entries_.size()]
                                    : Entry{RandomKey(), RandomRecord()};
            int less = 0;
            bool equal = false;
            for (const Entry& have : entries_) {
                const int c = Compare(have, probe);
                less += c < 0 ? 1 : 0;
                equal = equal || c == 0;
            }
            const PageSearch s = SearchPage(page_, probe.key, probe.record, duplicates_);
            ASSERT_EQ(s.hi, less) << "probe " << testing::PrintToString(probe.key);
            ASSERT_EQ(s.Found(), equal) << "probe " << testing::PrintToString(probe.key);
            if (equal) {
                ASSERT_EQ(page_.entry[s.mid].Key(), probe.key);
            }
        }
    }
    std::uint32_t Next() { return random_(); }

  private:
    static PageEntry EntryOf(const Entry& e) {
        PageEntry p;
        p.record = e.record;
        p.SetKey(e.key);
        return p;
    }

    std::mt19937 random_;
    bool duplicates_;
    IndexPage page_;
    std::vector<Entry> entries_;
};
}  // namespace

TEST(PageSearch, AgreesWithACountOverTheEntriesThroughEveryChange) {
    for (const bool duplicates : {false, true}) {
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            PageModel model(seed, duplicates);
            for (int step = 0; step < 400; ++step) {
                const std::uint32_t what = model.Next() % 20;
                if (what < 11) {
                    model.Insert();
                } else if (what < 17) {
                    model.Remove();
                } else if (what < 19) {
                    model.SetInPlace();
                } else {
                    model.Rebuild();
                }
                model.ExpectSearchesAgree(8);
                if (testing::Test::HasFatalFailure()) {
                    return;
                }
            }
        }
    }
}
