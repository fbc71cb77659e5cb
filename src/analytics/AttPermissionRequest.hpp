#pragma once
// The place for a tracking-permission request. It asks nothing: when its object is created,
// nothing happens.

#include "platform/engine/core/ComponentType.hpp"

namespace rr {

class AttPermissionRequest : public Component {};

}  // namespace rr
