#pragma once
// The parallel printer.  Output goes to TALMEDOR_PRINTER (a file or device
// path, or "|command"), by default appended to LPT1.PRN in the working directory.
#include <cstdint>
#include <string_view>

namespace printerport {

// BIOS status byte: bit 7 not busy, 6 acknowledge, 5 out of paper, 4 selected,
// 3 I/O error, 0 time-out.  0x90 is a ready printer.
std::uint8_t status();
void setStatus(std::uint8_t s);      // scripted runs: printer-status HEX
bool write(std::string_view bytes);  // false when the destination cannot take them
void close();                        // ends the job (closes a pipe)

}  // namespace printerport
