/*
 * Builds numbered preference keys; the differing prefixes keep level 3 and vehicle 3 apart.
 */
#include "state/PreferenceKeys.hpp"

namespace rr::prefs {

std::string LevelKey(int level) {
    return "level" + std::to_string(level);
}
std::string VehicleKey(int vehicle) {
    return "Vehicle" + std::to_string(vehicle);
}

}  // namespace rr::prefs
