// The scene loader given a scene file and the files it may include, all arbitrary. The input is
// the scene file, then each further file after a line "@@ NAME" (NAME relative to the content
// folder, as an include names it):
//
//   {"objects": [{"include": "levels/level01.json"}]}
//   @@ levels/level01.json
//   {"objects": [...]}
//
// A load either gives a scene or one error line; anything else (a crash, a sanitizer report, an
// exception out of the loader, an error of more than one line) is a finding.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/SceneLoader.hpp"

namespace {

constexpr std::string_view kMarker = "\n@@ ";

// Only names that stay inside the content folder are written; the loader is still given any name.
bool Writable(const std::filesystem::path& name) {
    const std::filesystem::path normal = name.lexically_normal();
    return !normal.empty() && normal.is_relative() && *normal.begin() != ".." && normal.native().size() < 200 &&
           normal.native().find('\0') == std::string::npos && normal != "scene.json";
}

void WriteFiles(std::string_view input, const std::filesystem::path& content) {
    std::size_t end = input.find(kMarker);
    rr::fuzz::WriteFile(content / "scene.json", input.substr(0, end));
    while (end != std::string_view::npos) {
        const std::size_t nameStart = end + kMarker.size();
        const std::size_t nameEnd = input.find('\n', nameStart);
        if (nameEnd == std::string_view::npos) return;
        end = input.find(kMarker, nameEnd);
        const std::filesystem::path name(std::string(input.substr(nameStart, nameEnd - nameStart)));
        const std::size_t textEnd = end == std::string_view::npos ? input.size() : end;
        if (Writable(name)) rr::fuzz::WriteFile(content / name, input.substr(nameEnd + 1, textEnd - nameEnd - 1));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const rr::fuzz::Input input;
    const std::filesystem::path content = rr::fuzz::FreshFolder("content");
    WriteFiles(rr::fuzz::AsText(data, size), content);

    rr::EngineSettings settings;
    settings.contentDir = content;
    rr::Engine engine(settings);
    const rr::SceneLoadResult loaded = rr::SceneLoader(content).Load("scene.json", "Fuzz", -1);
    if (!loaded && (loaded.Error().empty() || loaded.Error().find('\n') != std::string::npos)) {
        std::fprintf(stderr, "scene load failed without one error line: \"%s\"\n", loaded.Error().c_str());
        std::abort();
    }
    return 0;
}
