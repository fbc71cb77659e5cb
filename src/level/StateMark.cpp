/*
 * Copies whether the source is active in the hierarchy to the mark, acting only when that differs
 * from the remembered state; no source means hidden.
 */
#include "level/StateMark.hpp"

#include "platform/engine/GameObject.hpp"

namespace rr {

void StateMark::Update() {
    const GameObject* watched = source.Get();
    const int shown = watched && watched->ActiveInHierarchy() ? 1 : 0;
    if (shown == m_shown) return;
    m_shown = shown;
    if (GameObject* shape = mark.Get()) shape->SetActive(shown == 1);
}

void StateMark::Describe(TypeBuilder<StateMark>& t) {
    t.Field("source", &StateMark::source).Field("mark", &StateMark::mark);
}

}  // namespace rr
