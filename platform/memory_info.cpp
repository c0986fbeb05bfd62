// Placeholder definitions, replaced as each piece is written.
#include "platform/memory_info.hpp"

namespace meminfo {
long freeConventionalKb() { return {};}
}
