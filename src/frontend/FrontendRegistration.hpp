#pragma once
// Registration of the front end: Splash, SceneLoad and MainScript.

namespace rr {

/// Registers the front end's component types. Call at start-up, before any scene loads; calling
/// it again changes nothing. MainScript's selection statics are published by Selection::Register.
void RegisterFrontendComponents();

}  // namespace rr
