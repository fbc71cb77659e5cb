/*
 * Enters the engine's component types in the process-wide ComponentRegistry. Each string is the
 * name by which a lookup finds the type, as event lists do when they read their JSON, so renaming
 * one breaks content that uses it.
 */
#include "platform/engine/EngineComponents.hpp"

#include "platform/engine/AudioSource.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/DontDestroyOnLoad.hpp"
#include "platform/engine/KeyShortcut.hpp"
#include "platform/engine/UiComponents.hpp"

namespace rr {

void RegisterEngineComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Register<RectTransform>("RectTransform");
    r.Register<Canvas>("Canvas");
    r.Register<Text>("Text");
    r.Register<Image>("Image");
    r.Register<Button>("Button");
    r.Register<EventTrigger>("EventTrigger");
    r.Register<Animator>("Animator");
    r.Register<KeyShortcut>("KeyShortcut");
    r.Register<AudioSource>("AudioSource");
    r.Register<DontDestroyOnLoad>("DontDestroyOnLoad");
}

}  // namespace rr
