/*
 * Copies the path's UTF-8 bytes from char8_t into a plain std::string.
 */
#include "platform/engine/base/ShownPath.hpp"

namespace rr {

std::string ShownPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace rr
