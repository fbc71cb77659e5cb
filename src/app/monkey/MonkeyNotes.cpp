/*
 * Keeps a bounded queue of formatted lines: a new line joins the back, and past kKept the front
 * one goes.
 */
#include "app/monkey/MonkeyNotes.hpp"

#include <utility>

namespace rr {

void MonkeyNotes::Add(std::uint64_t event, std::string what) {
    m_recent.push_back("event " + std::to_string(event) + ": " + std::move(what));
    if (m_recent.size() > kKept) m_recent.pop_front();
}

std::vector<std::string> MonkeyNotes::Recent() const {
    return {m_recent.begin(), m_recent.end()};
}

}  // namespace rr
