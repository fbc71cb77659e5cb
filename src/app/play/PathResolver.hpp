#pragma once
// Resolves the paths play scripts use to name things without knowing scene ids:
//
//   Type.field            a field of the component of that type that is active in hierarchy, or of
//                         the only one of that type when none is; static fields too
//   [i]                   an element of an array
//   .Type  .children[i]   on an object: its component of that type, its i-th child
//   #id   #id/Type.field  a scene object by its id, a component on it
//
// Fields holding an object or component continue the path. Every component has `enabled`; every
// object has `active`, `name`, `tag`, `position` and `rotation`.

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/base/Result.hpp"
#include "platform/engine/core/FieldValue.hpp"

namespace rr {
class Engine;
class GameObject;
class Component;
}  // namespace rr

namespace rr::play {

struct Resolved {
    FieldValue value;  ///< what the path reads as (objects and components as refs)
    /// Writes the thing the path names; returns an error message or empty. Empty function: the
    /// path cannot be written.
    std::function<std::string(const nlohmann::json&)> set;

    GameObject* Object() const;        ///< the object named, or the owner of the component named
    Component* AsComponent() const;    ///< the component named, if any
};

class PathResolver {
public:
    explicit PathResolver(Engine& engine) : m_engine(engine) {}

    /// Resolves `path`; fails saying which part failed and why.
    Result<Resolved> Resolve(const std::string& path) const;
    /// What a call names its target with: a path, or a bare `Type` naming the component of that
    /// type under the active-in-hierarchy rule (errors as FindComponentOfType gives them).
    Result<Resolved> ResolveTarget(const std::string& path) const;
    /// The component that `Type` names under the active-in-hierarchy rule (never null).
    Result<Component*> FindComponentOfType(const std::string& typeName) const;
    GameObject* FindObjectById(const std::string& id) const;
    /// The scene id of an object, or its name when it has none.
    std::string IdOrName(const GameObject& object) const;

private:
    Engine& m_engine;
};

/// FieldValue as JSON, for comparing with script values: objects read as "#id" (or their name).
nlohmann::json ToJson(const FieldValue& value, const PathResolver& resolver);

}  // namespace rr::play
