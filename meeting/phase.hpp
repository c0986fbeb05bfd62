#pragma once
// How far the co-ownership in memory has come on the road of a meeting.  The
// menu follows it: each item of the menu table says in which phases it is
// enabled, and the main loop applies the table after every handler.  A
// feature advances the phase when it has done its step; only Reset brings it
// back to the start.
#include <cstdint>

namespace meeting {

enum class Phase : std::uint8_t {
    NoFile = 0,           // start: Création, Mise à jour, Ouverture
    FileInStore = 1,      // a lot count accepted, or a file updated: Analyse too
    MeetingOpened = 2,    // Ouverture on a complete file: Liste des présents only
    AttendanceTaken = 3,  // somebody present or represented: Ordre du jour
    AgendaWritten = 4,    // the agenda ended: Délibération and Fermeture
};
inline constexpr int PHASE_COUNT = 5;

Phase phase();
// Moves forward only: a step done again never takes the meeting back.
void advancePhase(Phase reached);
void resetPhase();

}  // namespace meeting
