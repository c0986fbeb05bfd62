// Placeholder definitions, replaced as each piece is written.
#include "platform/backend.hpp"

namespace backend {
void install(Backend* /*b*/) {}
Backend* current() { return {};}
void poll() {}
}
