#pragma once
// What each palette index stands for on the program's screens.  The indices
// are those the palette of ui/screen.cpp sets; every screen names a colour by
// its role, so the same role always looks the same.
namespace ui::colour {

inline constexpr int BLACK = 0;           // outlines, shadows, text on white
inline constexpr int DESKTOP = 3;         // the desktop pattern
inline constexpr int RED = 4;             // the label of the default button
inline constexpr int CAPTION = 5;         // text in caption boxes
inline constexpr int LIGHT = 7;           // lit edges, button labels, grey menu items
inline constexpr int FACE = 8;            // the face of windows, panels, buttons and boxes
inline constexpr int SHADE = 9;           // shaded edges
inline constexpr int VALUE = 10;          // values shown in fields and grids
inline constexpr int TEXT = 11;           // the lines of dialogs and labels
inline constexpr int EMPHASIS = 12;       // text being edited, headings and names that stand out
inline constexpr int LIST = 13;           // the file list, the labels of option boxes and radio buttons
inline constexpr int WHITE = 15;          // the menu bar and the pull-downs

}  // namespace ui::colour
