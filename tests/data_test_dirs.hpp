#pragma once
// Working directories of the data and file selector tests: of this process
// alone (several build trees run the tests at the same time), and removed at
// the end of a test that passed (a failed one leaves its files to tell why).
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/run_script.hpp"

namespace testdirs {

inline std::filesystem::path ownDir(const std::string& name) {
    return testsupport::freshDir(name + "-" + std::to_string(static_cast<long>(::getpid())));
}

inline void removeIfPassed(const std::filesystem::path& path) {
    if (path.empty() || ::testing::Test::HasFailure()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// For a test body: the directory goes when the body ends.
struct RemovedWhenPassed {
    std::filesystem::path path;
    RemovedWhenPassed() = default;
    explicit RemovedWhenPassed(std::filesystem::path p) : path(std::move(p)) {}
    RemovedWhenPassed(const RemovedWhenPassed&) = delete;
    RemovedWhenPassed& operator=(const RemovedWhenPassed&) = delete;
    ~RemovedWhenPassed() { removeIfPassed(path); }
};

}  // namespace testdirs
