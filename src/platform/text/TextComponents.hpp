#pragma once
// Registration of the text package: the TextField component.

namespace rr {

/// Registers TextField with its fields, its read-only layout results (`lineCount`,
/// `preferredWidth`, `preferredHeight`) and ForceLayout. Call at start-up, after the engine's
/// components and before any scene loads; calling it again changes nothing.
void RegisterTextComponents();

}  // namespace rr
