/*
 * Turns the selected car's speed into the speedometer text, its colour and the warning sign, and
 * runs a timed notice line. Start settles which signs show and looks the car up once; Update then
 * compares each frame with what was last shown and calls Show only on a difference. ShowNotice
 * stands apart from that path and shares a serial number with the routine that hides the line.
 */
#include "level/DrivingHud.hpp"

#include <cmath>
#include <cstdio>

#include "level/GamePlayScript.hpp"
#include "level/Player.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/vehicle/CarController.hpp"
#include "state/Selection.hpp"

namespace rr {

void DrivingHud::Awake() {
    Instance = this;
}

void DrivingHud::Start() {
    m_limited = Selection::Current().levelno == GamePlayScript::kSpeedLimitLevel;
    if (GameObject* sign = limitSign.Get()) sign->SetActive(m_limited);
    if (GameObject* sign = warningSign.Get()) sign->SetActive(false);
    if (GameObject* line = notice.Get()) line->SetActive(false);
    if (GamePlayScript* game = GamePlayScript::Instance.Get())
        if (GameObject* vehicle = game->SelectedVehicle()) m_car = vehicle->GetComponent<CarController>();
    Show(0, Warning::None);
}

void DrivingHud::Update() {
    const CarController* car = m_car.Get();
    if (!car) return;
    const float speed = std::fabs(car->Speed());
    Warning warning = Warning::None;
    if (m_limited && speed >= Player::kSpeedLimitKmh)
        warning = Warning::Over;
    else if (m_limited && speed >= kNearLimitKmh)
        warning = Warning::Near;
    // Rounding down means a number appears only once the speed has reached it: 41.8 reads 41. The
    // cap at 999 bounds the cast and keeps the text to 8 characters, inside Show's 16-byte buffer.
    const int kmh = static_cast<int>(std::floor(std::min(speed, 999.0f)));
    if (kmh != m_shownKmh || warning != m_shownWarning) Show(kmh, warning);
}

void DrivingHud::Show(int kmh, Warning warning) {
    m_shownKmh = kmh;
    m_shownWarning = warning;
    if (Text* text = speedText.Get()) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%d km/h", kmh);
        text->text.assign(buffer);  // within the string's own buffer: no allocation
        text->color = warning == Warning::Over   ? overColor
                      : warning == Warning::Near ? nearColor
                                                 : normalColor;
    }
    if (GameObject* sign = warningSign.Get()) sign->SetActive(warning != Warning::None);
}

void DrivingHud::ShowNotice(const std::string& text) {
    if (Text* shown = noticeText.Get()) shown->text = text;
    if (GameObject* line = notice.Get()) line->SetActive(true);
    // Each notice gets its own serial, so an older routine cannot hide a newer text: with notices
    // at 0 s and 2 s, the first routine wakes at 3 s, sees serial 2 instead of its 1 and stops;
    // the second hides the line at 5 s.
    StartCoroutine(HideNoticeLater(++m_noticeSerial));
}

Routine DrivingHud::HideNoticeLater(int serial) {
    co_await WaitForSeconds{kNoticeSeconds};
    if (serial != m_noticeSerial) co_return;
    if (GameObject* line = notice.Get()) line->SetActive(false);
}

void DrivingHud::Describe(TypeBuilder<DrivingHud>& t) {
    using H = DrivingHud;
    t.Field("speedText", &H::speedText)
        .Field("limitSign", &H::limitSign)
        .Field("warningSign", &H::warningSign)
        .Field("notice", &H::notice)
        .Field("noticeText", &H::noticeText)
        .Field("normalColor", &H::normalColor)
        .Field("nearColor", &H::nearColor)
        .Field("overColor", &H::overColor)
        .Static("Instance", &H::Instance);
}

}  // namespace rr
