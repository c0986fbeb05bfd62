#pragma once
// The co-ownership a document is made from: the file in memory when the user
// says so, otherwise one loaded now.
#include <string_view>

namespace printing {

// "Faut il l'imprimer ?" for the print-outs, "Convertir ce fichier ?" for the mail-merge.
inline constexpr std::string_view PRINT_QUESTION = "Faut il l'imprimer ?";
inline constexpr std::string_view CONVERT_QUESTION = "Convertir ce fichier ?";

// True when the store holds the file to work on.  With a file in memory the
// question is asked; "Non" loads another file, except during a meeting,
// whose file is never replaced by a print-out: "Non" then gives up.  Leaving
// the file selector, or a file that cannot be read, gives up too.  A PDF-only
// printer prints the file in memory without asking.
bool takeFileToPrint(std::string_view question);

}  // namespace printing
