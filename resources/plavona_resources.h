#pragma once
// The program's pictures, embedded with the Qt resource system under ":/bitmaps/NAME.png",
// ":/icons/NAME.png" and ":/cursors/NAME.png".

// Registers the embedded pictures. The resource data lives in a static library, where the linker
// would drop it unless something refers to it; calling this (any number of times) both refers to
// it and registers it. Every user of the pictures calls it before loading one.
void EnsurePlavonaResources();
