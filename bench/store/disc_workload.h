#pragma once
// The library's workload: discs of a 3361-byte record and four keys (identity 25 unique; artist
// and title 60, title and artist 60, category, artist and title 75, all with duplicates).
#include <cstdint>
#include <string>
#include <vector>

struct BenchDisc {
    std::string keys[5];  // keys[1..4]
    std::vector<std::uint8_t> record;
};

// Disc i of a deterministic library (artists and categories repeat, as in a real collection).
BenchDisc MakeBenchDisc(int i);

// Discs 1..n, made before a timed run so that the time is the store's alone: the keys of each
// disc, and its record written into one buffer when it is added (n records would take 336 MB at
// 100,000 discs).
class BenchDiscs {
  public:
    explicit BenchDiscs(int n);
    int Count() const { return static_cast<int>(keys_.size()); }
    // keys[1..4] of disc i (1..Count()).
    const std::string* KeysOf(int i) const { return keys_[static_cast<std::size_t>(i - 1)].keys; }
    // The record of disc i, in a buffer reused by the next call.
    const std::vector<std::uint8_t>& RecordOf(int i);

  private:
    struct Keys {
        std::string keys[5];
    };
    std::vector<Keys> keys_;
    std::vector<std::uint8_t> record_;
};
std::string IdentityKeyOf(int i);
// A fresh folder under /tmp, removed with the object.
class BenchFolder {
  public:
    BenchFolder();
    ~BenchFolder();
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};
