/*
 * Switches an Image on or off by comparing a named piece of game state with a configured number.
 * Start turns the name into an enum once, so that Update, through Read, needs no string comparison
 * on each frame. Until Start has run, the source is Unknown.
 */
#include "ui/StateMark.hpp"

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/PlayerPrefs.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/VehicleInput.hpp"
#include "state/PreferenceKeys.hpp"
#include "state/Selection.hpp"

namespace rr {

// The match is exact, case included: "music" is found, "Music" gives Unknown.
StateMark::Source StateMark::SourceOf(std::string_view name) {
    if (name == "Control") return Source::Control;
    if (name == "CSides") return Source::Side;
    if (name == "music") return Source::Music;
    if (name == "sounds") return Source::Sounds;
    if (name == "indicator") return Source::Indicator;
    if (name == "engine") return Source::Engine;
    return Source::Unknown;
}

void StateMark::Start() {
    m_source = SourceOf(state);
    if (m_source == Source::Unknown)
        Log::Error("StateMark on " + GetGameObject().Name() + ": no state \"" + state +
                   "\" (Control, CSides, music, sounds, indicator, engine)");
}

int StateMark::Read() const {
    switch (m_source) {
        case Source::Control:
            return Selection::Current().Control;
        case Source::Side:
            return Selection::Current().CSides;
        case Source::Music:
            return PlayerPrefs::GetInt(prefs::kMusic, 0);
        case Source::Sounds:
            return PlayerPrefs::GetInt(prefs::kSounds, 0);
        case Source::Indicator:
            return static_cast<int>(VehicleInput::Indicator());
        case Source::Engine: {
            const CarController* car = VehicleInput::ActivePlayer();
            // No active car reads 0, the same as a car whose controller is disabled.
            return car && car->IsEnabled() ? 1 : 0;
        }
        case Source::Unknown:
            break;
    }
    // Lies outside the listed values, so a mark with the default value 0 stays off for an unknown
    // name.
    return -1;
}

void StateMark::Update() {
    Image* image = GetGameObject().GetComponent<Image>();
    if (!image) return;
    const bool shown = Read() == value;
    // Comparing first means SetEnabled is called only when the mark has to change.
    if (image->IsEnabled() != shown) image->SetEnabled(shown);
}

void StateMark::Describe(TypeBuilder<StateMark>& t) {
    t.Field("state", &StateMark::state).Field("value", &StateMark::value);
}

}  // namespace rr
