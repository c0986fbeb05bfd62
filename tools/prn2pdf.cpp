// prn2pdf: a saved printer file (".PRN") drawn as an A4 PDF, the way each
// print job is drawn when it ends.
//
//   prn2pdf FILE.PRN [OUT.pdf]    writes OUT.pdf (by default FILE with .pdf)
//   prn2pdf --text FILE.PRN       prints the pages as text (UTF-8), each ended by a form feed
//   prn2pdf --help | --version
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/escp.hpp"
#include "platform/print_pdf.hpp"
#include "shell/version.hpp"

namespace {

constexpr int EXIT_USAGE = 2;

constexpr const char* USAGE =
    "usage: prn2pdf FILE.PRN [OUT.pdf]\n"
    "       prn2pdf --text FILE.PRN\n"
    "       prn2pdf --help | --version\n"
    "\n"
    "Draws a printer file saved by talmedor (its ESC/P bytes, LPT1.PRN say) as an\n"
    "A4 PDF, the way each print job is drawn: OUT.pdf, by default FILE.PRN's name\n"
    "with .pdf.\n"
    "\n"
    "  --text    write the pages as text (UTF-8) on standard output, each ended\n"
    "            by a form feed\n";

int usage() {
    std::fputs(USAGE, stderr);
    return EXIT_USAGE;
}

bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    bytes = s.str();
    return !in.bad();
}

std::string pdfNameFor(const std::string& input) {
    const std::size_t slash = input.rfind('/');
    const std::size_t dot = input.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? input.substr(0, dot) : input) + ".pdf";
}

std::string titleFor(const std::string& input) {
    const std::size_t slash = input.rfind('/');
    return slash == std::string::npos ? input : input.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("prn2pdf %s\n", std::string(shell::VERSION_TEXT).c_str());
        return 0;
    }
    const bool text = std::strcmp(argv[1], "--text") == 0;
    if (text ? argc != 3 : argc > 3) return usage();
    // Any other option is not a file name.
    if (argv[1][0] == '-' && !text) return usage();
    const std::string input = argv[text ? 2 : 1];
    std::string bytes;
    if (!readFile(input, bytes)) {
        std::fprintf(stderr, "prn2pdf: cannot read %s: %s\n", input.c_str(), std::strerror(errno));
        return 1;
    }
    const escp::Document doc = escp::interpret(bytes);
    if (text) {
        const std::string dump = escp::textDump(doc);
        return std::fwrite(dump.data(), 1, dump.size(), stdout) == dump.size() && std::fflush(stdout) == 0 ? 0 : 1;
    }
    const std::string output = argc == 3 ? argv[2] : pdfNameFor(input);
    // A bare printer file says nothing of itself: its name is its title.
    printpdf::Metadata meta;
    meta.title = titleFor(input);
    meta.creator = "TALMEDOR " + std::string(shell::VERSION_TEXT);
    const printpdf::Rendered pdf = printpdf::render(doc, meta);
    if (pdf.pdf.empty()) {
        std::fprintf(stderr, "prn2pdf: cannot draw the pages (font %s): %s\n", printpdf::fontPath(),
                     std::strerror(pdf.error));
        return 1;
    }
    const int error = printpdf::writeFileSafely(output, pdf.pdf, true);
    if (error != 0) {
        std::fprintf(stderr, "prn2pdf: cannot write %s: %s\n", output.c_str(), std::strerror(error));
        return 1;
    }
    return 0;
}
