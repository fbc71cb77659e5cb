#pragma once
// What a rewarded ad pays the player who watched it, as the ad unit defines it.

#include <string>

namespace rr {

struct Reward {
    std::string type;     ///< "coins"
    double amount = 0.0;  ///< how many of `type`

    bool operator==(const Reward&) const = default;
};

}  // namespace rr
