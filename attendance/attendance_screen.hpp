#pragma once
// The screen "Liste des copropriétaires présents et représentés" and the
// state it keeps while it is open.  The draw of blank proxies works on it.
#include <cstdint>
#include <string_view>

#include "ui/slots.hpp"

namespace attendance {

inline constexpr int ATTENDANCE_PANEL_TOP = 130;

struct AttendanceScreenState {
    std::int16_t listTop = 1;              // row on the first line
    bool drawMode = false;                 // the draw of a blank proxy is armed
    bool blankProxyQuestionAsked = false;
    // Today's law: the absent co-owner's row whose blank proxy the next
    // click on a present co-owner's name gives him; 0 while none.
    std::int16_t designatingFor = 0;
};
extern AttendanceScreenState attendanceScreen;

// Slots of the screen's widgets: ten NP fields, then the three buttons.
inline constexpr int FIRST_PROXY_FIELD_SLOT = ui::slots::ATTENDANCE_LIST.first;
inline constexpr int VERIFY_BUTTON_SLOT = FIRST_PROXY_FIELD_SLOT + 10;
inline constexpr int DRAW_BUTTON_SLOT = VERIFY_BUTTON_SLOT + 1, RETURN_BUTTON_SLOT = VERIFY_BUTTON_SLOT + 2;
static_assert(RETURN_BUTTON_SLOT == ui::slots::ATTENDANCE_LIST.last);

int lineY(int line);   // top of line 0..9

// The frame the list and the verification share: the window, the two
// frames, the letter panel and the column captions, the NP column's only
// where the proxies are entered.
enum class ProxyColumn : bool { Hidden, Shown };
void drawListScreenFrame(std::string_view title, std::string_view nameCaption, ProxyColumn proxyColumn);
// The P and R cells of one line for a row (grey when the row does not exist).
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
