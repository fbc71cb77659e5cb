/*
 * Converts adapter states to and from their names; parsing is exact and case-sensitive, so "ready"
 * gives nullopt, not NotReady.
 */
#include "platform/adsdk/InitializationStatus.hpp"

namespace rr {

std::string_view AdapterStateName(AdapterState state) {
    return state == AdapterState::Ready ? "Ready" : "NotReady";
}

std::optional<AdapterState> ParseAdapterState(std::string_view name) {
    if (name == "Ready") return AdapterState::Ready;
    if (name == "NotReady") return AdapterState::NotReady;
    return std::nullopt;
}

}  // namespace rr
