/*
 * Writes the error lines for failed lookups in scene arrays; both reports only log, and the
 * SceneArrayAt templates return the nullptr that makes callers skip.
 */
#include "platform/engine/core/SceneArray.hpp"

#include "platform/engine/base/Log.hpp"

namespace rr {
namespace {

// Owner "Shop", field "prices" and index 7 give "Shop: prices[7]"; the signed index lets -1 print
// as -1.
std::string Element(std::string_view owner, std::string_view field, long long index) {
    return std::string(owner) + ": " + std::string(field) + "[" + std::to_string(index) + "]";
}

}  // namespace

void ReportIndexOutside(std::string_view owner, std::string_view field, long long index, std::size_t size) {
    Log::Error(Element(owner, field, index) + " is outside the array of " + std::to_string(size) +
               "; step skipped");
}

void ReportElementMissing(std::string_view owner, std::string_view field, long long index) {
    Log::Error(Element(owner, field, index) + " is not set or its object is gone; step skipped");
}

}  // namespace rr
