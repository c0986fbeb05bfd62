/*
 * Opens the writer, lets the caller's callback fill the file, then commits; the callback never
 * runs if begin fails.
 */
#pragma once
#include "platform/dos_files.hpp"

namespace data {

template <typename Fn>
    requires std::invocable<Fn&, dosfs::TextFile&>
bool writeFileSafely(std::string_view path, std::string_view backupPath, Fn&& produce) {
    dosfs::SafeWriter writer;
    if (!writer.begin(path)) return false;
    produce(writer.file());
    return writer.commit(backupPath);
}

}  // namespace data
