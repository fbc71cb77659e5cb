/*
 * Flips one saved preference and keeps its label in step: OnEnable and Toggle both end in
 * ShowSize, which rereads the store, so no copy is held here.
 */
#include "frontend/TextSizeSetting.hpp"

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/PlayerPrefs.hpp"
#include "state/PreferenceKeys.hpp"

namespace rr {

void TextSizeSetting::OnEnable() {
    ShowSize();
}

void TextSizeSetting::Toggle() {
    // Any value but 1 counts as normal size, so a saved 2 toggles to 1.
    PlayerPrefs::SetInt(prefs::kLargeText, PlayerPrefs::GetInt(prefs::kLargeText) == 1 ? 0 : 1);
    ShowSize();
}

void TextSizeSetting::ShowSize() {
    Text* shown = label.Get();
    // By now Toggle has saved the new size, so a missing label costs only the display.
    if (!shown) {
        Log::Error("TextSizeSetting on " + GetGameObject().Name() +
                   ": label is not set; the size is not shown");
        return;
    }
    shown->text = PlayerPrefs::GetInt(prefs::kLargeText) == 1 ? largeText : normalText;
}

void TextSizeSetting::Describe(TypeBuilder<TextSizeSetting>& t) {
    using S = TextSizeSetting;
    t.Field("label", &S::label).Field("normalText", &S::normalText).Field("largeText", &S::largeText);
    t.Op("Toggle", &S::Toggle);
}

}  // namespace rr
