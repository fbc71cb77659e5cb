/*
 * Takes the path of a set-aside save from the engine's preferences and puts its file name into an
 * OK alert, or writes an error line when no dialog exists.
 */
#include "ui/DamagedSaveNotice.hpp"

#include "platform/engine/base/Log.hpp"
#include "platform/engine/base/ShownPath.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "ui/AlertMessage.hpp"

namespace rr {

void DamagedSaveNotice::Start() {
    const std::filesystem::path copy = Engine::Current().Prefs().TakeDamagedCopy();
    if (copy.empty()) return;
    AlertMessage* dialog = AlertMessage::instance.Get();
    if (!dialog) {
        Log::Error("DamagedSaveNotice on " + GetGameObject().Name() +
                   ": no alert dialog (AlertMessage.instance) to say that the save was damaged");
        return;
    }
    // The file name alone is passed on, so data/save.db.damaged-1 is shown without its folder.
    dialog->ShowOkAlert(kTitle, Message(ShownPath(copy.filename())));
}

std::string DamagedSaveNotice::Message(const std::string& copyName) {
    return "A copy was kept as " + copyName + ". The game starts afresh.";
}

void DamagedSaveNotice::Describe(TypeBuilder<DamagedSaveNotice>&) {}

}  // namespace rr
