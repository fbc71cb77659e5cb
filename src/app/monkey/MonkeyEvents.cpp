/*
 * Decides which event comes next and holds the ad network's possible answers as data.
 * EventsForScreen picks a weighted table by what covers the screen, and TotalWeight and EventAt
 * turn a random number into one of its entries. Events that are a single call on the network or
 * its consent form are found through NetworkAnswerFor instead of having code of their own. The
 * order of a table's entries matters to repeatability: moving one changes the event a given draw
 * lands on.
 */
#include "app/monkey/MonkeyEvents.hpp"

#include "level/GamePlayScript.hpp"
#include "platform/adsdk/AdNetwork.hpp"
#include "platform/adsdk/ConsentService.hpp"

namespace rr {
namespace {

// These weights add up to 100, so they read as percentages: an ad is closed in 30 of 100 draws.
constexpr WeightedEvent kOnAd[] = {
    {MonkeyEvent::AdClose, 30},   {MonkeyEvent::AdReward, 25},  {MonkeyEvent::AdClick, 8},
    {MonkeyEvent::AdShowFail, 6}, {MonkeyEvent::TapPoint, 8},   {MonkeyEvent::Key, 5},
    {MonkeyEvent::Wait, 15},      {MonkeyEvent::Background, 2}, {MonkeyEvent::Restart, 1},
};
// The total is 98, which is fine because draws go up to TotalWeight: accepting has 50 chances in
// 98.
constexpr WeightedEvent kOnForm[] = {
    {MonkeyEvent::FormAccept, 50}, {MonkeyEvent::FormFail, 10}, {MonkeyEvent::TapPoint, 10},
    {MonkeyEvent::Key, 5},         {MonkeyEvent::Wait, 20},     {MonkeyEvent::Background, 2},
    {MonkeyEvent::Restart, 1},
};
constexpr WeightedEvent kInGame[] = {
    {MonkeyEvent::TapTarget, 45}, {MonkeyEvent::HoldTarget, 8},   {MonkeyEvent::TapPoint, 6},
    {MonkeyEvent::Key, 10},       {MonkeyEvent::Wait, 22},        {MonkeyEvent::Background, 2},
    {MonkeyEvent::Restart, 1},    {MonkeyEvent::NetworkFault, 3}, {MonkeyEvent::NextShowFails, 1},
};
// Like kInGame but with Drive, which takes its share mostly from taps and waits.
constexpr WeightedEvent kDriving[] = {
    {MonkeyEvent::Drive, 30},        {MonkeyEvent::TapTarget, 30}, {MonkeyEvent::HoldTarget, 8},
    {MonkeyEvent::TapPoint, 6},      {MonkeyEvent::Key, 10},       {MonkeyEvent::Wait, 10},
    {MonkeyEvent::Background, 2},    {MonkeyEvent::Restart, 1},    {MonkeyEvent::NetworkFault, 2},
    {MonkeyEvent::NextShowFails, 1},
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// NetworkAnswer.
constexpr NetworkAnswer kNetworkAnswers[] = {
    {MonkeyEvent::NextShowFails, "the next full-screen ad fails to show",
     [](AdNetwork& network) { network.FailShow("monkey: the ad cannot be shown"); }},
    {MonkeyEvent::AdClose, "ad: close", [](AdNetwork& network) { network.CloseAd(); }},
    {MonkeyEvent::AdClick, "ad: click", [](AdNetwork& network) { network.ClickAd(); }},
    {MonkeyEvent::AdShowFail, "ad: fails on screen",
     [](AdNetwork& network) { network.FailShow("monkey: the ad failed on screen"); }},
    {MonkeyEvent::FormAccept, "consent form: accept",
     [](AdNetwork& network) { network.Consent().AcceptForm(); }},
    {MonkeyEvent::FormFail, "consent form: fails",
     [](AdNetwork& network) { network.Consent().FailForm("monkey: the form failed"); }},
};

}  // namespace

std::span<const WeightedEvent> EventsForScreen() {
    AdNetwork* network = AdNetwork::Current("monkey");
    const GamePlayScript* level = GamePlayScript::Instance.Get();
    // The order is the priority: a level can still exist beneath an ad or the form, so those are
    // asked about first.
    if (network && network->AdOnScreen()) return kOnAd;
    if (network && network->Consent().FormOnScreen()) return kOnForm;
    if (level && !level->IsPanelShown(GamePlayScript::kPausePanel) &&
        !level->IsPanelShown(GamePlayScript::kFailPanel) &&
        !level->IsPanelShown(GamePlayScript::kCompletePanel))
        return kDriving;
    // Menus land here, and so does a level showing its pause, fail or complete panel.
    return kInGame;
}

int TotalWeight(std::span<const WeightedEvent> table) {
    int total = 0;
    for (const WeightedEvent& w : table) total += w.weight;
    return total;
}

MonkeyEvent EventAt(std::span<const WeightedEvent> table, int pick) {
    // On kOnAd a pick of 60 passes AdClose (60 - 30 = 30) and AdReward (30 - 25 = 5), then lands
    // on AdClick, as 5 <= 8.
    for (const WeightedEvent& w : table) {
        if (pick <= w.weight) return w.event;
        pick -= w.weight;
    }
    return MonkeyEvent::Wait;
}

const NetworkAnswer* NetworkAnswerFor(MonkeyEvent event) {
    // The pointer returned is into a constant table, so it stays valid for the whole program.
    for (const NetworkAnswer& answer : kNetworkAnswers)
        if (answer.event == event) return &answer;
    return nullptr;
}

}  // namespace rr
