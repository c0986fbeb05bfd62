#pragma once
// The window backend: one SDL2 window that presents the screen, turns the
// keyboard into PC scan codes and the pointer into 640x480 coordinates.
#include <string>

namespace sdlwindow {

// Opens the window and installs the backend; false with a reason when no
// display can be used.
bool open(std::string& error);
void close();

}  // namespace sdlwindow
