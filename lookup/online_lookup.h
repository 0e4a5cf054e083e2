#pragma once
// What the player asks of the online lookup: look this disc up, or forget the lookup under way.
#include <QString>
#include <functional>

#include "lookup/found_release.h"
#include "lookup/lookup_disc.h"

class OnlineLookup {
  public:
    using Done = std::function<void(const LookupOutcome&)>;
    virtual ~OnlineLookup() = default;
    // Starts looking `disc` up, in place of any lookup under way (whose `done` is never called).
    // False, with `why` in words, when the settings turn lookups off: then `done` is never called.
    // Otherwise `done` is called once, later, from the event loop: within the time limit or with
    // a failure when it passes.
    virtual bool Start(const LookupDisc& disc, Done done, QString* why) = 0;
    // Drops the lookup under way: its answer, when it comes, is thrown away.
    virtual void Cancel() = 0;
};
