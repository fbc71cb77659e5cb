#pragma once
// What a load asks the network for beyond the ad unit: targeting keywords and network extras.
// A default-made request carries no settings. The simulated network accepts and ignores both.

#include <map>
#include <string>
#include <vector>

namespace rr {

struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

}  // namespace rr
