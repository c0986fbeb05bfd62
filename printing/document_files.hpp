#pragma once
// The disk steps of the documents: reading a text file whole, writing an
// export through a temporary file.  Failures leave the DOS error code
// pending for the caller's ui::checkIoResult().
#include <string>
#include <string_view>

namespace printing {

// The file's lines, each ended by CR LF (a missing file gives nothing and,
// unless tolerated, a pending error).
std::string readTextFileBytes(const std::string& path);
// The whole file written beside its place and renamed into it once complete.
bool writeDocumentFile(const std::string& path, std::string_view bytes);

}  // namespace printing
