#pragma once
// A mark that shows one of the game's states where the player chose it: the tick on the control
// scheme in use, the lit lamp of the indicator that is flashing, the "on" light of the engine.
// Its object's Image is on while `state` reads `value` and off otherwise. The state is read every
// frame, so the mark follows it whichever way it changed (a button, a key, a script, a restart).
//
// States and their values:
//   "Control"    the control scheme: 0 touch buttons, 1 tilt, 2 steering wheel
//   "CSides"     the driving side: 0 left, 1 right
//   "music"      the saved music switch: 0 on, 1 off (absent reads 0)
//   "sounds"     the saved sound-effects switch: 0 on, 1 off (absent reads 0)
//   "indicator"  the active player vehicle's indicators: 0 off, 1 left, 2 right, 3 all
//   "engine"     the active player vehicle's engine: 0 off, 1 running
// The state is looked up at Start; an unknown one writes an error line naming the object, and
// the mark stays off.

#include <string>

#include "platform/engine/core/ComponentType.hpp"

namespace rr {

class StateMark : public Component {
public:
    std::string state;
    int value = 0;

    void Start() override;
    void Update() override;

    /// What `state` reads now; -1 for an unknown state.
    int Read() const;

    /// Fields `state`, `value`.
    static void Describe(TypeBuilder<StateMark>& t);

private:
    enum class Source { Unknown, Control, Side, Music, Sounds, Indicator, Engine };
    static Source SourceOf(std::string_view name);

    Source m_source = Source::Unknown;
};

}  // namespace rr
