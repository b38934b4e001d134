// Set-up shared by every test program: link this file into each of them.

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace twinpath {
namespace {

// Test runs log messages that nothing receives, so a misspelt message name
// shows in the log of the engine that sent it.
class UnreceivedMessageLog : public ::testing::Environment {
public:
    void SetUp() override { Engine::SetLogUnreceivedMessages(true); }
};

[[maybe_unused]] ::testing::Environment* const unreceivedMessageLog =
    ::testing::AddGlobalTestEnvironment(new UnreceivedMessageLog);

}  // namespace
}  // namespace twinpath
