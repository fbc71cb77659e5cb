/*
 * Builds an engine, has it read its build list and then loads the chosen scene, passing on the
 * first failure.
 */
#include "app/start/GameStart.hpp"

#include <utility>

#include "platform/engine/base/Log.hpp"

namespace rr {
namespace {

Status LoadFirstScene(Engine& engine, const FirstScene& first) {
    if (const int* index = std::get_if<int>(&first)) return engine.LoadSceneNow(*index);
    if (const std::string_view* name = std::get_if<std::string_view>(&first))
        return engine.LoadSceneNow(*name);
    // No scene asked for counts as success.
    return {};
}

}  // namespace

Result<std::unique_ptr<Engine>> StartGame(const EngineSettings& settings, std::unique_ptr<EngineHost> host,
                                          FirstScene first) {
    // Cleared before the engine exists, so anything logged while it is made and loaded stays in
    // the capture.
    Log::ClearCapture();
    auto engine = std::make_unique<Engine>(settings, std::move(host));
    if (const Status read = engine->ReadBuildList(); !read) return Fail(read.Error());
    if (const Status loaded = LoadFirstScene(*engine, first); !loaded) return Fail(loaded.Error());
    return engine;
}

}  // namespace rr
