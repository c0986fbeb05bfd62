#pragma once
// Menu handlers of the meeting texts.  The editor, its buffer, the text file
// format and the steps around them are in text_buffer.hpp, text_editor.hpp,
// text_file.hpp, text_dialogs.hpp and closing_lists.hpp.
namespace texts {
// Séance / Ordre du jour: the agenda, saved as "PRO" and added to the minutes;
// enables Délibération and Fermeture.
void runAgenda();
// Séance / Fermeture: the closing text, saved as "FIN" and added to the
// minutes, then the ".ACC" and ".NDA" lists.
void runClosing();
// Aide / Textes de loi: a free help text, saved as "AID", never in the minutes.
void runLegalTexts();
}  // namespace texts
