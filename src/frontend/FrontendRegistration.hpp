#pragma once
// Registration of the front end: Splash, SceneLoad and MainScript.

namespace rr {

/// Registers the front end's component types. Call at start-up, before any scene loads; calling
/// it again changes nothing. MainScript also publishes the selection's statics (MainScript.levelno).
void RegisterFrontendComponents();

}  // namespace rr
