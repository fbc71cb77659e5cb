#pragma once

namespace rr {

/// Registers the engine's UI component types (layout, text, images, buttons, events, animation,
/// key shortcuts). Call once at start.
void RegisterEngineUiComponents();

}  // namespace rr
