/*
 * Cuts text file bytes into lines, pads text, and recognises the co-ownership's own address by its
 * name in the store.
 */
#include "printing/document_text.hpp"

#include "data/store.hpp"
#include "platform/number_text.hpp"

namespace printing {

std::string padLeft(std::string_view text, int width) {
    std::string out;
    if (static_cast<int>(text.size()) < width) out.assign(static_cast<std::size_t>(width) - text.size(), ' ');
    out.append(text);
    return out;
}

std::string_view beforeFileEnd(std::string_view bytes) { return bytes.substr(0, bytes.find('\x1a')); }

// From "a\r\nb", pos 0 gives "a" and moves to 3. An empty line and the end both give empty text,
// so loop while pos is below the size.
std::string_view nextLine(std::string_view bytes, std::size_t& pos) {
    const std::size_t start = pos;
    for (std::size_t i = start; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            pos = i + 1;
            return bytes.substr(start, i - start);
        }
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            pos = i + 2;
            return bytes.substr(start, i - start);
        }
    }
    pos = bytes.size();
    return bytes.substr(start);
}

bool isResidentLine(std::string_view addressLine) { return addressLine == data::store.coownershipName.view(); }

}  // namespace printing
