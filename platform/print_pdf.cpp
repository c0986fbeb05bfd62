// The sheets through cairo's PDF surface.  The font is read once with
// FreeType straight from its file, so every machine draws with the same
// glyphs whatever fontconfig would have chosen.
#include "platform/print_pdf.hpp"

#include "platform/dos_files.hpp"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/cp437.hpp"

#ifndef TALMEDOR_PDF_FONT
#define TALMEDOR_PDF_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
#endif

namespace printpdf {

namespace {

constexpr double A4_WIDTH_PT = 595.2756;    // 210 mm
constexpr double A4_HEIGHT_PT = 841.8898;   // 297 mm
constexpr double PT_PER_H_UNIT = 72.0 / escp::H_UNITS_PER_INCH;
constexpr double PT_PER_V_UNIT = 72.0 / escp::V_UNITS_PER_INCH;
// The 80 columns of a narrow carriage, centred on the sheet.
constexpr double LEFT_MARGIN_PT = (escp::A4_WIDTH - escp::NARROW_WIDTH) / 2 * PT_PER_H_UNIT;
// Where the base line sits in a character's height: the descenders keep to the cell.
constexpr double BASELINE = 0.76;

struct Font {
    bool loaded = false;
    int error = 0;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    cairo_font_face_t* cairoFace = nullptr;
    double advanceEm = 0.6;                       // advance width per unit of size
    std::array<unsigned long, 256> glyph{};       // glyph index of each code page 437 byte
    std::array<std::string, 256> utf8;            // its text
};

// Kept for the whole run: cairo and FreeType hold on to the face.
const Font& font() {
    static Font f = [] {
        Font r;
        if (FT_Init_FreeType(&r.library) != 0) {
            r.error = ENOMEM;
            return r;
        }
        if (FT_New_Face(r.library, TALMEDOR_PDF_FONT, 0, &r.face) != 0) {
            r.error = ::access(TALMEDOR_PDF_FONT, R_OK) == 0 ? EINVAL : ENOENT;
            return r;
        }
        const double em = r.face->units_per_EM;
        const FT_UInt zero = FT_Get_Char_Index(r.face, '0');
        if (FT_Load_Glyph(r.face, zero, FT_LOAD_NO_SCALE) == 0 && em > 0)
            r.advanceEm = static_cast<double>(r.face->glyph->metrics.horiAdvance) / em;
        for (int c = 0; c < 256; ++c) {
            r.glyph[static_cast<std::size_t>(c)] = FT_Get_Char_Index(r.face, cp437::TO_UNICODE[static_cast<std::size_t>(c)]);
            r.utf8[static_cast<std::size_t>(c)] = cp437::toUtf8(std::string(1, static_cast<char>(c)));
        }
        r.cairoFace = cairo_ft_font_face_create_for_ft_face(r.face, 0);
        if (cairo_font_face_status(r.cairoFace) != CAIRO_STATUS_SUCCESS) {
            r.error = ENOMEM;
            return r;
        }
        r.loaded = true;
        return r;
    }();
    return f;
}

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void drawSheet(cairo_t* cr, const Font& f, const escp::Sheet& sheet) {
    const int width = escp::sheetWidth(sheet);
    const double narrow = width > escp::NARROW_WIDTH ? static_cast<double>(escp::NARROW_WIDTH) / width : 1.0;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    std::string text;
    for (const escp::TextRun& run : sheet.runs) {
        // One character fills its cell's width; its height never passes the line spacing.
        const double cell = run.advance * PT_PER_H_UNIT;
        const double size = cell / f.advanceEm;
        const double lineHeight = run.height * PT_PER_V_UNIT;
        const double height = std::max(std::min(size, lineHeight), 0.4 * size);
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, size * narrow, height);
        cairo_set_font_matrix(cr, &m);
        const double baseline = run.y * PT_PER_V_UNIT + BASELINE * height + std::max(0.0, lineHeight - height) / 2;

        glyphs.clear();
        clusters.clear();
        text.clear();
        for (std::size_t i = 0; i < run.text.size(); ++i) {
            const auto c = static_cast<unsigned char>(run.text[i]);
            glyphs.push_back({f.glyph[c], LEFT_MARGIN_PT + (run.x * PT_PER_H_UNIT + static_cast<double>(i) * cell) * narrow,
                              baseline});
            const std::string& u = f.utf8[c];
            text += u;
            clusters.push_back({static_cast<int>(u.size()), 1});
        }
        cairo_show_text_glyphs(cr, text.data(), static_cast<int>(text.size()), glyphs.data(),
                               static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                               static_cast<cairo_text_cluster_flags_t>(0));
    }
}

}  // namespace

const char* fontPath() { return TALMEDOR_PDF_FONT; }

std::string render(const escp::Document& doc, const Metadata& meta, int& error) {
    error = 0;
    const Font& f = font();
    if (!f.loaded) {
        error = f.error;
        return {};
    }
    std::string out;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendTo, &out, A4_WIDTH_PT, A4_HEIGHT_PT);
    if (!meta.title.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, meta.title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "TALMEDOR");
    if (!meta.createdAt.empty())
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, meta.createdAt.c_str());
    cairo_t* cr = cairo_create(surface);
    cairo_set_font_face(cr, f.cairoFace);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const escp::Sheet& sheet : doc.sheets) {
        drawSheet(cr, f, sheet);
        cairo_show_page(cr);
    }
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t finished = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS) {
        error = drawn == CAIRO_STATUS_NO_MEMORY || finished == CAIRO_STATUS_NO_MEMORY ? ENOMEM : EIO;
        return {};
    }
    return out;
}

int writeFileSafely(const std::string& path, std::string_view bytes, bool replace) {
    // Through the file services' safe writer, which reports through the
    // pending DOS code: the code of the program's own files is kept aside.
    const int pending = dosfs::ioResult();
    dosfs::SafeWriter writer;
    bool ok = writer.begin(path);
    if (ok) {
        writer.file().write(bytes);
        ok = replace ? writer.commit("") : writer.commitAsNew();
    }
    const int error = ok ? 0 : (writer.lastErrno() != 0 ? writer.lastErrno() : EIO);
    dosfs::ioResult();
    if (pending != 0) dosfs::setError(pending);
    return error;
}

}  // namespace printpdf
