#pragma once
// Interpreted sheets drawn as an A4 PDF with real, selectable text: each
// character is a glyph of DejaVu Sans Mono (embedded as a subset) placed in
// its printed cell, with its Unicode text attached, so a viewer can search
// and copy it.
//
// A page keeps 13 mm on each side: the sheet's form (80 columns, or the
// widest row) is scaled as a whole to fit inside, and the document's name
// and "Page n / N" stand in a small type below it.  A job may hold several
// documents (escp::Marks::parts): each is numbered on its own, and a PDF may
// hold only some of them.  Labels are drawn on their stock instead: each in
// its own cell of the label's size, the cells centred on the page.
#include <array>
#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/escp.hpp"

namespace printpdf {

inline constexpr double MARGIN_MM = 13;   // at least this much paper on every side of a page's text

// The label stock a job of labels is printed on, as its setup gives it.
struct LabelStock {
    int across = 1;                  // labels side by side, 1 to 4
    int widthMm = 90, heightMm = 40;
    std::array<int, 4> columns{};    // the printer column each label of a row begins at (the job's tab stops)
};

struct Metadata {
    std::string title;         // the document's name (UTF-8), in the footer and the PDF's title
    std::string createdAt;     // "YYYY-MM-DDTHH:MM:SS", optionally followed by "+HH:MM"; empty: none written
    std::string coownership;   // UTF-8; the title names it after " — " when given
    std::string creator = "TALMEDOR";
    // The names of the documents of the job when it holds several, by part
    // (escp::Sheet::part); a part without a name of its own takes the title.
    std::vector<std::string> partTitles;
    std::optional<LabelStock> labels;
};

// Which documents of the job a PDF holds.
struct PartRange {
    int first = 0, last = INT_MAX;
};

struct Rendered {
    std::string pdf;             // the file's bytes; empty when drawing failed
    int error = 0;               // errno: the font cannot be read, memory
    int pages = 0;
    bool labelsScaled = false;   // labels across wider than A4, drawn narrower to fit
};

Rendered render(const escp::Document& doc, const Metadata& meta, PartRange parts = {});
// The PDF file's bytes, or an empty string when the font cannot be read or
// drawing failed; error then holds an errno value.
std::string render(const escp::Document& doc, const Metadata& meta, int& error);

// The pages' drawing as render writes it, before compression: what a PDF of
// these pages cannot do without.
std::vector<std::string> pageContents(const escp::Document& doc, const Metadata& meta);

// Writes bytes to path through dosfs::SafeWriter (a temporary beside it,
// synced, then moved into place).  With replace false an existing path is
// never overwritten and EEXIST is returned.  0 or an errno value; on failure
// nothing is left behind.
int writeFileSafely(const std::string& path, std::string_view bytes, bool replace);

// The font file the pages are drawn with.
const char* fontPath();

}  // namespace printpdf
