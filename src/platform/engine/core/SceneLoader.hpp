#pragma once
// Builds a scene from its JSON file (and the files it includes), in two passes: every object and
// component is created first, then every field is set, so references may point forward. A bad
// file gives one error naming the file, the JSON path and the problem, and no scene at all.
//
//   {"objects": [
//     {"id": "pause", "name": "PausePanel", "tag": "Untagged", "active": false,
//      "position": [0, 0], "rotation": 0,
//      "components": [{"type": "Button", "onClick": [{"target": "game", "component": "GamePlayScript",
//                                                     "method": "resumee"}]}],
//      "children": [ ... ]},
//     {"include": "levels/level01.json"}
//   ]}
//
// An include is replaced by the objects of the included file (paths are relative to the content
// directory and may not leave it).

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/base/Result.hpp"
#include "platform/engine/core/Scene.hpp"

namespace rr {

/// The scene, or "file: path: problem".
using SceneLoadResult = Result<std::unique_ptr<Scene>>;

class SceneLoader {
public:
    explicit SceneLoader(std::filesystem::path contentDir) : m_contentDir(std::move(contentDir)) {}

    /// Loads `file` (relative to the content directory). The scene comes back still loading: no
    /// lifecycle call has run; the engine runs them when it makes the scene active.
    SceneLoadResult Load(const std::filesystem::path& file, std::string name, int buildIndex) const;
    /// The same, from JSON text (tests); `fileLabel` names it in errors.
    SceneLoadResult LoadText(const std::string& text, const std::string& fileLabel, std::string name,
                             int buildIndex) const;

private:
    std::filesystem::path m_contentDir;
};

}  // namespace rr
