// Writing a PDF to its place.
#include "platform/print_pdf.hpp"

#include "platform/dos_files.hpp"

#include <cerrno>

namespace printpdf {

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
