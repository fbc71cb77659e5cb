/*
 * Owns root objects through a list and finds objects by id through a map. A hierarchy changes
 * scene by Release from one and Adopt into the other, which re-points the scene pointer of the
 * whole subtree.
 */
#include "platform/engine/core/Scene.hpp"

#include <algorithm>

namespace rr {
Scene::Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name) {
    auto object = std::make_unique<GameObject>(std::move(name));
    object->m_scene = this;
    m_roots.push_back(std::move(object));
    return *m_roots.back();
}

GameObject* Scene::FindById(std::string_view id) const {
    auto it = m_ids.find(id);
    return it == m_ids.end() ? nullptr : it->second.Get();
}

void Scene::SetId(std::string id, GameObject& object) { m_ids[std::move(id)] = &object; }

std::string_view Scene::IdOf(const GameObject& object) const {
    // Scans linearly, since the map is keyed by id. The returned view points into the map's key,
    // so it lasts only as long as that entry.
    for (const auto& [id, ref] : m_ids)
        if (ref.Get() == &object) return id;
    return {};
}

void Scene::Adopt(std::unique_ptr<GameObject> root) {
    SetSceneOf(*root, this);
    m_roots.push_back(std::move(root));
}

void Scene::SetSceneOf(GameObject& object, Scene* scene) {
    object.m_scene = scene;
    for (auto& child : object.m_children) SetSceneOf(*child, scene);
}

std::unique_ptr<GameObject> Scene::Release(GameObject& root) {
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [&](const auto& p) { return p.get() == &root; });
    if (it == m_roots.end()) return nullptr;
    // Ownership moves out first, because erasing a filled entry would destroy the object.
    std::unique_ptr<GameObject> out = std::move(*it);
    m_roots.erase(it);
    return out;
}

}  // namespace rr
