// The unit tests' entry: every component type and play command is registered first, as the game
// does at start-up.

#include <gtest/gtest.h>

#include "app/Registration.hpp"
#include "platform/engine/Log.hpp"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    rr::RegisterEverything();
    rr::Log::SetConsole(false);
    return RUN_ALL_TESTS();
}
