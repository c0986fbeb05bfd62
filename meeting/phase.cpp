/*
 * Keeps the phase in one file-local variable that only moves forward until it is reset.
 */
#include "meeting/phase.hpp"

namespace meeting {

namespace {
Phase current = Phase::NoFile;
}

Phase phase() { return current; }

void advancePhase(Phase reached) {
    if (static_cast<int>(reached) > static_cast<int>(current)) current = reached;
}

void resetPhase() { current = Phase::NoFile; }

}  // namespace meeting
