#include "app/play/PointerCommands.hpp"

#include <cmath>
#include <iostream>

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

/// (X, Y) in pixels on the screen the script set, or ScriptError.
Vec2 ScreenPoint(PlayContext& ctx, const std::string& xWord, const std::string& yWord) {
    const double x = NumberArg(xWord, "X"), y = NumberArg(yWord, "Y");
    const ScreenSize screen = ctx.Input().GetScreenSize();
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
    const ScreenSize screen = ParseScreenSize(a[0], "screen WxH", 1, kMaxScreenSide);
    ctx.Input().SetScreenSize(screen);
    ctx.GetEngine().SetScreenSize(screen);
}

/// Prints where an element is on the script's screen, "rect PATH X Y W H" in whole pixels (its
/// centre is X + W/2, Y + H/2), so tools that drive the real window know where to click.
void Rect(PlayContext& ctx, const Args& a) {
    RequireArgs(a, 1, 1, "rect PATH");
    const GameObject& object = ctx.ResolveObject(a[0]);
    const std::optional<ScreenRect> rect = ScreenRectOf(object, ctx.GetEngine().GetScreenSize());
    if (!rect) throw ScriptError(Unquote(a[0]) + " is under no canvas");
    std::cout << "rect " << Unquote(a[0]) << ' ' << std::lround(rect->x) << ' ' << std::lround(rect->y) << ' '
              << std::lround(rect->width) << ' ' << std::lround(rect->height) << std::endl;
}

void Tap(PlayContext& ctx, const Args& a) {
    RequireArgs(a, 2, 2, "tap X Y");
    const Vec2 at = ScreenPoint(ctx, a[0], a[1]);
    ctx.Input().PointerDown(kTapFinger, at);
    ctx.Input().PointerUp(kTapFinger, at);
}

void Touch(PlayContext& ctx, const Args& a) {
    RequireArgs(a, 4, 4, "touch down|move|up ID X Y");
    const std::string phase = Unquote(a[0]);
    if (phase != "down" && phase != "move" && phase != "up")
        throw ScriptError("usage: touch down|move|up ID X Y");
    const PointerId finger = FingerId(a[1]);
    const Vec2 at = ScreenPoint(ctx, a[2], a[3]);
    InputRouter& input = ctx.Input();
    const std::string name = "finger " + std::to_string(finger);
    if (phase == "down") {
        if (input.IsPointerDown(finger)) throw ScriptError(name + " is already down");
        input.PointerDown(finger, at);
    } else {
        if (!input.IsPointerDown(finger)) throw ScriptError(name + " is not down");
        if (phase == "move")
            input.PointerMove(finger, at);
        else
            input.PointerUp(finger, at);
    }
}

}  // namespace

ScreenSize ParseScreenSize(const std::string& word, const char* what, int minSide, int maxSide) {
    const std::string text = Unquote(word);
    const auto fail = [&]() -> ScriptError {
        return ScriptError(std::string(what) + " takes two whole numbers from " + std::to_string(minSide) +
                           " to " + std::to_string(maxSide) + " such as 1280x720, got \"" + text + "\"");
    };
    ScreenSize size;
    const char* const end = text.data() + text.size();
    const auto [afterWidth, widthError] = std::from_chars(text.data(), end, size.width);
    if (widthError != std::errc{} || afterWidth == end || *afterWidth != 'x') throw fail();
    const auto [afterHeight, heightError] = std::from_chars(afterWidth + 1, end, size.height);
    if (heightError != std::errc{} || afterHeight != end) throw fail();
    if (size.width < minSide || size.height < minSide || size.width > maxSide || size.height > maxSide)
        throw fail();
    return size;
}

void AddPointerCommands(PlayCommands& commands) {
    commands.Add("screen", Screen);
    commands.Add("tap", Tap);
    commands.Add("rect", Rect);
    commands.Add("touch", Touch);
}

}  // namespace rr::play
