/*
 * Turns the words of a key or pad script command into one call on the context's input router.
 * Names are looked up through InputRouter's static tables first, so a bad name, phase or value
 * throws ScriptError before any input is sent. AddInputCommands has to run once for a command
 * table before a script can use either word.
 */
#include "app/play/InputCommands.hpp"

#include <cmath>
#include <cstdint>
#include <string>

namespace rr::play {
namespace {

/// The gamepad a script plays with.
constexpr std::int32_t kScriptPad = 0;

bool IsDown(const std::string& phase, const char* usage) {
    if (phase == "down") return true;
    if (phase == "up") return false;
    throw ScriptError(std::string("usage: ") + usage);
}

void Key(PlayContext& ctx, const Args& a) {
    constexpr const char* kUsage = "key NAME down|up";
    RequireArgs(a, 2, 2, kUsage);
    const std::string name = Unquote(a[0]);
    const auto code = InputRouter::KeyCodeNamed(name);
    if (!code)
        throw ScriptError("unknown key \"" + name +
                          "\" (an SDL key name such as Escape, Space, Return, Left, A, F1)");
    // IsDown runs before the router call, so a word other than down or up throws and no key event
    // goes out.
    ctx.Input().Key(*code, IsDown(Unquote(a[1]), kUsage));
}

void PadAxis(PlayContext& ctx, const Args& a) {
    RequireArgs(a, 3, 3, "pad axis NAME VALUE");
    const std::string name = Unquote(a[1]);
    const auto axis = InputRouter::PadAxisNamed(name);
    if (!axis)
        throw ScriptError("unknown gamepad axis \"" + name +
                          "\" (leftx, lefty, rightx, righty, lefttrigger or righttrigger)");
    const double value = NumberArg(a[2], "VALUE");
    const bool trigger = name == "lefttrigger" || name == "righttrigger";
    const double low = trigger ? 0.0 : -1.0;
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too. With
    // -0.5, leftx passes (low is -1) but lefttrigger throws (low is 0).
    if (!(value >= low && value <= 1.0))
        throw ScriptError("VALUE of " + name + " must be from " + (trigger ? "0" : "-1") + " to 1, got " +
                          Unquote(a[2]));
    ctx.Input().PadAxis(kScriptPad, *axis, static_cast<float>(value));
}

void Pad(PlayContext& ctx, const Args& a) {
    constexpr const char* kUsage = "pad BUTTON down|up | pad axis NAME VALUE | pad unplug";
    if (a.empty()) throw ScriptError(std::string("usage: ") + kUsage);
    const std::string what = Unquote(a[0]);
    // The words axis and unplug are taken before any button lookup, as their argument counts
    // differ from the two a button needs.
    if (what == "axis") return PadAxis(ctx, a);
    if (what == "unplug") {
        RequireArgs(a, 1, 1, "pad unplug");
        ctx.Input().PadRemoved(kScriptPad);
        return;
    }
    RequireArgs(a, 2, 2, kUsage);
    const auto button = InputRouter::PadButtonNamed(what);
    if (!button)
        throw ScriptError("unknown gamepad button \"" + what +
                          "\" (an SDL name such as a, b, start, leftshoulder, dpleft)");
    ctx.Input().PadButton(kScriptPad, *button, IsDown(Unquote(a[1]), kUsage));
}

}  // namespace

void AddInputCommands(PlayCommands& commands) {
    commands.Add("key", Key);
    commands.Add("pad", Pad);
}

}  // namespace rr::play
