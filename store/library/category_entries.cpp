#include "store/library/category_entries.h"

#include "store/library/disc_keys.h"
#include "store/library/library.h"
#include "store/library/library_text.h"

namespace {

// The keys of one category are not always side by side: a category stored with leading blanks
// (or other characters of code 32 or less) sorts before every letter. So the entries are taken
// from two runs: the keys whose first character is such a blank, and the keys that begin with
// the category followed by such a character. Within a run, a stretch of keys of another category
// is jumped over with one seek past its 15-character prefix.
class CategoryRun {
  public:
    CategoryRun(RecordStore* store, const std::string& capitals, std::vector<IndexEntry>& entries)
        : store_(store), capitals_(capitals), entries_(entries) {}

    // The entries whose key begins with a character of code 32 or less.
    bool TakeBlankLed() {
        StoreRewindIndex(store_, kCategoryIndex);
        bool have = Next();
        while (have && (key_.empty() || static_cast<unsigned char>(key_[0]) <= ' ')) {
            have = Take();
        }
        return Ended();
    }

    // The entries whose key begins with the category itself.
    bool TakeLedByCategory() {
        const std::size_t width = capitals_.size();
        bool have = Seek(capitals_);
        while (have && key_.compare(0, width, capitals_) == 0 &&
               (width >= kCategoryWidth || static_cast<unsigned char>(key_[width]) <= ' ')) {
            have = Take();
        }
        return Ended();
    }

  private:
    // Keeps the entry under the cursor when it is of the category, else jumps past its prefix.
    bool Take() {
        if (key_.size() < kCategoryWidth) {
            return Next();  // not a key of this index's shape: stepped over
        }
        const std::string prefix = key_.substr(0, kCategoryWidth);
        if (TrimBlanks(prefix) == capitals_) {
            entries_.push_back({key_, record_});
            return Next();
        }
        // The greatest key with this prefix; entries with exactly that key are stepped over.
        bool have = Seek(prefix + std::string(kMaxKeyLength - kCategoryWidth, '\xFF'));
        while (have && key_.compare(0, kCategoryWidth, prefix) == 0) {
            have = Next();
        }
        return have;
    }

    bool Next() {
        StoreNextEntry(store_, kCategoryIndex, key_, record_);
        return LastStoreStatus().ok;
    }

    // Puts the cursor on the first entry not below `key` and reads it.
    bool Seek(const std::string& key) {
        const int32_t found = StoreLocateEntry(store_, kCategoryIndex, key);
        if (LastStoreStatus().ok) {
            key_ = key;
            record_ = found;
            return true;
        }
        if (LastStoreStatus().errorCode != kStoreKeyNotFound) {
            return false;
        }
        key_ = key;  // where the step goes on from, should the cursor have to find its place
        record_ = 0;
        return Next();
    }

    // The run ended at the end of the index or at a key of another run, not at a failure.
    bool Ended() const {
        const StoreStatus& status = LastStoreStatus();
        return status.ok || status.errorCode == kStoreEndOfIndex ||
               status.errorCode == kStoreKeyNotFound;
    }

    static constexpr std::size_t kMaxKeyLength = 75;

    RecordStore* store_;
    const std::string& capitals_;
    std::vector<IndexEntry>& entries_;
    std::string key_;
    int32_t record_ = 0;
};

}  // namespace

bool LibraryCategoryEntries(const std::string& capitals, std::vector<IndexEntry>& entries) {
    RecordStore* store = LibraryStore();
    if (store == nullptr) {
        return false;
    }
    CategoryRun run(store, capitals, entries);
    if (!run.TakeBlankLed()) {
        return false;
    }
    return capitals.empty() || run.TakeLedByCategory();
}
