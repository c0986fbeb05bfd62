// One rule for the fill blanks of file names, in the path the program builds
// and in the file operations that take it.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos_files.hpp"
#include "ui/file_selector.hpp"

namespace {

TEST(FillBlanks, EndingANamePartOrAnExtensionTheyCountForNothing) {
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"DUPONT  .FIC", "DUPONT.FIC"},
        {"DUPONT  ", "DUPONT"},
        {"DUPONT", "DUPONT"},
        {"DUPONT.FI ", "DUPONT.FI"},
        {"DUPONT  .   ", "DUPONT"},     // an empty extension loses its dot
        {"  DUPONT.FIC", "  DUPONT.FIC"},   // leading blanks are part of the name
        {"A B  .FIC", "A B.FIC"},
        {"ARCHIVE.2024  .FIC", "ARCHIVE.2024.FIC"},
        {".", "."},
        {"..", ".."},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(dosfs::withoutFillBlanks(c.name), c.file) << '"' << c.name << '"';
}

// A name chosen from the selector's list keeps its fill blanks; the path the
// program builds from it and the path the file layer finds for it are the same file.
TEST(FillBlanks, TheProgramsPathsAndTheFileLayerAgree) {
    const ShortText<79> dirBefore = ui::workDirectory;
    const ShortText<9> nameBefore = ui::currentFileName;
    ui::workDirectory = "/nowhere/syndic/";
    for (const char* name : {"DUPONT  ", "DUPONT", "A B     ", "X"}) {
        SCOPED_TRACE(name);
        ui::currentFileName = name;
        for (const char* ext : {".FIC", ".LIS", ".TMP", ""}) {
            const std::string raw = std::string("/nowhere/syndic/") + name + ext;
            EXPECT_EQ(ui::programFilePath(ext), dosfs::hostPath(raw)) << ext;
            EXPECT_EQ(ui::programFilePath("") + ext, ui::programFilePath(ext)) << ext;
        }
    }
    ui::workDirectory = dirBefore;
    ui::currentFileName = nameBefore;
}

}  // namespace
