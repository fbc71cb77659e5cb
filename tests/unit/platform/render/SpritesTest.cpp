// The game's art is SVG text in content/sprites/NAME.svg, rasterised by SDL2_image's SVG loader
// (nanosvg). Every sprite a scene or level names, and every sprite the renderer draws on its own,
// needs its file; every file must rasterise to something visible. nanosvg skips what it cannot
// draw without a word, so the sources keep to the elements it draws.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace rr {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = fs::path(ROADRULES_SOURCE_DIR) / "content";
const fs::path kSprites = kContent / "sprites";

/// Sprites the renderer draws without a scene naming them: world markers for trigger volumes,
/// lights over the vehicle, the HUD and ad icons, and the stand-in for a missing sprite.
// clang-format off
constexpr std::string_view kRendererSprites[] = {
    "placeholder", "ground", "wall", "junction",
    "signal-red", "signal-green", "stop-line", "zebra-crossing", "finish-line", "diversion-sign", "marker-speed-30",
    "marker-indicator-left", "marker-indicator-right", "marker-indicator-off", "marker-check",
    "brake-lights", "indicator-light", "halo-warning", "halo-danger", "ad-frame",
    "icon-engine-key", "icon-pause", "icon-indicator-left", "icon-indicator-right", "icon-hazard",
    "icon-brake", "icon-accelerator", "icon-close", "icon-back", "icon-settings", "icon-music",
    "icon-sound", "icon-garage", "icon-home", "icon-restart", "icon-next", "icon-skip",
};
// clang-format on

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Every Image sprite of the scenes in build.json and of the files they include, each with the
/// first file that names it. `filesRead` counts scene and included files.
struct SpriteUse {
    std::map<std::string, std::string> firstUser;
    int filesRead = 0;
};

void CollectFile(const std::string& relative, SpriteUse& use);

void CollectObject(const json& object, const std::string& file, SpriteUse& use) {
    if (object.contains("include")) CollectFile(object["include"].get<std::string>(), use);
    for (const json& component : object.value("components", json::array())) {
        if (component.value("type", "") == "Image" && component.contains("sprite")) {
            use.firstUser.emplace(component["sprite"].get<std::string>(), file);
        }
    }
    for (const json& child : object.value("children", json::array())) CollectObject(child, file, use);
}

void CollectFile(const std::string& relative, SpriteUse& use) {
    const fs::path path = kContent / relative;
    ASSERT_TRUE(fs::is_regular_file(path)) << relative << " is named but missing";
    const json scene = json::parse(ReadText(path), nullptr, false);
    ASSERT_FALSE(scene.is_discarded()) << relative << " is not valid JSON";
    ++use.filesRead;
    for (const json& object : scene.value("objects", json::array())) CollectObject(object, relative, use);
}

std::vector<fs::path> SvgFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kSprites)) {
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    }
    return files;
}

TEST(SpritesTest, EveryNamedSpriteHasItsSvg) {
    const json build = json::parse(ReadText(kContent / "build.json"), nullptr, false);
    ASSERT_FALSE(build.is_discarded()) << "build.json is not valid JSON";
    SpriteUse use;
    int scenes = 0;
    for (const json& scene : build.value("scenes", json::array())) {
        CollectFile(scene["file"].get<std::string>(), use);
        ++scenes;
    }
    ASSERT_GT(scenes, 0);
    ASSERT_GT(use.filesRead, scenes) << "no level was reached through an include";
    ASSERT_FALSE(use.firstUser.empty());

    for (const auto& [sprite, file] : use.firstUser) {
        EXPECT_TRUE(fs::is_regular_file(kSprites / (sprite + ".svg")))
            << file << " names sprite \"" << sprite << "\", which has no sprites/" << sprite << ".svg";
    }
    for (std::string_view sprite : kRendererSprites) {
        EXPECT_TRUE(fs::is_regular_file(kSprites / (std::string(sprite) + ".svg")))
            << "the renderer draws \"" << sprite << "\", which has no svg";
    }
}

TEST(SpritesTest, EverySvgRasterisesToVisiblePixels) {
    const std::vector<fs::path> files = SvgFiles();
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string svg = ReadText(file);
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        ASSERT_NE(rw, nullptr) << SDL_GetError();
        SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, 64, 64);
        SDL_RWclose(rw);
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgba, nullptr) << SDL_GetError();

        int visible = 0;
        const auto* pixels = static_cast<const Uint8*>(rgba->pixels);
        for (int y = 0; y < rgba->h; ++y) {
            for (int x = 0; x < rgba->w; ++x) visible += pixels[y * rgba->pitch + x * 4 + 3] > 0 ? 1 : 0;
        }
        EXPECT_GT(rgba->w, 0);
        EXPECT_GT(rgba->h, 0);
        EXPECT_GT(visible, 0) << "rasterises to nothing visible";
        SDL_FreeSurface(rgba);
    }
}

// nanosvg draws these elements and ignores every other one (text, use, image, style, filters,
// masks, clip paths). It reads a bare number in a bounding-box gradient as user units, not as a
// fraction of the shape, which turns the gradient into one flat colour: those take percentages.
TEST(SpritesTest, EverySvgKeepsToWhatTheLoaderDraws) {
    const std::set<std::string> drawn = {
        "svg",      "g",       "defs", "rect",           "circle",         "ellipse", "line",
        "polyline", "polygon", "path", "linearGradient", "radialGradient", "stop"};
    const std::regex tag(R"(<([A-Za-z][A-Za-z0-9]*)([^>]*)>)");
    const std::regex bareCoordinate(R"(\b(x1|y1|x2|y2|cx|cy|r|fx|fy)="-?[0-9.]+")");
    for (const fs::path& file : SvgFiles()) {
        SCOPED_TRACE(file.filename().string());
        const std::string svg = ReadText(file);
        EXPECT_NE(svg.find("viewBox=\""), std::string::npos)
            << "the renderer takes the aspect from the viewBox";
        EXPECT_EQ(svg.find("href"), std::string::npos) << "no references to other files";
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tag); it != std::sregex_iterator();
             ++it) {
            const std::string name = (*it)[1];
            const std::string attributes = (*it)[2];
            EXPECT_TRUE(drawn.contains(name)) << "<" << name << "> is not drawn";
            const bool gradient = name == "linearGradient" || name == "radialGradient";
            if (gradient && attributes.find("userSpaceOnUse") == std::string::npos) {
                EXPECT_FALSE(std::regex_search(attributes, bareCoordinate))
                    << "<" << name << "> gives a bounding-box coordinate without %";
            }
        }
    }
}

}  // namespace
}  // namespace rr
