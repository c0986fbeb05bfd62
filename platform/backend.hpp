#pragma once
// What a backend does for the core: deliver input when the program polls,
// present the screen, and wait when the program has nothing to do.
#include <string>

namespace backend {

struct Backend {
    virtual ~Backend() = default;
    // Called at the start of every input poll (mouse, key test, shift state).
    virtual void poll() = 0;
    // The program waits this long (delay); scripted runs take no real time.
    virtual void delay(int ms) = 0;
    // The program moved the pointer (the driver's set-position call); a window
    // backend may move the system pointer to match.
    virtual void pointerMoved(int /*x*/, int /*y*/) {}
};

void install(Backend* b);
Backend* current();
void poll();          // forwards to the installed backend, if any

// Ends the run from inside a poll (scripted runs: script over, action never
// consumed); caught by main, which returns the code.
struct HostExit { int code; };

}  // namespace backend
