/*
 * Enlarges the font sizes in a whole object tree once, at Awake, if the large-text preference is
 * 1.
 */
#include "level/TextScale.hpp"

#include <algorithm>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/PlayerPrefs.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "state/PreferenceKeys.hpp"

namespace rr {

void TextScale::Awake() {
    if (PlayerPrefs::GetInt(prefs::kLargeText) != 1) return;
    GameObject* scaled = root.Get();
    if (!scaled) {
        Log::Error("TextScale on " + GetGameObject().Name() + ": root is not set; no text is made larger");
        return;
    }
    ScaleTexts(*scaled, prefs::kLargeTextPercent);
}

void TextScale::ScaleTexts(GameObject& object, int percent) {
    // Adding 50 rounds to the nearest whole size: 25 at 130 percent is 3300 / 100 = 33. The result
    // overwrites the size, so a second pass would enlarge it again.
    if (Text* text = object.GetComponent<Text>())
        text->fontSize = std::max(1, (text->fontSize * percent + 50) / 100);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) ScaleTexts(*object.Child(i), percent);
}

void TextScale::Describe(TypeBuilder<TextScale>& t) {
    t.Field("root", &TextScale::root);
}

}  // namespace rr
