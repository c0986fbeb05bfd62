#pragma once
// The general settings file "TALMEDOR.DFT" in the working directory, read at
// start-up and written when a setting changes; errors are shown in the DOS box.
namespace files {
void readGeneralSettings();
void writeGeneralSettings();
}  // namespace files
