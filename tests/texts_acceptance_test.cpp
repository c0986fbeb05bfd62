// The meeting texts as a tester drives them through the real program: every
// script of tests/texts_data is played and judged by the files beside it
// (the text log excerpt, the texts and minutes compared with files written
// by hand, the pictures).  The agenda written, given the quorum and saved
// into the minutes; a second meeting starting from that agenda, the closing
// with its lists; an agenda thrown away; a legal help text read from a
// UTF-8 file.
//
// LES TILLEULS (TILLEULS.FIC): BERNARD ANNE 150, DUPONT JEAN 300,
// MARTIN PAUL 250, PETIT LUC 300 of 1000 votes.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/script_case.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path DATA = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "texts_data";

class TextsScripts : public ::testing::TestWithParam<testsupport::ScriptCase> {};

TEST_P(TextsScripts, PlayAsTheFilesBesideThemSay) {
    testsupport::expectWhatTheFilesSay(testsupport::playScript(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Folder, TextsScripts, ::testing::ValuesIn(testsupport::scriptCases(DATA)),
                         testsupport::caseTestName);

}  // namespace
