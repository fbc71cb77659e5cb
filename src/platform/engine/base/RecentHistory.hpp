#pragma once
// The most recent entries of a sequence that grows for as long as the app runs (log lines, sounds
// played), with positions that count every entry ever added. Tests and play scripts read what came
// after a position; a session of hours keeps no more than twice `keep` entries.

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace rr {

template <class T>
class RecentHistory {
public:
    explicit RecentHistory(std::size_t keep) : m_keep(keep > 0 ? keep : 1) {}

    void Add(T entry) {
        // Dropping the older half at once keeps adding O(1) amortised and the kept part contiguous.
        if (m_entries.size() >= 2 * m_keep) {
            const std::size_t drop = m_entries.size() - m_keep;
            m_entries.erase(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(drop));
            m_dropped += drop;
        }
        m_entries.push_back(std::move(entry));
    }

    /// The position the next entry will have.
    std::size_t End() const { return m_dropped + m_entries.size(); }
    /// The kept entries from `position` on; those older than the kept ones are gone.
    std::span<const T> Since(std::size_t position) const {
        const std::size_t from = position > m_dropped ? position - m_dropped : 0;
        if (from >= m_entries.size()) return {};
        return std::span<const T>(m_entries).subspan(from);
    }
    /// Every kept entry, oldest first.
    std::span<const T> Kept() const { return m_entries; }
    std::size_t KeptCount() const { return m_entries.size(); }
    std::size_t Capacity() const { return 2 * m_keep; }
    /// Forgets everything; positions start again at 0.
    void Clear() {
        m_entries.clear();
        m_dropped = 0;
    }

private:
    std::size_t m_keep;
    std::size_t m_dropped = 0;
    std::vector<T> m_entries;
};

}  // namespace rr
