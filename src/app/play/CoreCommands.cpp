// The play-script commands that the engine and the preference store serve.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "app/play/PlayCommands.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/ComponentRegistry.hpp"
#include "platform/engine/sound/AudioSource.hpp"
#include "platform/engine/ui/UiComponents.hpp"

namespace rr::play {
namespace {

using Json = nlohmann::json;

// A step of a script runs at most a day of game time: the longest timing in the game (an app-open
// ad expires after four hours) fits in one wait, and a typo still stops the script instead of
// running for weeks.
constexpr double kMaxWaitSeconds = 86400;
// The most frames one `frames N` may ask for. A double holds whole numbers of this size exactly,
// so the cast to a 64-bit count loses nothing.
constexpr double kMaxFrames = 1000000;

// Reads a whole number through NumberArg, handing it the limits of int, because casting a double
// outside that range to int is undefined. The floor test then refuses fractions: 2.5 has floor 2
// and stops the script instead of being cut to 2.
int IntArg(const std::string& word, const char* what) {
    const double v = NumberArg(word, what, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (v != std::floor(v))
        throw ScriptError(std::string(what) + " must be a 32-bit integer, got " + Unquote(word));
    return static_cast<int>(v);
}

// Serves both `boot` and `load`. The build list is read only while it is still empty, so later
// loads reuse it.
void LoadScene(PlayContext& ctx, const std::string& which) {
    Engine& engine = ctx.GetEngine();
    if (engine.Build().Count() == 0)
        if (const Status read = engine.ReadBuildList(); !read) throw ScriptError(read.Error());
    const std::string scene = Unquote(which);
    // A word made only of digits is a build index, anything else a name: `2` loads by index,
    // `Level2` by name. The empty test is needed because all_of is true for an empty string, which
    // std::stoi would then reject with an exception.
    const bool isIndex = !scene.empty() && std::all_of(scene.begin(), scene.end(), ::isdigit);
    const Status loaded = isIndex ? engine.LoadSceneNow(std::stoi(scene)) : engine.LoadSceneNow(scene);
    if (!loaded) throw ScriptError(loaded.Error());
    // Reached only after a successful load; a failed one throws above and leaves the context's
    // boot state as it was.
    ctx.SetBooted();
}

/// The text a path shows: a Text component, an object carrying one, or a string value.
std::string TextOf(PlayContext& ctx, const std::string& path) {
    const Resolved r = ctx.Resolve(path);
    // The most direct reading wins: a string value as it is, then the Text component the path
    // names, then the Text on the object it leads to. A path that fits none of these is an error
    // in the script, not a failed expectation.
    if (auto* s = r.value.As<std::string>()) return *s;
    if (auto* t = dynamic_cast<Text*>(r.AsComponent())) return t->text;
    if (GameObject* o = r.Object())
        if (auto* t = o->GetComponent<Text>()) return t->text;
    throw ScriptError(path + " is not a text");
}

// Collects pointers to the log's lines, not copies, so use them at once, before anything more is
// logged.
std::vector<const LogLine*> LinesSinceMark(PlayContext& ctx) {
    std::vector<const LogLine*> out;
    for (const LogLine& line : Log::Since(ctx.LogMark())) out.push_back(&line);
    return out;
}

// Counts lines whose whole text equals `text`; a line that merely contains it does not count. With
// `errorsOnly` the level must be Error as well. The four log expectations differ only in how they
// judge this number.
std::size_t CountLines(PlayContext& ctx, const std::string& text, bool errorsOnly) {
    std::size_t n = 0;
    for (const LogLine* l : LinesSinceMark(ctx))
        if (l->text == text && (!errorsOnly || l->level == LogLevel::Error)) ++n;
    return n;
}

// Writes the text as a JSON string, so that quotes and line breaks inside it show in a failure
// message: a"b reads "a\"b".
std::string Quoted(const std::string& s) { return Json(s).dump(); }

/// `PATH/GameObject` in a call names the object itself rather than a component of it.
constexpr std::string_view kObjectItself = "/GameObject";

/// An object's one operation, as an event list calls it.
void CallSetActive(GameObject& object, const std::string& operation, const std::optional<std::string>& arg) {
    if (operation != "SetActive" || !arg) throw ScriptError("GameObject has only SetActive BOOL");
    const Json v = ParseValue(*arg);
    // Only a real boolean passes; a number such as 1 is refused, not read as true.
    if (!v.is_boolean()) throw ScriptError("SetActive takes true or false");
    object.SetActive(v.get<bool>());
}

/// A registered operation of `component`, with its argument checked against the kind it takes.
void CallOperation(Component& component, const std::string& operation,
                   const std::optional<std::string>& arg) {
    // A component without type information has no operations to look up, so it ends in the same
    // error as an unknown name.
    const OperationInfo* op = component.Type() ? component.Type()->FindOperation(operation) : nullptr;
    if (!op) throw ScriptError(std::string(component.TypeName()) + " has no operation \"" + operation + "\"");
    OperationArg value;
    // A surplus argument is an error, not ignored, and `value` stays default-constructed for an
    // operation that takes none.
    if (op->arg == ArgKind::None) {
        if (arg) throw ScriptError(operation + " takes no argument");
    } else {
        if (!arg) throw ScriptError(operation + " needs " + std::string(ArgKindName(op->arg)));
        // Conversion comes before the call, so an argument of the wrong kind stops the script
        // without the operation having run.
        auto parsed = ArgFromJson(ParseValue(*arg), op->arg);
        if (!parsed)
            throw ScriptError(operation + " takes " + std::string(ArgKindName(op->arg)) + ", got " + *arg);
        value = std::move(*parsed);
    }
    op->call(component, value);
}

void AddSceneCommands(PlayCommands& c) {
    // The same as `load 0`: the first scene of the build list.
    c.Add("boot", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 0, 0, "boot");
        LoadScene(ctx, "0");
    });
    c.Add("load", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 1, 1, "load SCENE");
        LoadScene(ctx, a[0]);
    });
    c.Add("wait", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 1, 1, "wait SECONDS");
        ctx.GetEngine().RunFor(NumberArg(a[0], "SECONDS", 0, kMaxWaitSeconds));
    });
    c.Add("frames", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 1, 1, "frames N");
        // The fraction test comes before the cast, which would otherwise turn 1.5 into one frame
        // without a word.
        const double n = NumberArg(a[0], "N", 0, kMaxFrames);
        if (n != std::floor(n)) throw ScriptError("N must be a whole number, got " + Unquote(a[0]));
        ctx.GetEngine().RunFrames(static_cast<std::uint64_t>(n));
    });
    c.Add("timescale", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 1, 1, "timescale X");
        // NumberArg gets no limits here, so the sign is tested separately. Zero is allowed. The
        // value is written straight to the engine's clock, and the game's own code can overwrite
        // it later.
        const double x = NumberArg(a[0], "X");
        if (x < 0) throw ScriptError("X must not be negative");
        ctx.GetEngine().Clock().timeScale = static_cast<float>(x);
    });
    // Sets the point that later log and sound expectations count from; what came before it is not
    // seen by them.
    c.Add("mark", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 0, 0, "mark");
        ctx.Mark();
    });
    c.Add("app", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 1, 1, "app background|foreground|quit");
        // The argument count is already right here, so the last branch catches an unknown word.
        const std::string what = Unquote(a[0]);
        if (what == "background")
            ctx.GetEngine().SetApplicationPaused(true);
        else if (what == "foreground")
            ctx.GetEngine().SetApplicationPaused(false);
        else if (what == "quit")
            ctx.GetEngine().Quit();
        else
            throw ScriptError("usage: app background|foreground|quit");
    });
}

void AddPrefCommands(PlayCommands& c) {
    c.Add("pref", [](PlayContext& ctx, const Args& a) {
        if (a.empty()) throw ScriptError("usage: pref set KEY N | pref del KEY");
        // The verb is read before the count is checked, because the two forms differ in length:
        // `set` needs three words with the verb, `del` two.
        const std::string verb = Unquote(a[0]);
        if (verb == "set") {
            RequireArgs(a, 3, 3, "pref set KEY N");
            // IntArg runs before SetInt is entered, so a bad N leaves the stored value alone.
            ctx.GetEngine().Prefs().SetInt(Unquote(a[1]), IntArg(a[2], "N"));
        } else if (verb == "del") {
            RequireArgs(a, 2, 2, "pref del KEY");
            ctx.GetEngine().Prefs().DeleteKey(Unquote(a[1]));
        } else {
            throw ScriptError("usage: pref set KEY N | pref del KEY");
        }
    });
}

void AddActionCommands(PlayCommands& c) {
    c.Add("call", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 1, 2, "call Type.Operation [ARG] | call #id/Type.Operation [ARG]");
        const std::string target = Unquote(a[0]);
        // The last dot splits owner from operation, so dots earlier in the owner survive:
        // `#12/Button.Click` gives `#12/Button` and `Click`. A dot at position 0 would leave the
        // owner empty, and refusing it here keeps the `owner[0]` below valid.
        const auto dot = target.rfind('.');
        if (dot == std::string::npos || dot == 0) throw ScriptError("usage: call Type.Operation [ARG]");
        const std::string owner = target.substr(0, dot);
        const std::string operation = target.substr(dot + 1);
        // The argument is passed on with its quotes, unlike the target, so that ParseValue sees
        // the word as the script wrote it.
        const std::optional<std::string> arg = a.size() > 1 ? std::optional(a[1]) : std::nullopt;
        // `Menu/GameObject.SetActive` has the owner `Menu/GameObject`; cutting the suffix leaves
        // `Menu`, which is resolved as an object. This must come before the component lookup,
        // since the object itself is not a component.
        if (owner.ends_with(kObjectItself)) {
            const std::string object = owner.substr(0, owner.size() - kObjectItself.size());
            CallSetActive(ctx.ResolveObject(object), operation, arg);
            return;
        }
        // An id alone, as in `#12.Click`, does not say which component is meant, so it gets the
        // usage message. `#12/Button` contains a slash and passes.
        if (owner[0] == '#' && owner.find_first_of("./[") == std::string::npos)
            throw ScriptError("usage: call #id/Type.Operation [ARG]");
        const Result<Resolved> resolved = ctx.Resolver().ResolveTarget(owner);
        if (!resolved) throw ScriptError(resolved.Error());
        Component* component = resolved->AsComponent();
        // The owner can resolve and still be something else, such as a plain field. The message
        // then shows its value, which helps to find the slip in the path.
        if (!component) {
            const std::string reads = ToJson(resolved->value, ctx.Resolver()).dump();
            throw ScriptError(owner + " names no component (it reads as " + reads + ")");
        }
        CallOperation(*component, operation, arg);
    });
    c.Add("click", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 1, 1, "click PATH");
        // A button's list, or for a plain panel its pointer-click entries, as a tap would.
        const Resolved r = ctx.Resolve(a[0]);
        GameObject* object = r.Object();
        // The first match wins: a Button the path names directly, then a Button on the object,
        // then its EventTrigger. An object with both a Button and a trigger therefore gets only
        // the button's click. `object` may be null, so each lookup on it tests that first.
        if (auto* button = dynamic_cast<Button*>(r.AsComponent())) {
            button->Click();
        } else if (Button* own = object ? object->GetComponent<Button>() : nullptr) {
            own->Click();
        } else if (EventTrigger* trigger = object ? object->GetComponent<EventTrigger>() : nullptr) {
            trigger->Send("PointerClick");
        } else {
            throw ScriptError(a[0] + " has no Button or EventTrigger");
        }
    });
    c.Add("set", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 2, 2, "set PATH VALUE");
        const Resolved r = ctx.Resolve(a[0]);
        // A path can be readable without being writable; then it has no setter, and calling the
        // empty one would not do.
        if (!r.set) throw ScriptError(a[0] + " cannot be written");
        // The setter reports failure by its return value: an empty string means the value was
        // written, other text is the reason it was not.
        const std::string error = r.set(ParseValue(a[1]));
        if (!error.empty()) throw ScriptError("set " + a[0] + ": " + error);
    });
}

/// What objects and their fields show.
void AddStateExpectations(PlayCommands& c) {
    // Builds the handlers of three commands from two switches: the state wanted, and whether
    // parents count. The captures are by value because the handlers run long after this call's
    // parameters are gone. An object switched on under an inactive parent passes `expect active`
    // but fails `expect visible`.
    auto flag = [](bool wantActive, bool hierarchy) {
        return [wantActive, hierarchy](PlayContext& ctx, const Args& a) {
            RequireArgs(a, 1, 1, "expect active|inactive|visible PATH");
            GameObject& o = ctx.ResolveObject(a[0]);
            const bool actual = hierarchy ? o.ActiveInHierarchy() : o.ActiveSelf();
            if (actual != wantActive) {
                const char* what = hierarchy ? (actual ? "visible" : "not visible") : (actual ? "active" : "inactive");
                throw ExpectationFailed(Unquote(a[0]) + (wantActive ? (hierarchy ? " visible" : " active") : " inactive"), what);
            }
        };
    };
    c.Add("expect active", flag(true, false));
    c.Add("expect inactive", flag(false, false));
    c.Add("expect visible", flag(true, true));
    c.Add("expect text", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 2, 2, "expect text PATH \"TEXT\"");
        // A path that shows no text throws inside TextOf, so a mismatch here is always between two
        // real texts.
        const std::string actual = TextOf(ctx, a[0]);
        if (actual != Unquote(a[1])) throw ExpectationFailed(Quoted(Unquote(a[1])), Quoted(actual));
    });
    c.Add("expect field", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 2, 2, "expect field PATH VALUE");
        // Both sides are brought to JSON and left to Matches, so one command serves fields of
        // different types, and the failure message prints both in the same form.
        const Json actual = ToJson(ctx.Resolve(a[0]).value, ctx.Resolver());
        const Json expected = ParseValue(a[1]);
        if (!Matches(actual, expected)) throw ExpectationFailed(Unquote(a[0]) + " = " + expected.dump(), actual.dump());
    });
}

/// What the preferences, the clock, the scene and the sound sources read.
void AddValueExpectations(PlayCommands& c) {
    c.Add("expect pref", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 2, 2, "expect pref KEY N");
        const std::string key = Unquote(a[0]);
        const int want = IntArg(a[1], "N");
        PreferenceStore& prefs = ctx.GetEngine().Prefs();
        // A missing key is reported as such before GetInt is asked, so that it cannot pass for a
        // stored value.
        if (!prefs.HasKey(key)) throw ExpectationFailed(key + " = " + std::to_string(want), "no such key");
        if (prefs.GetInt(key) != want)
            throw ExpectationFailed(key + " = " + std::to_string(want), std::to_string(prefs.GetInt(key)));
    });
    // Fails if the key exists at all, even with the value 0.
    c.Add("expect nopref", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 1, 1, "expect nopref KEY");
        const std::string key = Unquote(a[0]);
        if (ctx.GetEngine().Prefs().HasKey(key))
            throw ExpectationFailed("no key " + key, key + " = " + std::to_string(ctx.GetEngine().Prefs().GetInt(key)));
    });
    c.Add("expect timescale", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 1, 1, "expect timescale X");
        const double want = NumberArg(a[0], "X");
        const double actual = ctx.GetEngine().Clock().timeScale;
        // The clock holds a float and the script gives a double, so exact comparison would fail
        // for values such as 0.1, which a float stores as about 0.1000000015.
        if (std::fabs(actual - want) > kNumberTolerance)
            throw ExpectationFailed("timescale " + Unquote(a[0]), Json(actual).dump());
    });
    c.Add("expect scene", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 1, 1, "expect scene NAME|INDEX");
        const Scene* s = ctx.GetEngine().ActiveScene();
        // The word may be the scene's name or its build index, and matching either is enough. With
        // no active scene the two read `none` and `-1`.
        const std::string want = Unquote(a[0]);
        const std::string name = s ? s->Name() : "none";
        const std::string index = s ? std::to_string(s->BuildIndex()) : "-1";
        if (want != name && want != index) throw ExpectationFailed("scene " + want, name + " (" + index + ")");
    });
    c.Add("expect volume", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 2, 2, "expect volume PATH X");
        const double want = NumberArg(a[1], "X");
        const AudioSource& source = ctx.ResolveComponent<AudioSource>(a[0], "AudioSource");
        // Compared with a tolerance because `volume` may hold a rounded value. What is read is the
        // source's own setting, whether or not it is playing.
        if (std::fabs(source.volume - want) > kNumberTolerance)
            throw ExpectationFailed("volume " + Unquote(a[1]), Json(source.volume).dump());
    });
    c.Add("expect played", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 1, 1, "expect played PATH");
        const AudioSource& source = ctx.ResolveComponent<AudioSource>(a[0], "AudioSource");
        // Plays are matched by the id of the source, so the same sound played by another source
        // does not count. One play since the mark is enough.
        for (const PlayRecord& play : ctx.GetEngine().Audio().Since(ctx.AudioMark()))
            if (play.source == source.Id()) return;
        throw ExpectationFailed(Unquote(a[0]) + " played", "not played since the mark");
    });
}

/// Whether references are set and the app still runs.
void AddPresenceExpectations(PlayCommands& c) {
    c.Add("expect present", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 1, 1, "expect present PATH");
        const Resolved r = ctx.Resolve(a[0]);
        // Presence means that the value does not read as JSON null. The path must still resolve:
        // one that leads nowhere stops in Resolve and does not count as absent.
        if (ToJson(r.value, ctx.Resolver()).is_null()) throw ExpectationFailed(Unquote(a[0]) + " present", "absent");
    });
    c.Add("expect absent", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 1, 1, "expect absent PATH");
        const Json v = ToJson(ctx.Resolve(a[0]).value, ctx.Resolver());
        if (!v.is_null()) throw ExpectationFailed(Unquote(a[0]) + " absent", v.dump());
    });
    c.Add("expect quit", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 0, 0, "expect quit");
        // Looks at the engine's quit request, which `app quit` or the game itself may have made.
        if (!ctx.GetEngine().QuitRequested()) throw ExpectationFailed("the app to have quit", "still running");
    });
}

/// The log lines since the mark.
void AddLogExpectations(PlayCommands& c) {
    c.Add("expect log", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 1, 1, "expect log \"LINE\"");
        // One matching line is enough here; `expect logcount` is for an exact number.
        if (CountLines(ctx, Unquote(a[0]), false) == 0)
            throw ExpectationFailed("log line " + Quoted(Unquote(a[0])), "no such line since the mark");
    });
    c.Add("expect nolog", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 1, 1, "expect nolog \"LINE\"");
        // The count doubles as the condition: zero passes, and any other number is shown as what
        // was found.
        if (const std::size_t n = CountLines(ctx, Unquote(a[0]), false))
            throw ExpectationFailed("no log line " + Quoted(Unquote(a[0])), std::to_string(n));
    });
    c.Add("expect logcount", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 2, 2, "expect logcount N \"LINE\"");
        const int want = IntArg(a[0], "N");
        const std::size_t n = CountLines(ctx, Unquote(a[1]), false);
        // The number must match exactly, so one line too many fails just as one too few does. N is
        // cast to the unsigned type of the count for the comparison.
        if (n != static_cast<std::size_t>(want))
            throw ExpectationFailed(std::to_string(want) + " of " + Quoted(Unquote(a[1])), std::to_string(n));
    });
    c.Add("expect error", [](PlayContext& ctx, const Args& a) {
        RequireArgs(a, 1, 1, "expect error \"LINE\"");
        // A line with the right text but another level does not count, unlike in `expect log`.
        if (CountLines(ctx, Unquote(a[0]), true) == 0)
            throw ExpectationFailed("error line " + Quoted(Unquote(a[0])), "no such error line since the mark");
    });
}

}  // namespace

// Registers the groups one after another. Their command names do not overlap, so the order among
// these calls does not matter.
void AddCoreCommands(PlayCommands& commands) {
    AddSceneCommands(commands);
    AddPrefCommands(commands);
    AddActionCommands(commands);
    AddStateExpectations(commands);
    AddValueExpectations(commands);
    AddPresenceExpectations(commands);
    AddLogExpectations(commands);
}

}  // namespace rr::play
