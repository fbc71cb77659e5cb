#include "app/play/PathResolver.hpp"

#include <cctype>
#include <vector>

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/FieldCodec.hpp"

namespace rr::play {
namespace {

using Json = nlohmann::json;

struct Segment {
    enum Kind { Name, Index } kind;
    std::string name;
    std::size_t index = 0;
    char separator = '.';  // how the script wrote it, for messages
};

bool Split(const std::string& rest, std::vector<Segment>& out, std::string& error) {
    std::size_t i = 0;
    while (i < rest.size()) {
        const char c = rest[i];
        if (c == '.' || c == '/') {
            std::size_t j = ++i;
            while (j < rest.size() && rest[j] != '.' && rest[j] != '/' && rest[j] != '[') ++j;
            if (j == i) {
                error = "an empty name after '" + std::string(1, c) + "'";
                return false;
            }
            out.push_back({Segment::Name, rest.substr(i, j - i), 0, c});
            i = j;
        } else if (c == '[') {
            const std::size_t close = rest.find(']', i);
            const std::string digits = close == std::string::npos ? "" : rest.substr(i + 1, close - i - 1);
            if (digits.empty() || digits.size() > 9 ||
                !std::all_of(digits.begin(), digits.end(), [](char d) { return std::isdigit(static_cast<unsigned char>(d)); })) {
                error = "a bad index at \"" + rest.substr(i) + "\"";
                return false;
            }
            out.push_back({Segment::Index, {}, std::stoul(digits)});
            i = close + 1;
        } else {
            error = "unexpected '" + std::string(1, c) + "'";
            return false;
        }
    }
    return true;
}

void CollectOfType(GameObject& o, const std::string& typeName, std::vector<Component*>& out) {
    for (const auto& c : o.Components())
        if (c->TypeName() == typeName) out.push_back(c.get());
    for (std::size_t i = 0; i < o.ChildCount(); ++i) CollectOfType(*o.Child(i), typeName, out);
}

}  // namespace

GameObject* Resolved::Object() const {
    if (auto* r = value.As<Ref<GameObject>>()) return r->Get();
    if (auto* r = value.As<Ref<Component>>()) return r->Get() ? &r->Get()->GetGameObject() : nullptr;
    return nullptr;
}

Component* Resolved::AsComponent() const {
    auto* r = value.As<Ref<Component>>();
    return r ? r->Get() : nullptr;
}

Component* PathResolver::FindComponentOfType(const std::string& typeName, std::string& error) const {
    if (!ComponentRegistry::Instance().Find(typeName)) {
        error = "unknown component type \"" + typeName + "\"";
        return nullptr;
    }
    std::vector<Component*> all;
    m_engine.ForEachScene([&](Scene& s) {
        for (const auto& root : s.Roots()) CollectOfType(*root, typeName, all);
    });
    std::vector<Component*> active;
    for (Component* c : all)
        if (c->GetGameObject().ActiveInHierarchy()) active.push_back(c);
    const std::vector<Component*>& pool = active.empty() ? all : active;
    if (pool.size() == 1) return pool.front();
    if (pool.empty()) {
        error = "no " + typeName + " in the loaded scenes";
        return nullptr;
    }
    error = std::to_string(pool.size()) + " " + typeName + " components" + (active.empty() ? "" : " active") + ":";
    for (Component* c : pool) error += " " + IdOrName(c->GetGameObject());
    error += "; name one with #id/" + typeName;
    return nullptr;
}

GameObject* PathResolver::FindObjectById(const std::string& id) const {
    GameObject* found = nullptr;
    m_engine.ForEachScene([&](Scene& s) {
        if (!found) found = s.FindById(id);
    });
    return found;
}

std::string PathResolver::IdOrName(const GameObject& object) const {
    if (const Scene* s = object.GetScene()) {
        const std::string_view id = s->IdOf(object);
        if (!id.empty()) return "#" + std::string(id);
    }
    return object.Name();
}

std::optional<Resolved> PathResolver::Resolve(const std::string& path, std::string& error) const {
    if (path.empty()) {
        error = "an empty path";
        return std::nullopt;
    }
    std::size_t headEnd = path.find_first_of(".[/", path[0] == '#' ? 1 : 0);
    if (headEnd == std::string::npos) headEnd = path.size();
    const std::string head = path.substr(0, headEnd);
    std::vector<Segment> segments;
    if (!Split(path.substr(headEnd), segments, error)) {
        error = path + ": " + error;
        return std::nullopt;
    }
    auto fail = [&](const std::string& why) -> std::optional<Resolved> {
        error = path + ": " + why;
        return std::nullopt;
    };

    Resolved cur;
    std::size_t next = 0;
    std::string walked = head;
    if (head[0] == '#') {
        GameObject* o = FindObjectById(head.substr(1));
        if (!o) return fail("no object with id \"" + head.substr(1) + "\"");
        cur.value = {Ref<GameObject>(o)};
    } else {
        if (segments.empty() || segments[0].kind != Segment::Name) return fail("expected Type.field");
        if (const StaticFieldInfo* s = ComponentRegistry::Instance().FindStatic(head, segments[0].name)) {
            cur.value = s->get();
            cur.set = [s](const Json& j) -> std::string {
                const ReadContext none{[](std::string_view) -> GameObject* { return nullptr; }};
                auto err = s->set(j, none);
                return err ? err->message : "";
            };
            next = 1;
            walked += "." + segments[0].name;
        } else {
            std::string why;
            Component* c = FindComponentOfType(head, why);
            if (!c) return fail(why);
            cur.value = {Ref<Component>(c)};
        }
    }

    // The component and field last passed through, for writing array elements.
    Component* fieldOwner = nullptr;
    const FieldInfo* field = nullptr;
    const ReadContext ctx{[this](std::string_view id) { return FindObjectById(std::string(id)); }};

    for (; next < segments.size(); ++next) {
        const Segment& seg = segments[next];
        // A reference continues the path through its target.
        if (auto* r = cur.value.As<Ref<GameObject>>(); r && !r->Get() && r->IsSet())
            return fail(walked + " is destroyed");
        GameObject* object = nullptr;
        Component* component = nullptr;
        if (auto* r = cur.value.As<Ref<GameObject>>()) object = r->Get();
        if (auto* r = cur.value.As<Ref<Component>>()) component = r->Get();

        if (seg.kind == Segment::Index) {
            if (object && next > 0 && segments[next - 1].kind == Segment::Name && segments[next - 1].name == "children") {
                GameObject* child = object->Child(seg.index);
                if (!child) return fail(walked + " has no child " + std::to_string(seg.index));
                cur = {{Ref<GameObject>(child)}, {}};
            } else if (auto* arr = cur.value.As<FieldValue::Array>()) {
                if (seg.index >= arr->size())
                    return fail(walked + "[" + std::to_string(seg.index) + "] is outside the array of " +
                                std::to_string(arr->size()));
                FieldValue element = (*arr)[seg.index];
                std::function<std::string(const Json&)> set;
                if (field && fieldOwner && field->setAt && next > 0 && segments[next - 1].kind == Segment::Name) {
                    Ref<Component> owner(fieldOwner);
                    const FieldInfo* f = field;
                    const std::size_t index = seg.index;
                    set = [owner, f, index, ctx](const Json& j) -> std::string {
                        Component* c = owner.Get();
                        if (!c) return "the component is gone";
                        auto err = f->setAt(*c, index, j, ctx);
                        return err ? err->message : "";
                    };
                }
                cur = {std::move(element), std::move(set)};
            } else {
                return fail(walked + " is not an array");
            }
            walked += "[" + std::to_string(seg.index) + "]";
            continue;
        }

        const std::string& name = seg.name;
        walked += seg.separator + name;
        if (object) {
            Ref<GameObject> ref(object);
            if (name == "children") {
                if (next + 1 >= segments.size() || segments[next + 1].kind != Segment::Index)
                    return fail("children needs an index: children[i]");
                continue;
            }
            if (name == "active") {
                cur = {{object->ActiveSelf()}, [ref](const Json& j) -> std::string {
                           if (!j.is_boolean()) return "active takes true or false";
                           if (GameObject* o = ref.Get()) o->SetActive(j.get<bool>());
                           return "";
                       }};
            } else if (name == "name") {
                cur = {{object->Name()}, {}};
            } else if (name == "tag") {
                cur = {{object->Tag()}, {}};
            } else if (name == "position") {
                cur = {FieldCodec<Vec2>::ToValue(object->Position()), [ref, ctx](const Json& j) -> std::string {
                           Vec2 p;
                           if (auto err = FieldCodec<Vec2>::Read(j, p, ctx)) return err->message;
                           if (GameObject* o = ref.Get()) o->SetPosition(p);
                           return "";
                       }};
            } else if (name == "rotation") {
                cur = {{static_cast<double>(object->Rotation())}, [ref, ctx](const Json& j) -> std::string {
                           float r = 0;
                           if (auto err = FieldCodec<float>::Read(j, r, ctx)) return err->message;
                           if (GameObject* o = ref.Get()) o->SetRotation(r);
                           return "";
                       }};
            } else if (Component* c = object->GetComponent(name)) {
                cur = {{Ref<Component>(c)}, {}};
            } else {
                return fail(IdOrName(*object) + " has no " + name + " component");
            }
            field = nullptr;
            continue;
        }
        if (component) {
            Ref<Component> ref(component);
            if (name == "enabled") {
                cur = {{component->IsEnabled()}, [ref](const Json& j) -> std::string {
                           if (!j.is_boolean()) return "enabled takes true or false";
                           if (Component* c = ref.Get()) c->SetEnabled(j.get<bool>());
                           return "";
                       }};
                field = nullptr;
                continue;
            }
            if (name == "gameObject") {
                cur = {{Ref<GameObject>(&component->GetGameObject())}, {}};
                continue;
            }
            const FieldInfo* f = component->Type() ? component->Type()->FindField(name) : nullptr;
            if (!f) return fail(std::string(component->TypeName()) + " has no field \"" + name + "\"");
            cur = {f->get(*component), [ref, f, ctx](const Json& j) -> std::string {
                       Component* c = ref.Get();
                       if (!c) return "the component is gone";
                       auto err = f->set(*c, j, ctx);
                       return err ? err->path + (err->path.empty() ? "" : ": ") + err->message : "";
                   }};
            field = f;
            fieldOwner = component;
            continue;
        }
        if (cur.value.As<Ref<GameObject>>() || cur.value.As<Ref<Component>>())
            return fail(walked.substr(0, walked.size() - name.size() - 1) + " is null or destroyed");
        return fail(walked.substr(0, walked.size() - name.size() - 1) + " is a value, not an object or component");
    }
    return cur;
}

Json ToJson(const FieldValue& v, const PathResolver& resolver) {
    struct Visitor {
        const PathResolver& resolver;
        Json operator()(std::monostate) const { return nullptr; }
        Json operator()(bool b) const { return b; }
        Json operator()(int i) const { return i; }
        Json operator()(double d) const { return d; }
        Json operator()(const std::string& s) const { return s; }
        Json operator()(const Ref<GameObject>& r) const {
            return r.Get() ? Json(resolver.IdOrName(*r.Get())) : Json(nullptr);
        }
        Json operator()(const Ref<Component>& r) const {
            return r.Get() ? Json(resolver.IdOrName(r.Get()->GetGameObject()) + "/" + std::string(r.Get()->TypeName()))
                           : Json(nullptr);
        }
        Json operator()(const FieldValue::Array& a) const {
            Json out = Json::array();
            for (const FieldValue& e : a) out.push_back(ToJson(e, resolver));
            return out;
        }
    };
    return std::visit(Visitor{resolver}, v.value);
}

}  // namespace rr::play
