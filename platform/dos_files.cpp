// Placeholder definitions, replaced as each piece is written.
#include "platform/dos_files.hpp"

namespace dosfs {
int ioResult() { return {};}
bool errorPending() { return {};}
void setError(int /*code*/) {}
int errorFromErrno(int /*err*/, bool /*forWriting*/) { return {};}
std::string hostPath(std::string_view /*dosPath*/) { return {};}
std::string currentDirectory() { return {};}
std::string expandPath(std::string_view /*path*/) { return {};}
PathParts splitPath(std::string_view /*path*/) { return {};}
bool matchesMask(std::string_view /*fileName*/, std::string_view /*mask*/) { return {};}
std::vector<DirEntry> listSubdirectories(std::string_view /*dir*/) { return {};}
std::vector<DirEntry> listFiles(std::string_view /*dir*/, std::string_view /*mask*/) { return {};}
bool exists(std::string_view /*path*/) { return {};}
bool isDirectory(std::string_view /*path*/) { return {};}
bool removeFile(std::string_view /*path*/) { return {};}
bool renameFile(std::string_view /*from*/, std::string_view /*to*/) { return {};}
bool sizeAndTime(std::string_view /*path*/, std::uint32_t& /*size*/, std::uint32_t& /*dosTime*/) { return {};}
DosDate unpackTime(std::uint32_t /*dosTime*/) { return {};}
std::uint32_t packTime(const DosDate& /*d*/) { return {};}
void injectWriteFailureAfter(long long /*bytes*/) {}
}

namespace dosfs {
struct TextFile::Impl {};
TextFile::TextFile() = default;
TextFile::~TextFile() = default;
bool TextFile::openRead(std::string_view) { return false; }
bool TextFile::create(std::string_view) { return false; }
bool TextFile::openAppend(std::string_view) { return false; }
bool TextFile::isOpen() const { return false; }
std::string TextFile::readLine(std::size_t) { return {}; }
std::int32_t TextFile::readNumber() { return 0; }
bool TextFile::endOfFile() { return true; }
void TextFile::write(std::string_view) {}
void TextFile::writeLine(std::string_view) {}
bool TextFile::flushAndSync() { return false; }
void TextFile::close() {}
SafeWriter::SafeWriter() = default;
SafeWriter::~SafeWriter() = default;
bool SafeWriter::begin(std::string_view) { return false; }
TextFile& SafeWriter::file() { return file_; }
bool SafeWriter::commit(std::string_view) { return false; }
void SafeWriter::abandon() {}
}  // namespace dosfs
