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
