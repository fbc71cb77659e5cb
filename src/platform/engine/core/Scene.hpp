#pragma once
// A loaded scene: its root objects in file order, the ids its file gave them, and its build index.

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/GameObject.hpp"

namespace rr {

class Scene {
public:
    /// `buildIndex` is -1 for scenes outside the build list (the persistent scene, test scenes).
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_name; }
    int BuildIndex() const { return m_buildIndex; }

    /// A new active root object, created after the existing ones.
    GameObject& CreateObject(std::string name);
    std::span<const std::unique_ptr<GameObject>> Roots() const { return m_roots; }

    /// The object the scene file gave this id, or nullptr (unknown or destroyed).
    GameObject* FindById(std::string_view id) const;
    void SetId(std::string id, GameObject& object);
    /// The file id of `object`, or empty.
    std::string_view IdOf(const GameObject& object) const;

    /// While loading, objects and components are created without lifecycle calls.
    bool IsLoading() const { return m_loading; }
    void SetLoading(bool loading) { m_loading = loading; }

    /// Moves a root object, with its hierarchy, into this scene.
    void Adopt(std::unique_ptr<GameObject> root);
    /// Takes a root object out of this scene (nullptr if it is not one of its roots).
    std::unique_ptr<GameObject> Release(GameObject& root);

private:
    friend class Engine;
    static void SetSceneOf(GameObject& object, Scene* scene);

    std::string m_name;
    int m_buildIndex;
    bool m_loading = false;
    std::vector<std::unique_ptr<GameObject>> m_roots;
    std::map<std::string, Ref<GameObject>, std::less<>> m_ids;
};

}  // namespace rr
