#pragma once
// Counts heap allocations. The benchmark program replaces the global operator new and delete, so
// every allocation anywhere in the process (engine containers, coroutine frames, std::function
// storage) goes through the counter.

#include <cstdint>

namespace rr::bench {

class AllocationCounter {
public:
    /// Allocations made through the global operator new since the program started.
    static std::uint64_t Total();

    /// Starts counting from now.
    AllocationCounter() : m_start(Total()) {}

    /// Allocations made since construction.
    std::uint64_t Count() const { return Total() - m_start; }

private:
    std::uint64_t m_start;
};

}  // namespace rr::bench
