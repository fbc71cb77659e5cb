#pragma once
// What the start of the ad SDK found: the state of each of the network's adapters (the network's
// own and its mediation partners), by adapter class name.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rr {

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
    AdapterState initializationState = AdapterState::NotReady;
    std::string description;  ///< "Ready.", "Timeout.", ...
    int latencyMillis = 0;    ///< how long the adapter took to start

    bool operator==(const AdapterStatus&) const = default;
};

/// "NotReady" or "Ready".
std::string_view AdapterStateName(AdapterState state);
std::optional<AdapterState> ParseAdapterState(std::string_view name);

class InitializationStatus {
public:
    explicit InitializationStatus(std::map<std::string, AdapterStatus, std::less<>> adapters)
        : m_adapters(std::move(adapters)) {}

    const std::map<std::string, AdapterStatus, std::less<>>& AdapterStatusMap() const { return m_adapters; }
    /// The adapter's status, or nullptr for an adapter the network does not have.
    const AdapterStatus* AdapterStatusFor(std::string_view adapterClassName) const {
        const auto found = m_adapters.find(adapterClassName);
        return found != m_adapters.end() ? &found->second : nullptr;
    }

private:
    std::map<std::string, AdapterStatus, std::less<>> m_adapters;
};

}  // namespace rr
