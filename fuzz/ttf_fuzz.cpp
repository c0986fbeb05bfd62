// The TrueType reader of the PDF font, fed by libFuzzer; the properties are in fuzz/properties.hpp.
#include "fuzz/properties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzcheck::runTarget(fuzzcheck::checkTrueType, data, size);
}
