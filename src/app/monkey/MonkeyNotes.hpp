#pragma once
// What the monkey did lately: the last events, each noted as "event N: what", for the report of a
// break.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace rr {

class MonkeyNotes {
public:
    /// Notes `what` under event number `event`, forgetting the oldest note past the last 40.
    void Add(std::uint64_t event, std::string what);
    /// The notes kept, oldest first.
    std::vector<std::string> Recent() const;

private:
    static constexpr std::size_t kKept = 40;
    std::deque<std::string> m_recent;
};

}  // namespace rr
