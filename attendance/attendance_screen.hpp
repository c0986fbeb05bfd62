#pragma once
// The screen "Liste des copropriétaires présents et représentés" and the
// state it keeps while it is open.  The draw of blank proxies works on it.
#include <cstdint>

namespace attendance {

inline constexpr int ATTENDANCE_PANEL_TOP = 130;

struct AttendanceScreenState {
    std::int16_t listTop = 1;              // row on the first line
    bool drawMode = false;                 // the draw of a blank proxy is armed
    bool blankProxyQuestionAsked = false;
};
extern AttendanceScreenState attendanceScreen;

// Slots of the screen's widgets.
inline constexpr int VERIFY_BUTTON_SLOT = 20, DRAW_BUTTON_SLOT = 21, RETURN_BUTTON_SLOT = 22;
inline constexpr int FIRST_PROXY_FIELD_SLOT = 10;   // ten NP fields

int lineY(int line);   // top of line 0..9

// Shared with the verification screen: the two frames, and the P and R
// cells of one line for a row (grey when the row does not exist).
void drawListFrames();
void drawStateCellsOfLine(int line, int row);

void runAttendanceScreen();

// Redraws of parts of the screen, in the order the screen uses them.
void drawAttendanceScreen();          // everything
void drawNamesAndProxyColumn();
void drawProxyColumn();
void drawVotesColumn();               // sums meeting::presentOrRepresentedVotes first
void drawTotal();
void drawStateCells();
void drawAfterStateChange();          // NP, votes, total and cells

void togglePresent(int line);
void toggleRepresented(int line);
void jumpToLetter(char letter);

}  // namespace attendance
