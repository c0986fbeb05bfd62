#pragma once
// The general settings file "TALMEDOR.DFT" in the working directory, read at
// start-up and written when a setting changes; errors are shown in the DOS box.
namespace desk {
void readGeneralSettings();
// The start of a new user (the menu entry's, in his documents folder): a
// folder without a general settings file, never started in, gets the sample
// co-ownership and the templates where no file has their names, then a
// general settings file under today's law with a printer that is only the
// PDFs.  A folder that has one, or any other start, is left as it is.
void startNewUser();
void writeGeneralSettings();
// The rule set and the sender lines written into the general file, its
// printer lines kept as they are there: a co-ownership's own printer settings
// in memory never overwrite the general ones.
void updateGeneralSettings();
// The notice for a settings file that held a value outside its range, which
// the default replaced.
void showSettingsReplaced();
}  // namespace desk
