#pragma once
// `roadrules monkey --seed N --events M`: the game headless under seeded random events (Monkey.hpp),
// its rules checked after every frame (MonkeyInvariants.hpp), from a first start of the app.
//
// Prints one line: what the run did (events, frames, starts of the app, levels started and
// completed, full-screen ads, rewards paid) and that every rule held; or, at the first rule
// broken, the seed, the event and the rule, with the events that led to it.

#include <cstdint>

#include "platform/engine/base/ExitCode.hpp"
#include "platform/engine/core/Engine.hpp"

namespace rr {

/// Ok when every rule held for every event; Failed when one broke; CannotRun when the game could
/// not start.
/// Without a data directory in `settings` the run gets a new one under the system's temporary
/// directory, removed afterwards unless a rule broke (it is named then, to look into).
ExitCode RunMonkey(EngineSettings settings, std::uint64_t events);

}  // namespace rr
