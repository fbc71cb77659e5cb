/*
 * Loads the scene list from build.json, all or nothing, and looks scenes up by position or by
 * name.
 */
#include "platform/engine/BuildList.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine/SceneLoader.hpp"

namespace rr {

std::optional<BuildList> BuildList::Read(const std::filesystem::path& contentDir, std::string& error) {
    nlohmann::json doc;
    if (!SceneLoader::ReadJson(contentDir / "build.json", "build.json", doc, error)) return std::nullopt;
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        error = "build.json: expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}";
        return std::nullopt;
    }
    BuildList list;
    const auto& scenes = doc["scenes"];
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const auto& s = scenes[i];
        // The order of these tests matters: s is const, and operator[] on a const JSON object must
        // not be given a missing key, so contains comes first each time.
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
            !s["file"].is_string()) {
            error = "build.json: scenes[" + std::to_string(i) + "]: expected {\"name\": string, \"file\": string}";
            return std::nullopt;
        }
        list.Add({s["name"].get<std::string>(), s["file"].get<std::string>()});
    }
    return list;
}

const BuildScene* BuildList::At(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_scenes.size()) return nullptr;
    return &m_scenes[static_cast<std::size_t>(index)];
}

// The first match wins, so a duplicated name gives its lowest index. An unknown or differently
// cased name gives -1, which At in turn answers with nullptr.
int BuildList::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < m_scenes.size(); ++i)
        if (m_scenes[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace rr
