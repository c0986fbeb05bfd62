// Placeholder definitions, replaced as each piece is written.
#include "platform/printer_port.hpp"

namespace printerport {
std::uint8_t status() { return {};}
void setStatus(std::uint8_t /*s*/) {}
bool write(std::string_view /*bytes*/) { return {};}
void close() {}
}
