/*
 * Mirrors the source's active state onto the mark; the last state is remembered, so SetActive runs
 * only on a change. A missing source counts as hidden.
 */
#include "level/ShapeMark.hpp"

#include "platform/engine/core/GameObject.hpp"

namespace rr {

void ShapeMark::Update() {
    const GameObject* watched = source.Get();
    const int shown = watched && watched->ActiveInHierarchy() ? 1 : 0;
    if (shown == m_shown) return;
    m_shown = shown;
    if (GameObject* shape = mark.Get()) shape->SetActive(shown == 1);
}

void ShapeMark::Describe(TypeBuilder<ShapeMark>& t) {
    t.Field("source", &ShapeMark::source).Field("mark", &ShapeMark::mark);
}

}  // namespace rr
