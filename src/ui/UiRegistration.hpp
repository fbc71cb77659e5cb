#pragma once
// Registration of the alert dialog's components: AlertMessage and AlertRequest.

namespace rr {

/// Registers AlertMessage (with its static `instance` and the read-only `showAlertCalled`) and
/// AlertRequest. Call at start-up, after the text package and before any scene loads; calling it
/// again changes nothing.
void RegisterUiComponents();

}  // namespace rr
