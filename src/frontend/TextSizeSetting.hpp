#pragma once
// The More settings screen's text size: one button that switches the level's HUD and panel texts
// between the size they are made at and larger (prefs::kLargeText), its label saying which.

#include <string>

#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/ComponentType.hpp"
#include "platform/engine/ui/UiComponents.hpp"

namespace rr {

class TextSizeSetting : public Component {
public:
    /// The button's label, and what it says for each size.
    Ref<Text> label;
    std::string normalText = "Normal";
    std::string largeText = "Large";

    /// Shows the saved size.
    void OnEnable() override;
    /// Normal to large and back; saved at once.
    void Toggle();

    /// Fields above; operation Toggle.
    static void Describe(TypeBuilder<TextSizeSetting>& t);

private:
    void ShowSize();
};

}  // namespace rr
