#pragma once
// The steps around the editor: the template question and loading, the save
// questions, saving under a chosen name, and the minutes.  Every one of them
// runs in graphics mode and ends with the desktop drawn (or the box closed).
#include <string_view>

namespace texts {

// Template kinds, by extension (no dot).
inline constexpr std::string_view AGENDA_EXT = "PRO";
inline constexpr std::string_view DELIBERATION_EXT = "VOT";
inline constexpr std::string_view CLOSING_EXT = "FIN";
inline constexpr std::string_view HELP_TEXT_EXT = "AID";
inline constexpr std::string_view MINUTES_EXT = ".P_V";

// "Voulez vous récupérer un texte type *.EXT sur une unité disque ?": true for Oui (the default).
bool askForTemplate(std::string_view extension);
// The file selector on "*.EXT" until an existing file is chosen or the user
// leaves it; the chosen file is read into editorText (its notes are shown by
// the editor).  workDirectory and currentFileName stay as they were.
void loadTemplate(std::string_view extension);
// "Voulez vous sauvegarder le texte de l'éditeur ?": true for Oui (the default).
bool askSaveText();
// "... Voulez vous détruire le texte ?": true for Non (the default): keep, that is save.
bool confirmDiscardText();

enum class SaveResult {
    Saved,       // the text is in workDirectory + currentFileName + "." + extension
    NotChosen,   // the selector was left, or the name was empty: nothing written
    Failed,      // the write failed; the DOS error was shown and the old file stays
};
// The selector proposes currentFileName + "." + extension; the name chosen stays
// the current one.  An existing file becomes the backup named by textBackupExtension.
SaveResult saveTextAs(std::string_view extension);

// Appends editorText to currentBasePath + ".P_V".  Without a co-ownership file
// read or written, a box says to save it first and nothing is appended; a
// failed append shows the DOS error.  True when the text went to the minutes
// (or there was nothing to add).
bool appendToMinutes();

// askSaveText, then confirmDiscardText on "Non"; when the text is to be kept,
// saveTextAs(extension), asked again while the save fails; then, when
// toMinutes and the text was saved, appendToMinutes.  True when saved.
bool offerToSaveText(std::string_view extension, bool withDiscardWarning, bool toMinutes);

}  // namespace texts
