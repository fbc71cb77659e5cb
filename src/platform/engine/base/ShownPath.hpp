#pragma once
// How a path appears in the log and on the screen.

#include <filesystem>
#include <string>

namespace rr {

/// The path as the log shows it (UTF-8).
std::string ShownPath(const std::filesystem::path& path);

}  // namespace rr
