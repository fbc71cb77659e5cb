/*
 * Turns an SDL key code or game-controller button number into the set of player actions it stands
 * for, by searching one of two constant tables, and hands out the lines of the key help. One
 * search serves both tables and nothing here keeps state, so a lookup depends on its argument
 * alone. Keys and buttons need separate tables because SDL numbers them independently.
 */
#include "platform/input/base/KeyMap.hpp"

#include <SDL.h>

#include <array>

namespace rr {
namespace {

struct Binding {
    std::int32_t code;
    ActionSet actions;
};

// One row has to carry both bits, since the search stops at the first row with a matching code.
constexpr ActionSet kBackOrPause = ActionBit(KeyAction::Back) | ActionBit(KeyAction::Pause);

constexpr std::array kKeys = {
    Binding{SDLK_LEFT, ActionBit(KeyAction::SteerLeft)},
    Binding{SDLK_a, ActionBit(KeyAction::SteerLeft)},
    Binding{SDLK_RIGHT, ActionBit(KeyAction::SteerRight)},
    Binding{SDLK_d, ActionBit(KeyAction::SteerRight)},
    Binding{SDLK_UP, ActionBit(KeyAction::Throttle)},
    Binding{SDLK_w, ActionBit(KeyAction::Throttle)},
    Binding{SDLK_DOWN, ActionBit(KeyAction::Brake)},
    Binding{SDLK_s, ActionBit(KeyAction::Brake)},
    Binding{SDLK_SPACE, ActionBit(KeyAction::Brake)},
    Binding{SDLK_q, ActionBit(KeyAction::IndicatorLeft)},
    Binding{SDLK_e, ActionBit(KeyAction::IndicatorRight)},
    Binding{SDLK_h, ActionBit(KeyAction::Hazard)},
    Binding{SDLK_RETURN, ActionBit(KeyAction::Engine)},
    Binding{SDLK_KP_ENTER, ActionBit(KeyAction::Engine)},
    Binding{SDLK_ESCAPE, kBackOrPause},
    Binding{SDLK_AC_BACK, kBackOrPause},  // a phone's back button
    Binding{SDLK_p, ActionBit(KeyAction::Pause)},
    Binding{SDLK_F1, ActionBit(KeyAction::Help)},
};

// Triggers and sticks have no rows: SDL reports them as axes, not buttons.
constexpr std::array kPadButtons = {
    Binding{SDL_CONTROLLER_BUTTON_A, ActionBit(KeyAction::Engine)},
    Binding{SDL_CONTROLLER_BUTTON_B, ActionBit(KeyAction::Back)},
    Binding{SDL_CONTROLLER_BUTTON_Y, ActionBit(KeyAction::Hazard)},
    Binding{SDL_CONTROLLER_BUTTON_START, ActionBit(KeyAction::Pause)},
    Binding{SDL_CONTROLLER_BUTTON_BACK, ActionBit(KeyAction::Help)},
    Binding{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ActionBit(KeyAction::IndicatorLeft)},
    Binding{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, ActionBit(KeyAction::IndicatorRight)},
    Binding{SDL_CONTROLLER_BUTTON_DPAD_LEFT, ActionBit(KeyAction::SteerLeft)},
    Binding{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, ActionBit(KeyAction::SteerRight)},
    Binding{SDL_CONTROLLER_BUTTON_DPAD_UP, ActionBit(KeyAction::Throttle)},
    Binding{SDL_CONTROLLER_BUTTON_DPAD_DOWN, ActionBit(KeyAction::Brake)},
};

// Written by hand, not derived from the tables, so a changed binding needs its line here changed
// too.
constexpr std::array<std::string_view, 8> kHelp = {
    "Arrows or WASD: steer, throttle and brake (gamepad: left stick, triggers)",
    "Space: brake",
    "Q / E: left / right indicator (gamepad: shoulder buttons)",
    "H: hazard lights (gamepad: Y)",
    "Enter: engine (gamepad: A)",
    "Escape: back, or pause while driving (gamepad: B back, Start pause)",
    "P: pause",
    "F1: these keys (gamepad: Back)",
};

// The first row with the code wins, so a second row for the same code would never be reached. N
// lets tables of different lengths share the search.
template <std::size_t N>
ActionSet Find(const std::array<Binding, N>& table, std::int32_t code) {
    for (const Binding& b : table)
        if (b.code == code) return b.actions;
    return 0;
}

}  // namespace

ActionSet KeyActions(std::int32_t keyCode) {
    return Find(kKeys, keyCode);
}

ActionSet PadButtonActions(int button) {
    return Find(kPadButtons, button);
}

// The span views an array of static storage, so it stays valid after the call.
std::span<const std::string_view> KeyHelpLines() {
    return kHelp;
}

}  // namespace rr
