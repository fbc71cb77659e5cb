/*
 * Turns build.json into a scene list whose array order gives the build indices; the first
 * malformed entry fails the whole read, so no partial list is returned.
 */
#include "platform/engine/core/BuildList.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine/store/JsonFile.hpp"

namespace rr {

Result<BuildList> BuildList::Read(const std::filesystem::path& contentDir) {
    Result<nlohmann::json> read = ReadJsonFile(contentDir / "build.json", "build.json");
    if (!read) return Fail(read.Error());
    nlohmann::json& doc = *read;
    // The order matters: doc["scenes"] on a non-const object would insert a missing key, so
    // contains is asked first.
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        return Fail("build.json: expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}");
    BuildList list;
    const auto& scenes = doc["scenes"];
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const auto& s = scenes[i];
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
            !s["file"].is_string())
            return Fail("build.json: scenes[" + std::to_string(i) + "]: expected {\"name\": string, \"file\": string}");
        list.Add({s["name"].get<std::string>(), s["file"].get<std::string>()});
    }
    return list;
}

const BuildScene* BuildList::At(int index) const {
    // With three scenes, index 2 is the last one found; 3 and -1 give nullptr.
    if (index < 0 || static_cast<std::size_t>(index) >= m_scenes.size()) return nullptr;
    return &m_scenes[static_cast<std::size_t>(index)];
}

// If two scenes share a name, the lower index wins.
int BuildList::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < m_scenes.size(); ++i)
        if (m_scenes[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace rr
