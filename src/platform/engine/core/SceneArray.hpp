#pragma once
// Game components read their scene-edited arrays (panels, vehicles, levels, sounds, texts,
// prices) at fixed indices, and the scene is trusted to supply them. When it does not, nothing
// crashes: an index outside the array, or an element that is unset or whose object is gone,
// writes one error line naming the component, the field and the index, and the caller skips
// that step.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Ref.hpp"

namespace rr {

/// Writes "<owner>: <field>[<index>] is outside the array of <size>; <step> skipped".
void ReportIndexOutside(std::string_view owner, std::string_view field, long long index, std::size_t size);
/// Writes "<owner>: <field>[<index>] is not set or its object is gone; step skipped".
void ReportElementMissing(std::string_view owner, std::string_view field, long long index);

/// Element `index` of a scene array of references, or nullptr after an error line.
template <class T>
T* SceneArrayAt(const std::vector<Ref<T>>& array, long long index, std::string_view owner,
                std::string_view field) {
    if (index < 0 || static_cast<unsigned long long>(index) >= array.size()) {
        ReportIndexOutside(owner, field, index, array.size());
        return nullptr;
    }
    T* element = array[static_cast<std::size_t>(index)].Get();
    if (!element) ReportElementMissing(owner, field, index);
    return element;
}

/// Element `index` of a scene array of plain values (texts, prices), or nullptr after an error line.
template <class T>
const T* SceneArrayAt(const std::vector<T>& array, long long index, std::string_view owner,
                      std::string_view field) {
    if (index < 0 || static_cast<unsigned long long>(index) >= array.size()) {
        ReportIndexOutside(owner, field, index, array.size());
        return nullptr;
    }
    return &array[static_cast<std::size_t>(index)];
}

}  // namespace rr
