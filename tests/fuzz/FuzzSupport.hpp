#pragma once
// What the fuzz targets share: the game's component types and play commands registered as at
// start-up, a quiet console, and a scratch folder of this process (on a memory file system where
// there is one) that each input's files are written into and that goes away with the process.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rr::fuzz {

/// One input's run: the first one registers everything and silences the console; each one leaves
/// the log's capture empty, so a run allocates nothing that outlives it unless something leaks.
class Input {
public:
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
};

/// This process's scratch folder, made on first use.
const std::filesystem::path& Scratch();

/// A folder `name` under the scratch folder, emptied (made when missing).
std::filesystem::path FreshFolder(std::string_view name);

/// Writes `bytes` into `file` (its folder made), replacing what was there.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

/// The bytes of `file`; nullopt when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

/// A store's promise that a file it could not use is moved aside exactly as it was found: when
/// FILE.damaged-1 exists it must hold `original`. Aborts (a finding) when it does not.
void CheckMovedAsideIntact(const std::filesystem::path& file, std::string_view original);

/// Aborts with `what` when `holds` is false: the fuzzer reports it as a crash.
void Require(bool holds, const char* what);

/// The input as text.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace rr::fuzz
