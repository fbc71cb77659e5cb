// The control types as the settings and the play scripts' messages show them.

#include <gtest/gtest.h>

#include "platform/vehicle/VehicleInput.hpp"

namespace rr::test {
namespace {

TEST(ControlTypeNamesTest, TheListReadsAsItAlwaysHas) {
    EXPECT_EQ(kMobileControlTypeNames.NumberedNames(", ", " or "),
              "0 (touch screen), 1 (gyro) or 2 (steering wheel)");
}

}  // namespace
}  // namespace rr::test
