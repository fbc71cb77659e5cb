#pragma once
// Tells the player, once, on the alert dialog, that the save could not be read: the game started
// afresh, and the damaged save was kept beside the new one (save.db.damaged-N), so nothing was
// lost in silence. On the menu, where the player first sees what the save held.
//
//   Start   when the preference store moved a damaged save aside on opening, an OK alert
//           naming the copy; after that, never again this run

#include <string>

#include "platform/engine/core/ComponentType.hpp"

namespace rr {

class DamagedSaveNotice : public Component {
public:
    static constexpr const char* kTitle = "The save could not be read";

    void Start() override;

    /// The alert's message for a copy kept as `copyName`.
    static std::string Message(const std::string& copyName);

    /// No fields.
    static void Describe(TypeBuilder<DamagedSaveNotice>& t);
};

}  // namespace rr
