#pragma once
// The kinds of event the monkey does, and the choice of the next one: weighted tables by what
// covers the screen (a full-screen ad, the consent form, a level being driven, the rest of the game).

#include <cstdint>
#include <span>
#include <string_view>

namespace rr {

class AdNetwork;

enum class MonkeyEvent : std::uint8_t {
    TapTarget,
    HoldTarget,
    TapPoint,
    Key,
    Wait,
    Drive,
    Background,
    Restart,
    NetworkFault,
    NextShowFails,
    AdClose,
    AdClick,
    AdReward,
    AdShowFail,
    FormAccept,
    FormFail,
};

struct WeightedEvent {
    MonkeyEvent event;
    int weight;
};

/// The table the next event is drawn from, for what is on screen now.
std::span<const WeightedEvent> EventsForScreen();
int TotalWeight(std::span<const WeightedEvent> table);
/// The event a draw of `pick` (1 to the table's total weight) lands on; `Wait` past the end.
MonkeyEvent EventAt(std::span<const WeightedEvent> table, int pick);

/// An event that is one answer of the ad network or the consent form, and the line it is noted by.
struct NetworkAnswer {
    MonkeyEvent event;
    std::string_view note;
    void (*tell)(AdNetwork& network);
};

/// The answer `event` gives, or null when it is not one of them.
const NetworkAnswer* NetworkAnswerFor(MonkeyEvent event);

}  // namespace rr
