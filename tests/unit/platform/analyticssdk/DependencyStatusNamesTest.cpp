// The analytics SDK's dependency statuses as messages show them, in declaration order.

#include <gtest/gtest.h>

#include <cstddef>

#include "platform/analyticssdk/DependencyStatus.hpp"

namespace rr::test {
namespace {

TEST(DependencyStatusNamesTest, TheListReadsAsItAlwaysHas) {
    EXPECT_EQ(
        DependencyStatusNames(),
        "Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailablePermission, "
        "UnavailableUpdating, UnavailableUpdaterequired, UnavailableOther");
    for (std::size_t i = 0; i < kAllDependencyStatuses.size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(kAllDependencyStatuses[i]), i);
}

}  // namespace
}  // namespace rr::test
