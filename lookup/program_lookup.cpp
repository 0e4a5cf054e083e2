/*
 * MakeProgramLookup gives the player a DiscLookup behind the OnlineLookup interface, with a Qt
 * clock that this class owns. Settings come from a function that reads them and reports each
 * problem on stderr.
 */
#include "lookup/program_lookup.h"

#include <cstdio>

#include "lookup/disc_lookup.h"

namespace {

// Owns the clock its lookup keeps time by.
class ProgramLookup : public OnlineLookup {
  public:
    // clock_ is declared before lookup_, so it is built first and lookup_ is handed a clock that
    // already exists.
    ProgramLookup()
        : lookup_(
              [] {
                  QStringList problems;
                  // Problems found while reading are printed, and the settings are still returned
                  // and used.
                  LookupSettings settings = ReadLookupSettings(&problems);
                  for (const QString& problem : problems) {
                      std::fprintf(stderr, "plavona: lookup: %s\n", problem.toUtf8().constData());
                  }
                  return settings;
              },
              clock_) {}
    bool Start(const LookupDisc& disc, Done done, QString* why) override {
        return lookup_.Start(disc, std::move(done), why);
    }
    void Cancel() override { lookup_.Cancel(); }

  private:
    QtLookupClock clock_;
    DiscLookup lookup_;
};

}  // namespace

std::unique_ptr<OnlineLookup> MakeProgramLookup() {
    return std::make_unique<ProgramLookup>();
}
