// The parallel printer.  A job opens the destination at its first byte and
// keeps it until close(), so a pipe command sees one job as one stream.
#include "platform/printer_port.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace printerport {

namespace {

constexpr std::uint8_t READY = 0x90;
constexpr const char* DEFAULT_DESTINATION = "LPT1.PRN";

std::uint8_t statusByte = READY;
std::FILE* out = nullptr;
bool outIsPipe = false;
bool jobFailed = false;  // the destination refused once: the rest of the job is refused too

bool openDestination() {
    const char* env = std::getenv("TALMEDOR_PRINTER");
    const std::string dest = (env != nullptr && *env != '\0') ? env : DEFAULT_DESTINATION;
    if (dest[0] == '|') {
        // A command that ends early must not take the program down with it.
        std::signal(SIGPIPE, SIG_IGN);
        out = popen(dest.c_str() + 1, "w");
        outIsPipe = true;
    } else {
        out = std::fopen(dest.c_str(), "ab");
        outIsPipe = false;
    }
    return out != nullptr;
}

}  // namespace

std::uint8_t status() { return statusByte; }

void setStatus(std::uint8_t s) { statusByte = s; }

bool write(std::string_view bytes) {
    if (jobFailed) return false;
    if (out == nullptr && !openDestination()) {
        jobFailed = true;
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
    if (!ok) jobFailed = true;
    return ok;
}

void close() {
    if (out != nullptr) {
        if (outIsPipe) pclose(out);
        else std::fclose(out);
    }
    out = nullptr;
    outIsPipe = false;
    jobFailed = false;
}

}  // namespace printerport
