// Menu handlers of file maintenance, not written yet.  The file goes away
// when those screens arrive.
#include "shell/handlers.hpp"
#include "ui/boxes.hpp"

namespace maintenance {
}  // namespace maintenance
