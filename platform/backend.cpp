// The installed backend; the core only ever reaches the window or the script
// through these calls.
#include "platform/backend.hpp"

namespace backend {

namespace {
Backend* installed = nullptr;
}

void install(Backend* b) { installed = b; }
Backend* current() { return installed; }

void poll() {
    if (installed != nullptr) installed->poll();
}

}  // namespace backend
