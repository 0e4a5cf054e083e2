#pragma once
// The program's pictures, embedded with the Qt resource system under ":/bitmaps/NAME.png",
// ":/icons/NAME.png" and ":/cursors/NAME.png".

// Registers the embedded pictures. Every program that links plavona_resources gets the data and its
// registration on its link line; calling this (any number of times) makes sure it has run before
// a picture is loaded, whatever the order of static initialisation.
void EnsurePlavonaResources();
