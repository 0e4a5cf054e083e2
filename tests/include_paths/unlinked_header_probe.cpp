// Built only by the include-path test, which expects it not to compile: its target links the
// disc folder alone, so a header of store/ is out of its reach.
#include "disc/track_times.h"
#include "store/record_store.h"
