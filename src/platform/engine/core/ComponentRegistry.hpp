#pragma once
// The process-wide table of component types by name. Filled once at start-up by the layers'
// registration functions, before any scene loads.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/core/ComponentType.hpp"

namespace rr {

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    /// Registers `T` under `name` with what `T::Describe` lists (if it has one). Registering the
    /// same type again returns the existing entry.
    template <class T>
    ComponentType& Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        if (ComponentType* existing = Find(typeid(T))) return *existing;
        auto type = std::make_unique<ComponentType>(
            std::move(name), typeid(T), [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
            kOverridesUpdate<T>);
        ComponentType& ref = *type;
        Add(std::move(type));
        if constexpr (requires(TypeBuilder<T>& b) { T::Describe(b); }) {
            TypeBuilder<T> builder(ref);
            T::Describe(builder);
        }
        return ref;
    }

    const ComponentType* Find(std::string_view name) const;
    ComponentType* Find(const std::type_info& type) const;

    /// Static fields belong to a type name (play scripts read `MainScript.levelno`), so a layer
    /// can publish statics under a name whose component lives in another layer.
    void AddStatic(const std::string& typeName, StaticFieldInfo field);
    const StaticFieldInfo* FindStatic(std::string_view typeName, std::string_view field) const;
    /// Every registered type, by name.
    const std::map<std::string, std::unique_ptr<ComponentType>, std::less<>>& Types() const { return m_byName; }

private:
    void Add(std::unique_ptr<ComponentType> type);

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> m_byName;
    std::map<std::type_index, ComponentType*> m_byType;
    std::map<std::string, std::vector<StaticFieldInfo>, std::less<>> m_statics;
};

}  // namespace rr
