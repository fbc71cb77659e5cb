/*
 * Writes the star rating of one level's best report into the Text on the same object at every
 * enable, reading the report store afresh.
 */
#include "frontend/LevelStars.hpp"

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "state/ReportStore.hpp"

namespace rr {

void LevelStars::OnEnable() {
    Text* text = GetGameObject().GetComponent<Text>();
    if (!text) {
        Log::Error("LevelStars on " + GetGameObject().Name() + ": no Text to show the stars on");
        return;
    }
    const LevelReport* best = ReportStore::Of(Engine::Current()).Best(level);
    // A null best report clears the text, so a label left there earlier does not remain.
    text->text = best ? LevelReport::StarText(best->Stars()) : "";
}

void LevelStars::Describe(TypeBuilder<LevelStars>& t) {
    t.Field("level", &LevelStars::level);
}

}  // namespace rr
