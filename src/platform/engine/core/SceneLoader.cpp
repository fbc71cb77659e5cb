/*
 * Turns scene JSON into a Scene in two passes over the parsed documents. LoadText parses the top
 * file and hands its list to a Builder, whose Objects, Object and Include call each other down the
 * tree, creating objects and components and queueing each component's JSON. SetFields then works
 * through that queue, when all ids are known. The first problem is stored in the Builder's
 * failure, and false travels up through the callers until LoadText turns it into one line and
 * drops the half-built scene.
 */
#include "platform/engine/core/SceneLoader.hpp"

#include <set>
#include <vector>

#include "platform/engine/core/ComponentRegistry.hpp"
#include "platform/engine/store/JsonFile.hpp"

namespace rr {
namespace {

using Json = nlohmann::json;

struct LoadFailure {
    std::string file;
    std::string path;
    std::string message;
};

// One component waiting for pass 2. The file and path are copies because the strings they come
// from are locals of the recursion, gone by the time SetFields reports an error with them.
struct PendingFields {
    Component* component;
    const Json* json;  // points into a document kept alive by the loader
    std::string file;
    std::string path;
};

// Pass 1 state: the scene being built and what pass 2 must still do.
class Builder {
public:
    // The top file counts as being included from the start, so an include that leads back to it is
    // caught as a loop. The content directory and scene are held by reference and must outlive the
    // builder.
    Builder(const std::filesystem::path& contentDir, Scene& scene, const std::string& topFile)
        : m_contentDir(contentDir), m_scene(scene), m_including{topFile} {}

    // Both nesting routes, children and includes, come through here, so one counter bounds them
    // together. The top list runs at depth 0, so 64 nested lists pass and the 65th is refused.
    bool Objects(const Json& list, const std::string& file, const std::string& path, GameObject* parent) {
        if (!list.is_array())
            return Fail(file, path, "expected an array of objects, got " + std::string(JsonKind(list)));
        // Children and includes nest; a bound keeps a hostile file from exhausting the stack.
        if (m_depth >= kMaxDepth)
            return Fail(file, path, "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
        ++m_depth;
        const bool ok = ObjectList(list, file, path, parent);
        --m_depth;
        return ok;
    }

    bool ObjectList(const Json& list, const std::string& file, const std::string& path, GameObject* parent) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The path grows with the recursion: the third child of the first root is reported as
            // "objects[0].children[2]". Inside an included file it starts again at "objects", with
            // that file's label.
            const std::string at = path + "[" + std::to_string(i) + "]";
            const Json& entry = list[i];
            // The presence of "include" alone decides the case, so an entry that mixes it with
            // object keys goes to Include and is refused there.
            if (entry.is_object() && entry.contains("include")) {
                if (!Include(entry, file, at, parent)) return false;
            } else if (!Object(entry, file, at, parent)) {
                return false;
            }
        }
        return true;
    }

    // Pass 2: must run after Objects has succeeded for the whole scene, since a reference field
    // looks its target up by id and the target may stand later in the file or in another include.
    // Components are filled in the order they were created, and the first bad field ends the pass.
    bool SetFields() {
        const ReadContext ctx{[this](std::string_view id) { return m_scene.FindById(id); }};
        for (const PendingFields& p : m_pending) {
            const ComponentType& type = *p.component->Type();
            for (const auto& [key, value] : p.json->items()) {
                // AddComponent has already used this key to choose the type.
                if (key == "type") continue;
                const std::string at = p.path + "." + key;
                // Handled before the field lookup because it is set through SetEnabled and not
                // through a field of the component's type.
                if (key == "enabled") {
                    if (!value.is_boolean())
                        return Fail(p.file, at, "expected a boolean, got " + std::string(JsonKind(value)));
                    p.component->SetEnabled(value.get<bool>());
                    continue;
                }
                const FieldInfo* field = type.FindField(key);
                if (!field) return Fail(p.file, at, type.Name() + " has no field \"" + key + "\"");
                // The codec reports a path relative to the value, which is appended here: a bad
                // second number in a colour field "tint" ends in ".tint[1]".
                if (auto err = field->set(*p.component, value, ctx))
                    return Fail(p.file, at + err->path, err->message);
            }
        }
        return true;
    }

    LoadFailure failure;

private:
    bool Fail(const std::string& file, const std::string& path, std::string message) {
        failure = {file, path, std::move(message)};
        return false;
    }

    bool Include(const Json& entry, const std::string& file, const std::string& at, GameObject* parent) {
        if (entry.size() != 1) return Fail(file, at, "an include entry holds only \"include\"");
        if (!entry["include"].is_string())
            return Fail(file, at + ".include", "expected a file name (string)");
        // Normalising first folds inner dots, so "a/../b.json" becomes "b.json" and
        // "a/../../b.json" becomes "../b.json". Steps that climb out therefore gather at the
        // front, where looking at the first element is enough to find them.
        const std::filesystem::path rel =
            std::filesystem::path(entry["include"].get<std::string>()).lexically_normal();
        if (rel.empty() || rel.is_absolute() || *rel.begin() == "..")
            return Fail(
                file, at + ".include",
                "\"" + entry["include"].get<std::string>() + "\" is not a file inside the content directory");
        // The normalised, forward-slash form gives a file one spelling, both in the loop check and
        // in error lines.
        const std::string label = rel.generic_string();
        if (m_including.count(label))
            return Fail(file, at + ".include",
                        "\"" + label + "\" is already being included: the includes form a loop");

        Result<std::string> text = ReadJsonText(m_contentDir / rel, label);
        if (!text) return Fail(file, at + ".include", text.Error());
        Result<std::shared_ptr<const Json>, JsonSyntaxError> read = ParseJsonShared(*text);
        if (!read) return Fail(file, at + ".include", read.Error().Text(label));
        std::shared_ptr<const Json> doc = read.Take();
        if (!doc->is_object() || !doc->contains("objects"))
            return Fail(label, "", "an included file is an object with \"objects\"");
        // The reference is taken before the move below, which leaves doc null. It stays valid
        // because moving the shared pointer does not move the document.
        const Json& objects = (*doc)["objects"];
        // Kept until the builder goes, since queued components point into this document and are
        // read only in pass 2.
        m_documents.push_back(std::move(doc));
        m_including.insert(label);
        const bool ok = Objects(objects, label, "objects", parent);
        // Only files still open count as a loop, so two sibling entries may include the same file,
        // provided it gives no ids that would then repeat.
        m_including.erase(label);
        return ok;
    }

    // Keys and name are checked before anything is created, as creation needs the name. The
    // remaining readers change the new object, and children come last, so a parent has its
    // components before its first child exists. After a failure the partly built object stays in
    // the scene, which the caller discards.
    bool Object(const Json& j, const std::string& file, const std::string& at, GameObject* parent) {
        if (!j.is_object()) return Fail(file, at, "expected an object, got " + std::string(JsonKind(j)));
        std::string name = "GameObject";
        if (!CheckObjectKeys(j, file, at) || !ReadName(j, file, at, name)) return false;
        GameObject& object = parent ? parent->CreateChild(name) : m_scene.CreateObject(name);
        if (!ReadId(j, file, at, object) || !ReadTag(j, file, at, object) ||
            !ReadPlacement(j, file, at, object) || !ReadActive(j, file, at, object) ||
            !AddComponents(j, file, at, object))
            return false;
        if (j.contains("children")) return Objects(j["children"], file, at + ".children", &object);
        return true;
    }

    // Unknown keys are errors, so a misspelt "postion" stops the load instead of leaving the
    // object at its default place.
    bool CheckObjectKeys(const Json& j, const std::string& file, const std::string& at) {
        static const std::set<std::string, std::less<>> known = {
            "id", "name", "tag", "active", "position", "rotation", "components", "children"};
        for (const auto& [key, value] : j.items())
            if (!known.count(key))
                return Fail(file, at + "." + key, "unknown key \"" + key + "\" of an object");
        return true;
    }

    bool ReadName(const Json& j, const std::string& file, const std::string& at, std::string& name) {
        if (!j.contains("name")) return true;
        if (!j["name"].is_string()) return Fail(file, at + ".name", "expected a string");
        name = j["name"].get<std::string>();
        return true;
    }

    bool ReadId(const Json& j, const std::string& file, const std::string& at, GameObject& object) {
        if (!j.contains("id")) return true;
        if (!j["id"].is_string() || j["id"].get<std::string>().empty())
            return Fail(file, at + ".id", "expected a non-empty string");
        const std::string id = j["id"].get<std::string>();
        // The lookup covers the whole scene built so far, so an id repeated between an included
        // file and its includer is also refused.
        if (m_scene.FindById(id))
            return Fail(file, at + ".id", "id \"" + id + "\" is used twice in the scene");
        m_scene.SetId(id, object);
        return true;
    }

    bool ReadTag(const Json& j, const std::string& file, const std::string& at, GameObject& object) {
        if (!j.contains("tag")) return true;
        if (!j["tag"].is_string()) return Fail(file, at + ".tag", "expected a string");
        object.SetTag(j["tag"].get<std::string>());
        return true;
    }

    // The position and rotation, as the object's fields read them (they hold no references).
    bool ReadPlacement(const Json& j, const std::string& file, const std::string& at, GameObject& object) {
        const ReadContext none{[](std::string_view) -> GameObject* { return nullptr; }};
        if (j.contains("position")) {
            Vec2 p;
            if (auto err = FieldCodec<Vec2>::Read(j["position"], p, none))
                return Fail(file, at + ".position", err->message);
            object.SetLocalPosition(p);
        }
        if (j.contains("rotation")) {
            float r = 0;
            if (auto err = FieldCodec<float>::Read(j["rotation"], r, none))
                return Fail(file, at + ".rotation", err->message);
            object.SetLocalRotation(r);
        }
        return true;
    }

    bool ReadActive(const Json& j, const std::string& file, const std::string& at, GameObject& object) {
        if (!j.contains("active")) return true;
        if (!j["active"].is_boolean()) return Fail(file, at + ".active", "expected a boolean");
        object.SetActive(j["active"].get<bool>());
        return true;
    }

    bool AddComponents(const Json& j, const std::string& file, const std::string& at, GameObject& object) {
        if (!j.contains("components")) return true;
        const Json& list = j["components"];
        if (!list.is_array()) return Fail(file, at + ".components", "expected an array");
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!AddComponent(list[i], file, at + ".components[" + std::to_string(i) + "]", object))
                return false;
        return true;
    }

    // Creates the component; its fields are set in pass 2, once every object of the scene exists.
    bool AddComponent(const Json& cj, const std::string& file, const std::string& cat, GameObject& object) {
        if (!cj.is_object()) return Fail(file, cat, "expected a component object");
        if (!cj.contains("type") || !cj["type"].is_string())
            return Fail(file, cat + ".type", "a component needs a \"type\" string");
        const std::string typeName = cj["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
        if (!type) return Fail(file, cat + ".type", "unknown component type \"" + typeName + "\"");
        // The registry type goes in with the component; SetFields gets it back through Type() to
        // look up the fields.
        Component& c = object.AddComponent(type->Create(), type, type->OverridesUpdate());
        // Stores the address of the JSON element, not a copy, so AddComponents must pass on a
        // reference into the document itself.
        m_pending.push_back({&c, &cj, file, cat});
        return true;
    }

    static constexpr int kMaxDepth = 64;

    const std::filesystem::path& m_contentDir;
    Scene& m_scene;
    int m_depth = 0;
    std::vector<PendingFields> m_pending;
    std::vector<std::shared_ptr<const Json>> m_documents;
    std::set<std::string, std::less<>> m_including;
};

// An error is one line: a key, an id or a file name in it may hold a line break, shown escaped.
std::string OneLine(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else
            line += c;
    }
    return line;
}

}  // namespace

// The label is the path as given, without the content directory, so error lines show the relative
// name.
SceneLoadResult SceneLoader::Load(const std::filesystem::path& file, std::string name, int buildIndex) const {
    const std::string label = file.generic_string();
    Result<std::string> text = ReadJsonText(m_contentDir / file, label);
    if (!text) return Fail(text.Error());
    return LoadText(*text, label, std::move(name), buildIndex);
}

SceneLoadResult SceneLoader::LoadText(const std::string& text, const std::string& fileLabel, std::string name,
                                      int buildIndex) const {
    // This local keeps the top document alive until the function returns, which covers SetFields
    // reading through the queued pointers.
    Result<std::shared_ptr<const Json>, JsonSyntaxError> parsed = ParseJsonShared(text);
    if (!parsed) return Fail(OneLine(parsed.Error().Text(fileLabel)));
    const Json& doc = **parsed;
    if (!doc.is_object() || !doc.contains("objects"))
        return Fail(OneLine(fileLabel + ": a scene file is an object with \"objects\""));
    for (const auto& [key, value] : doc.items())
        if (key != "objects") return Fail(OneLine(fileLabel + ": " + key + ": unknown key of a scene file"));

    auto scene = std::make_unique<Scene>(std::move(name), buildIndex);
    scene->SetLoading(true);
    Builder builder(m_contentDir, *scene, fileLabel);
    // The short circuit keeps pass 2 from running on an incomplete scene. On failure the local
    // unique_ptr destroys whatever was built.
    if (!builder.Objects(doc["objects"], fileLabel, "objects", nullptr) || !builder.SetFields()) {
        const LoadFailure& f = builder.failure;
        // Gives, for example, "main.json: objects[0].id: expected a non-empty string"; with an
        // empty path the middle part is left out.
        return Fail(OneLine(f.file + ": " + (f.path.empty() ? "" : f.path + ": ") + f.message));
    }
    // Returned with the loading flag still set; clearing it is left to whoever activates the
    // scene.
    return scene;
}

}  // namespace rr
