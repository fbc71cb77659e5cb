/*
 * Makes the UI component types known by name to the shared registry, and gives the dialog's type
 * one hand-built field that can be read but refuses writes.
 */
#include "ui/UiRegistration.hpp"

#include "platform/engine/core/ComponentRegistry.hpp"
#include "ui/AlertMessage.hpp"
#include "ui/AlertRequest.hpp"
#include "ui/DamagedSaveNotice.hpp"
#include "ui/StateMark.hpp"

namespace rr {

void RegisterUiComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // AlertMessage stands for the whole set: once it is found, none of the four types is
    // registered again.
    if (registry.Find(typeid(AlertMessage))) return;
    ComponentType& alert = registry.Register<AlertMessage>("AlertMessage");
    // Private state, readable by play scripts and inspection only.
    FieldInfo called;
    called.name = "showAlertCalled";
    called.get = [](const Component& c) {
        return FieldCodec<bool>::ToValue(static_cast<const AlertMessage&>(c).ShowAlertCalled());
    };
    // A write returns an error and leaves the component untouched.
    called.set = [](Component&, const Json&, const ReadContext&) -> ReadResult {
        return JsonError{"", "showAlertCalled is the dialog's own state and cannot be set"};
    };
    alert.AddField(std::move(called));
    registry.Register<AlertRequest>("AlertRequest");
    registry.Register<StateMark>("StateMark");
    registry.Register<DamagedSaveNotice>("DamagedSaveNotice");
}

}  // namespace rr
