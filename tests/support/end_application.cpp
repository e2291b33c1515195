// For test programs whose windows start the browser engine: the toolkit's application
// object goes once the tests are done, before the program's exit, so the engine's threads
// stop in order instead of running on into the exit.
#include <gtest/gtest.h>

#include "afxloop.h"

namespace {

class EndApplicationAfterTheTests : public ::testing::Environment {
public:
    void TearDown() override { platform::EndApplication(); }
};

const ::testing::Environment* const g_endApplication =
    ::testing::AddGlobalTestEnvironment(new EndApplicationAfterTheTests);

} // namespace
