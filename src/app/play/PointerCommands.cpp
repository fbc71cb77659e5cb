#include "app/play/PointerCommands.hpp"

#include <charconv>
#include <cmath>
#include <string>

namespace rr::play {
namespace {

/// The tap's own finger; `touch` fingers are 0 and up.
constexpr PointerId kTapFinger = -1;
/// Larger than any screen the game runs on, small enough that pixel sums stay exact in a float.
constexpr int kMaxScreenSide = 16384;

std::string SizeText(ScreenSize s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

/// "WxH" as two whole numbers of pixels, or ScriptError.
ScreenSize ParseScreenSize(const std::string& word) {
    const std::string text = Unquote(word);
    const auto fail = [&]() -> ScriptError {
        return ScriptError("screen WxH takes two whole numbers from 1 to " + std::to_string(kMaxScreenSide) +
                           " such as 1280x720, got \"" + text + "\"");
    };
    ScreenSize size;
    const char* const end = text.data() + text.size();
    const auto [afterWidth, widthError] = std::from_chars(text.data(), end, size.width);
    if (widthError != std::errc{} || afterWidth == end || *afterWidth != 'x') throw fail();
    const auto [afterHeight, heightError] = std::from_chars(afterWidth + 1, end, size.height);
    if (heightError != std::errc{} || afterHeight != end) throw fail();
    if (size.width < 1 || size.height < 1 || size.width > kMaxScreenSide || size.height > kMaxScreenSide)
        throw fail();
    return size;
}

/// (X, Y) in pixels on the screen the script set, or ScriptError.
Vec2 ScreenPoint(PlayContext& ctx, const std::string& xWord, const std::string& yWord) {
    const double x = NumberArg(xWord, "X"), y = NumberArg(yWord, "Y");
    const ScreenSize screen = ctx.Pointers().GetScreenSize();
    if (!(x >= 0 && x < screen.width && y >= 0 && y < screen.height))
        throw ScriptError("(" + Unquote(xWord) + ", " + Unquote(yWord) + ") is off the " + SizeText(screen) +
                          " screen");
    return {static_cast<float>(x), static_cast<float>(y)};
}

PointerId FingerId(const std::string& word) {
    const double v = NumberArg(word, "ID");
    if (v < 0 || v != std::floor(v) || v > 1e9)
        throw ScriptError("ID must be a whole number from 0, got " + Unquote(word));
    return static_cast<PointerId>(v);
}

void Screen(PlayContext& ctx, const Args& a) {
    RequireArgs(a, 1, 1, "screen WxH");
    // Taps are routed on the same screen the game's components lay themselves out for.
    const ScreenSize screen = ParseScreenSize(a[0]);
    ctx.Pointers().SetScreenSize(screen);
    ctx.GetEngine().SetScreenSize(screen);
}

void Tap(PlayContext& ctx, const Args& a) {
    RequireArgs(a, 2, 2, "tap X Y");
    const Vec2 at = ScreenPoint(ctx, a[0], a[1]);
    ctx.Pointers().Down(kTapFinger, at);
    ctx.Pointers().Up(kTapFinger, at);
}

void Touch(PlayContext& ctx, const Args& a) {
    RequireArgs(a, 4, 4, "touch down|move|up ID X Y");
    const std::string phase = Unquote(a[0]);
    if (phase != "down" && phase != "move" && phase != "up")
        throw ScriptError("usage: touch down|move|up ID X Y");
    const PointerId finger = FingerId(a[1]);
    const Vec2 at = ScreenPoint(ctx, a[2], a[3]);
    PointerRouter& pointers = ctx.Pointers();
    const std::string name = "finger " + std::to_string(finger);
    if (phase == "down") {
        if (pointers.IsDown(finger)) throw ScriptError(name + " is already down");
        pointers.Down(finger, at);
    } else {
        if (!pointers.IsDown(finger)) throw ScriptError(name + " is not down");
        if (phase == "move")
            pointers.Move(finger, at);
        else
            pointers.Up(finger, at);
    }
}

}  // namespace

void AddPointerCommands(PlayCommands& commands) {
    commands.Add("screen", Screen);
    commands.Add("tap", Tap);
    commands.Add("touch", Touch);
}

}  // namespace rr::play
