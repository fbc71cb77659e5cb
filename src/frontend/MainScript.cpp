/*
 * Runs the main menu: level choice, settings, garage and ad calls, as operations that Describe
 * registers by name. PlayerPrefs holds cash, bought vehicles, finished levels and switches, while
 * the statics _index, levelno, CSides and Control hold the current selection. The garage moves
 * _index freely, even onto vehicles not owned, so SelectofLevelSelection checks ownership before
 * it starts a level. A scene reference that is not set costs only the step that needs it, and the
 * rest of the operation goes on.
 */
#include "frontend/MainScript.hpp"

#include <algorithm>
#include <climits>

#include "ads/AdsController.hpp"
#include "analytics/FirebaseAnalyticsHandler.hpp"
#include "frontend/WebLinks.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Application.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/PlayerPrefs.hpp"
#include "platform/engine/core/SceneArray.hpp"
#include "platform/engine/core/SceneManager.hpp"
#include "state/PreferenceKeys.hpp"
#include "state/Scenes.hpp"

namespace rr {
namespace {

constexpr std::string_view kOwner = "MainScript";

// Builds the start of an error line, for example "MainScript: levelbutton[3]" for index 3.
std::string Element(std::string_view field, long long index) {
    return std::string(kOwner) + ": " + std::string(field) + "[" + std::to_string(index) + "]";
}

// Gives a pointer to the element, which callers must test for null before use. The owner and field
// names go along to identify the array.
template <class Array>
auto At(const Array& array, long long index, std::string_view field) {
    return SceneArrayAt(array, index, kOwner, field);
}

/// The target of a single reference field, or nullptr after an error line naming the field.
template <class T>
T* Get(const Ref<T>& ref, std::string_view field) {
    T* target = ref.Get();
    if (!target)
        Log::Error(std::string(kOwner) + ": " + std::string(field) +
                   " is not set or its object is gone; step skipped");
    return target;
}

void SetShown(const Ref<GameObject>& object, std::string_view field, bool shown) {
    if (GameObject* o = Get(object, field)) o->SetActive(shown);
}

void SetShownAt(const std::vector<Ref<GameObject>>& array, long long index, std::string_view field,
                bool shown) {
    if (GameObject* o = At(array, index, field)) o->SetActive(shown);
}

void SetVolume(const Ref<AudioSource>& source, std::string_view field, float volume) {
    if (AudioSource* s = Get(source, field)) s->volume = volume;
}

/// Applies a saved on/off switch ("music", "sounds") to a source: 0 full volume, 1 muted, any
/// other value leaves the volume as the scene set it.
void ApplySavedSwitch(std::string_view key, const Ref<AudioSource>& source, std::string_view field) {
    const int saved = PlayerPrefs::GetInt(key);
    if (saved == 0) SetVolume(source, field, 1.0f);
    if (saved == 1) SetVolume(source, field, 0.0f);
}

/// Shows or hides mark `child` (0 completed, 1 open, 2 lock) of level button `index`.
void SetMarkShown(GameObject& button, long long index, std::size_t child, bool shown) {
    if (GameObject* mark = button.Child(child)) {
        mark->SetActive(shown);
        return;
    }
    Log::Error(Element("levelbutton", index) + " has no child " + std::to_string(child) + "; step skipped");
}

/// Sets one animator's "Gone" and "Come" on a garage vehicle model.
void SetStage(const std::vector<Ref<GameObject>>& vehicles, long long index, bool gone) {
    GameObject* model = At(vehicles, index, "Vehicle");
    if (!model) return;
    Animator* animator = model->GetComponent<Animator>();
    if (!animator) {
        Log::Error(Element("Vehicle", index) + " has no Animator; step skipped");
        return;
    }
    // The two flags are set as opposites, so a model is either leaving or arriving: gone = true
    // gives Gone true and Come false.
    animator->SetBool("Gone", gone);
    animator->SetBool("Come", !gone);
}

// Brings a 64-bit result back into int range instead of letting it wrap: 2147483648 becomes
// 2147483647.
int ClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

// --- scene start ----------------------------------------------------------------------------

void MainScript::Start() {
    Application::SetScreenNeverSleep(true);
    // Start only turns on the marks of the current side and control. The other marks stay as the
    // scene has them, whereas Leftside, Rightside and SwitchControl also hide the rest.
    SetShownAt(Sides, CSides(), "Sides", true);
    SetShownAt(Controls, Control(), "Controls", true);
    for (std::size_t i = 0; i < cash.size(); ++i) SetCashText(static_cast<int>(i));
    ApplySavedSwitch(prefs::kMusic, Music, "Music");
    ApplySavedSwitch(prefs::kSounds, Sound, "Sound");
    // Both steps depend on the ads object: without one, MAINMENU is not logged either.
    if (AdsFacade()) {
        CallAds(&AdsController::ShowBanner_Top);
        LogAnalyticsEvent("MAINMENU");
    }
}

// --- levels ---------------------------------------------------------------------------------

void MainScript::SelectofModeSelection() {
    const auto count = static_cast<long long>(levelbutton.size());
    // Going upwards matters. With levels 0 and 1 finished, pass 0 turns on button 1's open mark
    // and pass 1 replaces it with the completed mark; in the reverse order both marks would end up
    // showing.
    for (long long n = 0; n < count; ++n) {
        if (PlayerPrefs::GetInt(prefs::LevelKey(static_cast<int>(n))) != 1) continue;
        if (GameObject* done = At(levelbutton, n, "levelbutton")) {
            SetMarkShown(*done, n, 1, false);
            SetMarkShown(*done, n, 0, true);
        }
        // The last level has no button after it to unlock.
        if (n + 1 >= count) continue;
        GameObject* next = At(levelbutton, n + 1, "levelbutton");
        if (!next) continue;
        SetMarkShown(*next, n + 1, 2, false);
        SetMarkShown(*next, n + 1, 1, true);
        // The marks are only pictures; the button's own interactable flag has to be set as well.
        if (Button* button = next->GetComponent<Button>())
            button->interactable = true;
        else
            Log::Error(Element("levelbutton", n + 1) + " has no Button; step skipped");
    }
}

void MainScript::Selectlevel(int level) {
    // Stored before the objective is looked up, so the level stays selected even when it has no
    // objective text.
    levelno() = level;
    const std::string* objective = At(Objectives, level, "Objectives");
    if (!objective) return;
    if (Text* shown = Get(Objectivestext, "Objectivestext")) shown->text = *objective;
}

void MainScript::SelectofLevelSelection() {
    // Checked first, so a refused start shows no loading panel, starts no coroutine and asks for
    // no ad.
    if (!EnsureOwnedVehicle()) return;
    SetShown(loadingpanel, "loadingpanel", true);
    StartCoroutine(delayloading());
    CallAds(&AdsController::ShowInterstitialAd_Admob);
}

Routine MainScript::delayloading() {
    // Suspends only this coroutine: SelectofLevelSelection returns and the menu keeps running
    // behind the loading panel until the wait ends.
    co_await WaitForSeconds{kLoadingSeconds};
    SceneManager::LoadScene(scenes::kGamePlayName);
}

// Makes sure _index names an owned vehicle, falling back to the lowest owned one. If 3 is selected
// but not owned and vehicle 0 has price 0, _index becomes 0 and the level may start. When nothing
// is owned, _index stays as it was and the caller must stop.
bool MainScript::EnsureOwnedVehicle() {
    if (IsOwned(_index())) return true;
    // With 5 models and 4 prices only 0 to 3 are tried, since IsOwned needs an entry in both
    // arrays.
    const auto count = static_cast<int>(std::min(Vehicle.size(), VehiclePrice.size()));
    for (int n = 0; n < count; ++n) {
        if (!IsOwned(n)) continue;
        Log::Error(std::string(kOwner) + ": vehicle " + std::to_string(_index()) +
                   " is not owned; the level starts with vehicle " + std::to_string(n));
        _index() = n;
        return true;
    }
    Log::Error(std::string(kOwner) + ": no vehicle is owned; the level does not start");
    return false;
}

// --- settings -------------------------------------------------------------------------------

void MainScript::musicoff() {
    // 1 stands for off, the value ApplySavedSwitch reads as muted at the next Start. The volume is
    // set too, because the preference alone does not change the running source.
    PlayerPrefs::SetInt(prefs::kMusic, 1);
    SetVolume(Music, "Music", 0.0f);
}

void MainScript::musicon() {
    PlayerPrefs::SetInt(prefs::kMusic, 0);
    SetVolume(Music, "Music", 1.0f);
}

void MainScript::Souundsoff() {
    PlayerPrefs::SetInt(prefs::kSounds, 1);
    SetVolume(Sound, "Sound", 0.0f);
}

void MainScript::Soundson() {
    PlayerPrefs::SetInt(prefs::kSounds, 0);
    SetVolume(Sound, "Sound", 1.0f);
}

// The first number is the index into Controls, the second the saved one, and they differ: touch is
// 0 and 1, tilt 1 and 2, steering 2 and 0. Swapping them would select another control.
void MainScript::Touch() {
    SwitchControl(0, 1, MobileControlType::TouchScreen);
}
void MainScript::tilt() {
    SwitchControl(1, 2, MobileControlType::Gyro);
}
void MainScript::Steering() {
    SwitchControl(2, 0, MobileControlType::SteeringWheel);
}

// Keeps the static, the saved preference, the vehicle input and the menu marks in step, so a
// control should be changed through here.
void MainScript::SwitchControl(int control, int myControl, MobileControlType type) {
    Control() = control;
    PlayerPrefs::SetInt(prefs::kMyControl, myControl);
    VehicleInput::SetControlType(type);
    // Exactly one mark is asked to show: for control 2, marks 0 and 1 are hidden and mark 2 is
    // shown.
    for (int mark = 0; mark < 3; ++mark) SetShownAt(Controls, mark, "Controls", mark == control);
}

void MainScript::Leftside() {
    // The value is also the index into Sides that Start uses to show the mark again.
    CSides() = 0;
    SetShownAt(Sides, 0, "Sides", true);
    SetShownAt(Sides, 1, "Sides", false);
}

void MainScript::Rightside() {
    CSides() = 1;
    SetShownAt(Sides, 0, "Sides", false);
    SetShownAt(Sides, 1, "Sides", true);
}

void MainScript::PPolicy() {
    WebLinks::Open(WebPage::PrivacyPolicy, "MainScript.PPolicy");
}
void MainScript::Rateus() {
    WebLinks::Open(WebPage::RateApp, "MainScript.Rateus");
}
void MainScript::More() {
    WebLinks::Open(WebPage::MoreApps, "MainScript.More");
}

// Swaps the top banner for the top-left and bottom-left ones; AdHideBtn does the reverse.
void MainScript::AdShowBtn() {
    if (!AdsFacade()) return;
    CallAds(&AdsController::HideBanner_Top);
    CallAds(&AdsController::ShowBanner_TopLeft);
    CallAds(&AdsController::ShowBanner_MrectBottomLeft);
}

void MainScript::AdHideBtn() {
    if (!AdsFacade()) return;
    CallAds(&AdsController::ShowBanner_Top);
    CallAds(&AdsController::HideBanner_TopLeft);
    CallAds(&AdsController::HideBanner_MrectBottomLeft);
}

void MainScript::Exit() {
    Application::Quit();
}

// --- garage ---------------------------------------------------------------------------------

void MainScript::Left() {
    ChangeVehicle(false);
}
void MainScript::Right() {
    ChangeVehicle(true);
}

// Moves the garage one vehicle on or back. The buttons and the old specs are hidden at once, and
// Delaybtns brings back the buttons with the new vehicle's specs after kVehicleChangeSeconds.
void MainScript::ChangeVehicle(bool next) {
    const auto count = static_cast<int>(Vehicle.size());
    if (count == 0) {
        Log::Error(std::string(kOwner) + ": Vehicle is empty; the garage cannot change vehicles");
        return;
    }
    for (std::size_t i = 0; i < GarageBtns.size(); ++i)
        SetShownAt(GarageBtns, static_cast<long long>(i), "GarageBtns", false);
    // Must come before _index changes, while it still names the outgoing vehicle.
    SetShownAt(Specs, _index(), "Specs", false);
    // Found by its registered name, so this string must match the one in Describe.
    Invoke("Delaybtns", kVehicleChangeSeconds);
    // The old model leaves, _index moves, then the new model arrives. The index wraps: with 4
    // vehicles, next from 3 gives 0 and back from 0 gives 3. With a single vehicle both calls hit
    // the same model, and the second leaves it arriving.
    SetStage(Vehicle, _index(), true);
    if (next)
        _index() = _index() >= count - 1 ? 0 : _index() + 1;
    else
        _index() = _index() < 1 ? count - 1 : _index() - 1;
    SetStage(Vehicle, _index(), false);
    SetVehicle();
}

void MainScript::Delaybtns() {
    for (std::size_t i = 0; i < GarageBtns.size(); ++i)
        SetShownAt(GarageBtns, static_cast<long long>(i), "GarageBtns", true);
    // Reads _index when the delay ends, so the specs belong to the vehicle selected by then.
    SetShownAt(Specs, _index(), "Specs", true);
}

// Sets the garage panel for the selected vehicle: price and buy button, or select button.
// ChangeVehicle and Buy both finish with it.
void MainScript::SetVehicle() {
    const int n = _index();
    const bool bought = PlayerPrefs::GetInt(prefs::VehicleKey(n)) == 1;
    const int* vehiclePrice = At(VehiclePrice, n, "VehiclePrice");
    if (!bought) {
        if (vehiclePrice) {
            if (Text* shown = Get(price, "price")) shown->text = std::to_string(*vehiclePrice);
        }
        SetShown(buyButton, "buyButton", true);
        SetShown(selectButton, "selectButton", false);
        SetShown(lockimage, "lockimage", true);
        SetShown(PriceImage, "PriceImage", true);
    }
    // Not an else: a vehicle with price 0 that was never bought passes through both blocks, and
    // this later one wins, leaving it selectable. Without a price entry, an unbought vehicle stays
    // locked.
    if (bought || (vehiclePrice && *vehiclePrice == 0)) {
        SetShown(buyButton, "buyButton", false);
        SetShown(selectButton, "selectButton", true);
        SetShown(lockimage, "lockimage", false);
        SetShown(PriceImage, "PriceImage", false);
    }
    // Refreshed here because Buy may just have lowered the total.
    SetCashText(kGarageCashText);
}

void MainScript::Buy() {
    const int n = _index();
    // Keeps a second press from charging again for a vehicle already bought.
    if (PlayerPrefs::GetInt(prefs::VehicleKey(n)) != 1) {
        if (const int* vehiclePrice = At(VehiclePrice, n, "VehiclePrice")) {
            const int total = PlayerPrefs::GetInt(prefs::kTotalCash);
            // Exact cash is enough: 500 against a price of 500 buys the vehicle and leaves 0.
            if (total < *vehiclePrice) {
                SetShownAt(Panel, kNoCashPanel, "Panel", true);
            } else {
                // Subtracts in 64 bits, so the difference cannot overflow before ClampToInt
                // narrows it.
                PlayerPrefs::SetInt(prefs::kTotalCash,
                                    ClampToInt(static_cast<long long>(total) - *vehiclePrice));
                PlayerPrefs::SetInt(prefs::VehicleKey(n), 1);
                SetShownAt(Panel, kBoughtPanel, "Panel", true);
            }
        }
    }
    // Runs after a refusal too, so the panel matches the saved state whatever happened.
    SetVehicle();
}

void MainScript::SelectofGarage() {
    if (AdsFacade()) CallAds(&AdsController::ShowInterstitialAd_Admob);
}

// A price of 0 counts as owned without any saved purchase. The bounds check covers both arrays
// because VehiclePrice is indexed directly below; an index outside either is not owned, even if
// its key is saved as 1.
bool MainScript::IsOwned(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= Vehicle.size() ||
        static_cast<std::size_t>(n) >= VehiclePrice.size())
        return false;
    return PlayerPrefs::GetInt(prefs::VehicleKey(n)) == 1 || VehiclePrice[static_cast<std::size_t>(n)] == 0;
}

void MainScript::SetCashText(int index) const {
    if (Text* shown = At(cash, index, "cash"))
        shown->text = std::to_string(PlayerPrefs::GetInt(prefs::kTotalCash));
}

// --- ads and analytics ----------------------------------------------------------------------

AdsController* MainScript::AdsFacade() const {
    return AdsController::Instance.Get();
}

FirebaseAnalyticsHandler* MainScript::AnalyticsHandler() const {
    return FirebaseAnalyticsHandler::Instance.Get();
}

// Takes a member function pointer so that the null test sits in one place. With no ads object the
// call does nothing and logs nothing, unlike an unset scene reference.
void MainScript::CallAds(void (AdsController::*operation)()) const {
    if (AdsController* ads = AdsFacade()) (ads->*operation)();
}

// Without an analytics handler the event is dropped silently.
void MainScript::LogAnalyticsEvent(std::string_view name) const {
    if (FirebaseAnalyticsHandler* analytics = AnalyticsHandler())
        analytics->LogFirebaseEvent(std::string(name));
}

// --- registration ---------------------------------------------------------------------------

void MainScript::Describe(TypeBuilder<MainScript>& t) {
    t.Field("levelbutton", &MainScript::levelbutton)
        .Field("Vehicle", &MainScript::Vehicle)
        .Field("Specs", &MainScript::Specs)
        .Field("Panel", &MainScript::Panel)
        .Field("GarageBtns", &MainScript::GarageBtns)
        .Field("selectButton", &MainScript::selectButton)
        .Field("lockimage", &MainScript::lockimage)
        .Field("buyButton", &MainScript::buyButton)
        .Field("loadingpanel", &MainScript::loadingpanel)
        .Field("PriceImage", &MainScript::PriceImage)
        .Field("VehiclePrice", &MainScript::VehiclePrice)
        .Field("price", &MainScript::price)
        .Field("cash", &MainScript::cash)
        .Field("Music", &MainScript::Music)
        .Field("Sound", &MainScript::Sound)
        .Field("Sides", &MainScript::Sides)
        .Field("Controls", &MainScript::Controls)
        .Field("Objectives", &MainScript::Objectives)
        .Field("Objectivestext", &MainScript::Objectivestext);
    // These strings, not the C++ names, are what an operation is looked up by, so changing one
    // breaks whatever calls it by name.
    t.Op("SelectofModeSelection", &MainScript::SelectofModeSelection)
        .Op("Selectlevel", &MainScript::Selectlevel)
        .Op("SelectofLevelSelection", &MainScript::SelectofLevelSelection)
        .Op("musicoff", &MainScript::musicoff)
        .Op("musicon", &MainScript::musicon)
        .Op("Souundsoff", &MainScript::Souundsoff)
        .Op("Soundson", &MainScript::Soundson)
        .Op("Touch", &MainScript::Touch)
        .Op("tilt", &MainScript::tilt)
        .Op("Steering", &MainScript::Steering)
        .Op("Leftside", &MainScript::Leftside)
        .Op("Rightside", &MainScript::Rightside)
        .Op("PPolicy", &MainScript::PPolicy)
        .Op("Rateus", &MainScript::Rateus)
        .Op("More", &MainScript::More)
        .Op("AdShowBtn", &MainScript::AdShowBtn)
        .Op("AdHideBtn", &MainScript::AdHideBtn)
        .Op("Exit", &MainScript::Exit)
        .Op("Left", &MainScript::Left)
        .Op("Right", &MainScript::Right)
        .Op("SetVehicle", &MainScript::SetVehicle)
        .Op("Buy", &MainScript::Buy)
        .Op("SelectofGarage", &MainScript::SelectofGarage)
        // Run by name after a vehicle change (Invoke looks operations up in the registry).
        .Op("Delaybtns", &MainScript::Delaybtns);
    // The selection itself lives in state/, where the level reads it without knowing the menu;
    // scenes and play scripts know it as the menu's statics (MainScript.levelno).
    t.Static("_index", &MainScript::_index)
        .Static("levelno", &MainScript::levelno)
        .Static("CSides", &MainScript::CSides)
        .Static("Control", &MainScript::Control);
}

}  // namespace rr
