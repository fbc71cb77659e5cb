#pragma once
// The scenes of the build (content/build.json), by index: 0 the splash scene, 1 the main menu,
// 2 "GamePlay".

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Result.hpp"

namespace rr {

struct BuildScene {
    std::string name;
    std::filesystem::path file;  ///< relative to the content directory
};

class BuildList {
public:
    /// Reads `contentDir/build.json`; a failure says what and where.
    static Result<BuildList> Read(const std::filesystem::path& contentDir);

    std::size_t Count() const { return m_scenes.size(); }
    const BuildScene* At(int index) const;
    /// The build index of the scene called `name`, or -1.
    int IndexOf(std::string_view name) const;
    void Add(BuildScene scene) { m_scenes.push_back(std::move(scene)); }

private:
    std::vector<BuildScene> m_scenes;
};

}  // namespace rr
