/*
 * Registers the command that draws the current frame into a PNG file. Screenshot checks the
 * argument count, the file ending and the size in that order, and only then hands over to the
 * renderer, so a bad argument fails before anything is drawn. Every refusal leaves as a
 * ScriptError.
 */
#include "app/play/PictureCommands.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "app/play/PointerCommands.hpp"
#include "platform/render/GameRenderer.hpp"

namespace rr::play {
namespace {

constexpr const char* kUsage = "screenshot FILE.png [WxH]";
constexpr int kMinSide = 16;
constexpr int kMaxSide = 8192;

bool EndsWithPng(const std::string& file) {
    // Five characters is one more than the ending, so a bare ".png" with no name before it is
    // refused.
    if (file.size() < 5) return false;
    std::string ending = file.substr(file.size() - 4);
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ending == ".png";
}

void Screenshot(PlayContext& ctx, const Args& a) {
    RequireArgs(a, 1, 2, kUsage);
    const std::string file = Unquote(a[0]);
    if (!EndsWithPng(file)) throw ScriptError("screenshot writes a .png file, got \"" + file + "\"");
    const ScreenSize size = a.size() == 2 ? ParseScreenSize(a[1], "screenshot WxH", kMinSide, kMaxSide)
                                          : ctx.GetEngine().GetScreenSize();
    // A WxH argument has already passed these limits, but the default size has not: `screen`
    // accepts 1 to 16384 a side, so after `screen 10x10` a plain `screenshot` stops here.
    if (size.width < kMinSide || size.height < kMinSide || size.width > kMaxSide || size.height > kMaxSide)
        throw ScriptError("screenshot draws " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) +
                          " pixels a side; the screen is " + std::to_string(size.width) + "x" +
                          std::to_string(size.height) + ": give WxH");
    Engine& engine = ctx.GetEngine();
    const Status saved = render::SavePicture(engine, engine.Settings().contentDir, size, file);
    if (!saved) throw ScriptError("screenshot: " + saved.Error());
}

}  // namespace

void AddPictureCommands(PlayCommands& commands) {
    commands.Add("screenshot", Screenshot);
}

}  // namespace rr::play
