#pragma once
// Interpreted sheets drawn as an A4 PDF with real, selectable text: each
// character is a glyph of DejaVu Sans Mono (embedded as a subset) placed in
// its printed cell, with its Unicode text attached, so a viewer can search
// and copy it.  The font is scaled so that one character fills exactly one
// cell of its pitch; a sheet wider than the 80 columns of A4 is narrowed as a
// whole to fit the paper.
#include <string>
#include <string_view>

#include "platform/escp.hpp"

namespace printpdf {

struct Metadata {
    std::string title;        // UTF-8
    std::string createdAt;    // "YYYY-MM-DDTHH:MM:SS"; empty: none written
};

// The PDF file's bytes, or an empty string when the font cannot be read or
// drawing failed; error then holds an errno value.
std::string render(const escp::Document& doc, const Metadata& meta, int& error);

// Writes bytes to path through dosfs::SafeWriter (a temporary beside it,
// synced, then moved into place).  With replace false an existing path is
// never overwritten and EEXIST is returned.  0 or an errno value; on failure
// nothing is left behind.
int writeFileSafely(const std::string& path, std::string_view bytes, bool replace);

// The font file the pages are drawn with.
const char* fontPath();

}  // namespace printpdf
