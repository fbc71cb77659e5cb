/*
 * Adds eight component types to the shared ComponentRegistry, each under its C++ class name.
 * KeyShortcut comes from its own header, the other seven from UiComponents.hpp.
 */
#include "platform/engine/ui/EngineUiComponents.hpp"

#include "platform/engine/core/ComponentRegistry.hpp"
#include "platform/engine/ui/KeyShortcut.hpp"
#include "platform/engine/ui/UiComponents.hpp"

namespace rr {

void RegisterEngineUiComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Register<RectTransform>("RectTransform");
    r.Register<Canvas>("Canvas");
    r.Register<Text>("Text");
    r.Register<Image>("Image");
    r.Register<Button>("Button");
    r.Register<EventTrigger>("EventTrigger");
    r.Register<Animator>("Animator");
    r.Register<KeyShortcut>("KeyShortcut");
}

}  // namespace rr
