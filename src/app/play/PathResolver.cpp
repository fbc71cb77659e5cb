/*
 * Walks a script path through the live scenes and returns the value reached, together with a
 * function that writes it where writing is possible. PathResolver::Resolve runs a PathWalk
 * strictly in the order Parse, Start, Finish: the path is split, its head is found, then each
 * segment replaces the current value. Setters outlive the walk, so they hold scene objects and
 * components by Ref and look them up again when called. A type name is settled by
 * FindComponentOfType, which refuses to guess between several candidates. ToJson turns the values
 * reached into JSON.
 */
#include "app/play/PathResolver.hpp"

#include <cctype>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/core/ComponentRegistry.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/FieldCodec.hpp"

namespace rr::play {
namespace {

using Json = nlohmann::json;

// One step of a path after its head. For `Car.wheels[2]/tag` the head is `Car` and the segments
// are Name `wheels` with '.', Index 2, and Name `tag` with '/'. `name` matters only for Name and
// `index` only for Index.
struct Segment {
    enum Kind { Name, Index } kind;
    std::string name;
    std::size_t index = 0;
    char separator = '.';  // how the script wrote it, for messages
};

/// The segments after a path's head: `.name`, `/name` and `[index]`.
Result<std::vector<Segment>> Split(const std::string& rest) {
    std::vector<Segment> out;
    std::size_t i = 0;
    while (i < rest.size()) {
        const char c = rest[i];
        if (c == '.' || c == '/') {
            std::size_t j = ++i;
            while (j < rest.size() && rest[j] != '.' && rest[j] != '/' && rest[j] != '[') ++j;
            // Two separators in a row or one at the end leave no characters for the name, so
            // `A..b` and `A.` both fail here.
            if (j == i) return Fail("an empty name after '" + std::string(1, c) + "'");
            out.push_back({Segment::Name, rest.substr(i, j - i), 0, c});
            i = j;
        } else if (c == '[') {
            const std::size_t close = rest.find(']', i);
            // A missing `]` yields empty digits, so it shares the error for `[]`. The nine-digit
            // limit keeps the index at 999999999 or less, which fits even a 32-bit unsigned long,
            // so std::stoul below cannot overflow.
            const std::string digits = close == std::string::npos ? "" : rest.substr(i + 1, close - i - 1);
            if (digits.empty() || digits.size() > 9 ||
                !std::all_of(digits.begin(), digits.end(), [](char d) { return std::isdigit(static_cast<unsigned char>(d)); })) {
                return Fail("a bad index at \"" + rest.substr(i) + "\"");
            }
            out.push_back({Segment::Index, {}, std::stoul(digits)});
            i = close + 1;
        } else {
            // Reached only by text directly after a `]`, as in `A.b[0]c`, since a name runs on to
            // the next separator.
            return Fail("unexpected '" + std::string(1, c) + "'");
        }
    }
    return out;
}

// Collects depth first, a parent before its children, and includes inactive objects; the caller
// filters those. The type name must be equal, so a component reporting a derived type's name is
// not matched.
void CollectOfType(GameObject& o, const std::string& typeName, std::vector<Component*>& out) {
    for (const auto& c : o.Components())
        if (c->TypeName() == typeName) out.push_back(c.get());
    for (std::size_t i = 0; i < o.ChildCount(); ++i) CollectOfType(*o.Child(i), typeName, out);
}


/// One resolution of a path: the value reached so far and the steps that take it on, one
/// segment each. A step that fails says why in Error() (Resolve puts the path in front).
class PathWalk {
public:
    explicit PathWalk(const PathResolver& resolver)
        : m_resolver(resolver),
          m_ctx{[r = &resolver](std::string_view id) { return r->FindObjectById(std::string(id)); }} {}

    /// Splits the path into its head ("Type" or "#id") and the segments after it.
    bool Parse(const std::string& path);
    /// Resolves the head: an object by id, a static field, or the component of a type.
    bool Start();
    /// Takes each remaining segment in turn.
    bool Finish();

    const std::string& Error() const { return m_error; }
    // Moves the result out, so it is meant to be called once, after Finish has succeeded.
    Resolved Take() { return std::move(m_cur); }

private:
    bool StartAtObject(const std::string& id);
    /// `Type.field` naming a static field: its segment is taken with the head.
    bool StartAtStatic(const StaticFieldInfo& field);
    /// The component of the head's type under the active-in-hierarchy rule.
    bool StartAtComponent();
    // Handles the segment at m_next without advancing it; Finish does that. On false, m_error
    // holds the reason.
    bool Step();
    /// `[i]`: a child after `children`, else an element of the array reached.
    bool IndexStep(const Segment& seg);
    bool ChildStep(GameObject& object, std::size_t index);
    bool ElementStep(const FieldValue::Array& array, std::size_t index);
    /// `.name` on an object: `children`, `active`, `name`, `tag`, `position`, `rotation` or a
    /// component type.
    bool ObjectStep(GameObject& object, const std::string& name);
    /// `.name` on a component: `enabled`, `gameObject` or a registered field.
    bool ComponentStep(Component& component, const std::string& name);
    /// Whether the segment before the current one is a name (`name`, when one is given).
    bool AfterName(std::string_view name = {}) const;
    // Records the reason and returns false, so a step can end with `return Fail(...)`. Inside this
    // class the name hides rr::Fail.
    bool Fail(std::string why) {
        m_error = std::move(why);
        return false;
    }

    const PathResolver& m_resolver;
    // Copied into setters, which outlive the walk. It captures the resolver and not the walk, so
    // the resolver must still exist when such a setter runs.
    const ReadContext m_ctx;
    std::string m_head;
    std::vector<Segment> m_segments;
    // The segment to take next. It starts at 1 when a static field has used up the first segment
    // with the head.
    std::size_t m_next = 0;
    // Value and setter are replaced together, so a setter left from an earlier segment cannot be
    // paired with a later value.
    Resolved m_cur;
    std::string m_walked;  // the path up to the current segment, for messages
    // The component and field last passed through, for writing array elements.
    Component* m_fieldOwner = nullptr;
    const FieldInfo* m_field = nullptr;
    std::string m_error;
};

// The head ends at the first `.`, `[` or `/`, so an id containing one of these cannot be written
// in a path. `#car/Type.field` gives the head `#car` and the rest `/Type.field`. Resolve has
// already rejected an empty path.
bool PathWalk::Parse(const std::string& path) {
    std::size_t headEnd = path.find_first_of(".[/", path[0] == '#' ? 1 : 0);
    if (headEnd == std::string::npos) headEnd = path.size();
    m_head = path.substr(0, headEnd);
    m_walked = m_head;
    Result<std::vector<Segment>> segments = Split(path.substr(headEnd));
    if (!segments) return Fail(segments.Error());
    m_segments = segments.Take();
    return true;
}

bool PathWalk::Start() {
    if (m_head[0] == '#') return StartAtObject(m_head.substr(1));
    // A type alone or `Type[0]` is refused, because a type head must be followed by a name.
    // ResolveTarget is the entry that accepts a bare type.
    if (m_segments.empty() || m_segments[0].kind != Segment::Name) return Fail("expected Type.field");
    // Static fields are tried first, so they need no component in any scene and win over a
    // component field of the same name.
    if (const StaticFieldInfo* s = ComponentRegistry::Instance().FindStatic(m_head, m_segments[0].name))
        return StartAtStatic(*s);
    return StartAtComponent();
}

bool PathWalk::StartAtObject(const std::string& id) {
    GameObject* o = m_resolver.FindObjectById(id);
    if (!o) return Fail("no object with id \"" + id + "\"");
    m_cur.value = {Ref<GameObject>(o)};
    return true;
}

bool PathWalk::StartAtStatic(const StaticFieldInfo& field) {
    m_cur.value = field.get();
    m_cur.set = [s = &field](const Json& j) -> std::string {
        // This context finds no object for any id, unlike m_ctx, which component fields are
        // written with.
        const ReadContext none{[](std::string_view) -> GameObject* { return nullptr; }};
        auto err = s->set(j, none);
        return err ? err->message : "";
    };
    // The first segment was consumed with the head, so Finish must begin at the second one.
    // Starting at 0 would look the field name up again on its own value.
    m_next = 1;
    m_walked += "." + m_segments[0].name;
    return true;
}

bool PathWalk::StartAtComponent() {
    const Result<Component*> c = m_resolver.FindComponentOfType(m_head);
    if (!c) return Fail(c.Error());
    // m_next stays 0 here: the first name is still to be resolved, on the component, by
    // ComponentStep.
    m_cur.value = {Ref<Component>(*c)};
    return true;
}

// With no segments left, as for `#id`, the loop does nothing and the head itself is the result.
bool PathWalk::Finish() {
    for (; m_next < m_segments.size(); ++m_next)
        if (!Step()) return false;
    return true;
}

bool PathWalk::Step() {
    const Segment& seg = m_segments[m_next];
    // A reference continues the path through its target.
    if (auto* r = m_cur.value.As<Ref<GameObject>>(); r && !r->Get() && r->IsSet())
        return Fail(m_walked + " is destroyed");
    // Taken before m_walked grows, because IndexStep appends `[i]` itself once the step has
    // succeeded.
    if (seg.kind == Segment::Index) return IndexStep(seg);

    // Messages below blame what was reached before this name, so the shorter path is kept while
    // m_walked moves on.
    const std::string before = m_walked;
    m_walked += seg.separator + seg.name;
    if (auto* r = m_cur.value.As<Ref<GameObject>>(); r && r->Get()) return ObjectStep(*r->Get(), seg.name);
    if (auto* r = m_cur.value.As<Ref<Component>>(); r && r->Get()) return ComponentStep(*r->Get(), seg.name);
    // Both reference kinds with a live target have returned by now. A reference here is therefore
    // empty or its target is gone, and anything else is a plain value.
    if (m_cur.value.As<Ref<GameObject>>() || m_cur.value.As<Ref<Component>>())
        return Fail(before + " is null or destroyed");
    return Fail(before + " is a value, not an object or component");
}

bool PathWalk::IndexStep(const Segment& seg) {
    auto* objectRef = m_cur.value.As<Ref<GameObject>>();
    GameObject* object = objectRef ? objectRef->Get() : nullptr;
    // The `children` step leaves the parent object current, so the preceding segment is what tells
    // this index apart from one applied to a plain object reference.
    if (object && AfterName("children")) {
        if (!ChildStep(*object, seg.index)) return false;
    } else if (const auto* array = m_cur.value.As<FieldValue::Array>()) {
        if (!ElementStep(*array, seg.index)) return false;
    } else {
        return Fail(m_walked + " is not an array");
    }
    m_walked += "[" + std::to_string(seg.index) + "]";
    return true;
}

bool PathWalk::ChildStep(GameObject& object, std::size_t index) {
    GameObject* child = object.Child(index);
    if (!child) return Fail(m_walked + " has no child " + std::to_string(index));
    // The empty second part means no setter: a child can be walked through but not replaced.
    m_cur = {{Ref<GameObject>(child)}, {}};
    return true;
}

bool PathWalk::ElementStep(const FieldValue::Array& array, std::size_t index) {
    if (index >= array.size())
        return Fail(m_walked + "[" + std::to_string(index) + "] is outside the array of " +
                    std::to_string(array.size()));
    // Copied first, because `array` lives inside m_cur, which is overwritten below.
    FieldValue element = array[index];
    // An element of a component's field, named right after it, is written through the field.
    std::function<std::string(const Json&)> set;
    // Only the first index after a field name gets a setter. `Type.list[1]` can be written if the
    // field has setAt, while `Type.list[1][0]` is read-only because an index precedes the last
    // one. Elements of static arrays have no m_field and are read-only as well.
    if (m_field && m_fieldOwner && m_field->setAt && AfterName()) {
        const Ref<Component> owner(m_fieldOwner);
        set = [owner, f = m_field, index, ctx = m_ctx](const Json& j) -> std::string {
            Component* c = owner.Get();
            if (!c) return "the component is gone";
            auto err = f->setAt(*c, index, j, ctx);
            return err ? err->message : "";
        };
    }
    m_cur = {std::move(element), std::move(set)};
    return true;
}

// The built-in names are tested before component types, so a component type called `tag` or `name`
// could not be reached this way.
bool PathWalk::ObjectStep(GameObject& object, const std::string& name) {
    Ref<GameObject> ref(&object);
    if (name == "children") {
        // The index that follows picks the child; the object stays current until then.
        if (m_next + 1 >= m_segments.size() || m_segments[m_next + 1].kind != Segment::Index)
            return Fail("children needs an index: children[i]");
        return true;
    }
    if (name == "active") {
        // Reads the object's own flag, so it can be true while an inactive parent keeps the object
        // inactive in the hierarchy.
        m_cur = {{object.ActiveSelf()}, [ref](const Json& j) -> std::string {
                     if (!j.is_boolean()) return "active takes true or false";
                     if (GameObject* o = ref.Get()) o->SetActive(j.get<bool>());
                     return "";
                 }};
    } else if (name == "name") {
        m_cur = {{object.Name()}, {}};
    } else if (name == "tag") {
        m_cur = {{object.Tag()}, {}};
    } else if (name == "position") {
        m_cur = {FieldCodec<Vec2>::ToValue(object.Position()),
                 [ref, ctx = m_ctx](const Json& j) -> std::string {
                     // Read into a local first, so a value the codec rejects leaves the position
                     // unchanged.
                     Vec2 p;
                     if (auto err = FieldCodec<Vec2>::Read(j, p, ctx)) return err->message;
                     if (GameObject* o = ref.Get()) o->SetPosition(p);
                     return "";
                 }};
    } else if (name == "rotation") {
        m_cur = {{static_cast<double>(object.Rotation())}, [ref, ctx = m_ctx](const Json& j) -> std::string {
                     float r = 0;
                     if (auto err = FieldCodec<float>::Read(j, r, ctx)) return err->message;
                     if (GameObject* o = ref.Get()) o->SetRotation(r);
                     return "";
                 }};
    } else if (Component* c = object.GetComponent(name)) {
        m_cur = {{Ref<Component>(c)}, {}};
    } else {
        return Fail(m_resolver.IdOrName(object) + " has no " + name + " component");
    }
    // The path now stands on an object property or a component, so the last field is forgotten. A
    // later index must not be written through it.
    m_field = nullptr;
    return true;
}

bool PathWalk::ComponentStep(Component& component, const std::string& name) {
    Ref<Component> ref(&component);
    // Handled ahead of the registry lookup, so it works for a component type that registers no
    // such field.
    if (name == "enabled") {
        m_cur = {{component.IsEnabled()}, [ref](const Json& j) -> std::string {
                     if (!j.is_boolean()) return "enabled takes true or false";
                     if (Component* c = ref.Get()) c->SetEnabled(j.get<bool>());
                     return "";
                 }};
        m_field = nullptr;
        return true;
    }
    if (name == "gameObject") {
        m_cur = {{Ref<GameObject>(&component.GetGameObject())}, {}};
        return true;
    }
    // A component without type information gives the same "no field" error as an unknown name.
    const FieldInfo* f = component.Type() ? component.Type()->FindField(name) : nullptr;
    if (!f) return Fail(std::string(component.TypeName()) + " has no field \"" + name + "\"");
    m_cur = {f->get(component), [ref, f, ctx = m_ctx](const Json& j) -> std::string {
                 Component* c = ref.Get();
                 if (!c) return "the component is gone";
                 auto err = f->set(*c, j, ctx);
                 // The codec's path says where inside the value the problem lies. Path `x` with
                 // message `bad` reads `x: bad`, and an empty path leaves just the message.
                 return err ? err->path + (err->path.empty() ? "" : ": ") + err->message : "";
             }};
    // Remembered together with its owner so that an index right after this name can be written
    // through setAt.
    m_field = f;
    m_fieldOwner = &component;
    return true;
}

// An empty `name` accepts any name segment. In `children[0][1]` the second index follows an index,
// not a name, so it does not pick a grandchild; that needs `children[0].children[1]`.
bool PathWalk::AfterName(std::string_view name) const {
    if (m_next == 0) return false;
    const Segment& previous = m_segments[m_next - 1];
    return previous.kind == Segment::Name && (name.empty() || previous.name == name);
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

Result<Component*> PathResolver::FindComponentOfType(const std::string& typeName) const {
    // Checked first so that a misspelt type is told apart from a known type that is merely absent
    // from the scenes.
    if (!ComponentRegistry::Instance().Find(typeName))
        return rr::Fail("unknown component type \"" + typeName + "\"");
    std::vector<Component*> all;
    m_engine.ForEachScene([&](Scene& s) {
        for (const auto& root : s.Roots()) CollectOfType(*root, typeName, all);
    });
    std::vector<Component*> active;
    for (Component* c : all)
        if (c->GetGameObject().ActiveInHierarchy()) active.push_back(c);
    // Inactive components count only when none is active. One active and three inactive give the
    // active one; no active and two inactive are ambiguous and fail.
    const std::vector<Component*>& pool = active.empty() ? all : active;
    if (pool.size() == 1) return pool.front();
    if (pool.empty()) return rr::Fail("no " + typeName + " in the loaded scenes");
    // Two active candidates give `2 Type components active: #a #b; name one with #id/Type`, which
    // shows the script how to choose.
    std::string error = std::to_string(pool.size()) + " " + typeName + " components" +
                        (active.empty() ? "" : " active") + ":";
    for (Component* c : pool) error += " " + IdOrName(c->GetGameObject());
    error += "; name one with #id/" + typeName;
    return rr::Fail(std::move(error));
}

GameObject* PathResolver::FindObjectById(const std::string& id) const {
    GameObject* found = nullptr;
    m_engine.ForEachScene([&](Scene& s) {
        // The first scene that knows the id wins; later scenes are still visited but not searched.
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

Result<Resolved> PathResolver::Resolve(const std::string& path) const {
    if (path.empty()) return rr::Fail("an empty path");
    PathWalk walk(*this);
    // The short-circuit keeps the order and stops at the first failing stage, whose reason is then
    // reported after the full path.
    if (!walk.Parse(path) || !walk.Start() || !walk.Finish()) return rr::Fail(path + ": " + walk.Error());
    return walk.Take();
}

Result<Resolved> PathResolver::ResolveTarget(const std::string& path) const {
    // An empty path does not count as a bare type, so Resolve reports it.
    const bool bareType = !path.empty() && path[0] != '#' && path.find_first_of(".[/") == std::string::npos;
    if (!bareType) return Resolve(path);
    const Result<Component*> component = FindComponentOfType(path);
    if (!component) return rr::Fail(component.Error());
    return Resolved{{Ref<Component>(*component)}, {}};
}

Json ToJson(const FieldValue& v, const PathResolver& resolver) {
    // std::visit needs the same return type from every overload, hence Json throughout, even for
    // null.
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
            // A component reads as its owner and type, such as `#car/CarController`. An empty or
            // dead reference reads as null.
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
