#pragma once
// The load and save screens of the co-ownership file, and the desktop that
// shows the co-ownership in memory.
namespace desk {

// A read that fails (DOS error, damaged or truncated file, more than the
// store holds) is reported in a box and leaves the store empty, as Reset
// does.  Saving over an existing file other than the one read or written
// last asks first.
void loadCoownershipFile();
void saveCoownershipFile();
// True when the last loadCoownershipFile read a whole file into the store.
bool lastLoadSucceeded();
// "Enregistrez d'abord le fichier de la copropriété": for the files that lie
// beside a co-ownership file never saved.
void showSaveCoownershipFirst();

// The desktop with the identity of the co-ownership in memory.
void drawDesktop();
// After a text-mode interlude: graphics mode, palette, menu bar and desktop.
void reenterGraphics();

}  // namespace desk
