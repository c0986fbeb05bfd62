// The test program: every test starts from the program's state at start-up,
// whatever ran before it in this process (shuffled, repeated or alone).
#include <gtest/gtest.h>

#include "shell/start_up_state.hpp"

namespace {

struct StartUpStateBeforeEachTest : ::testing::EmptyTestEventListener {
    // Before the fixture is made, so its SetUp builds on the start-up state.
    void OnTestStart(const ::testing::TestInfo&) override { shell::resetToStartUpState(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new StartUpStateBeforeEachTest);
    return RUN_ALL_TESTS();
}
