#include "app/monkey/MonkeyEvents.hpp"

#include <gtest/gtest.h>

namespace rr::test {
namespace {

// A draw lands on each event as often as its weight says: picks 1..2 on the first, 3 on the
// second, 4..6 on the third; a pick past the total is a wait.
TEST(MonkeyEventsTest, APickLandsOnTheEventItsWeightCovers) {
    constexpr WeightedEvent table[] = {
        {MonkeyEvent::TapTarget, 2}, {MonkeyEvent::Key, 1}, {MonkeyEvent::AdClose, 3}};
    ASSERT_EQ(TotalWeight(table), 6);
    const MonkeyEvent expected[] = {MonkeyEvent::TapTarget, MonkeyEvent::TapTarget, MonkeyEvent::Key,
                                    MonkeyEvent::AdClose,   MonkeyEvent::AdClose,   MonkeyEvent::AdClose,
                                    MonkeyEvent::Wait};
    for (int pick = 1; pick <= 7; ++pick)
        EXPECT_EQ(EventAt(table, pick), expected[pick - 1]) << "pick " << pick;
}

}  // namespace
}  // namespace rr::test
