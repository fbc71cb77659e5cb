#include "app/window/KeyHelpOverlay.hpp"

#include <array>
#include <string>

#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/ui/UiComponents.hpp"

namespace rr::window {
namespace {

constexpr float kLineHeight = KeyHelpOverlay::kFontSize * 1.35f;
constexpr float kPanelWidth = 1840.0f;
constexpr float kMargin = 40.0f;
constexpr Color kTitleColour{1.0f, 0.85f, 0.3f, 1.0f};
constexpr Color kSignalRed{0.9f, 0.1f, 0.1f, 1.0f};

/// What the HUD's signs mean, below the keys: the sign as the HUD draws it, then its meaning.
struct LegendRow {
    std::string_view sprite;
    std::string_view meaning;
};
constexpr std::array<LegendRow, 2> kLegend = {{
    {"lamp", "Red dot: a signal ahead, wait for green"},
    {"pedestrian", "Walking man: people crossing, give way"},
}};
/// Where a legend row's sign sits, left of its centred text, canvas units from the centre.
constexpr float kSignX = -500.0f;

void Place(GameObject& object, Vec2 size, Vec2 position = {}) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.sizeDelta = size;
    rect.position = position;
}

}  // namespace

KeyHelpOverlay::KeyHelpOverlay(Engine& engine, std::span<const std::string_view> lines) {
    GameObject& root = engine.PersistentScene().CreateObject("KeyHelp");
    root.AddComponent<Canvas>();

    // The title, the keys, then the legend's title and rows.
    const std::size_t rows = lines.size() + 2 + kLegend.size();
    const float textHeight = static_cast<float>(rows) * kLineHeight;
    GameObject& panel = root.CreateChild("Panel");
    Place(panel, {kPanelWidth, textHeight + 2.0f * kMargin});
    Image& shade = panel.AddComponent<Image>();
    shade.sprite = "panel";
    shade.color = {0.05f, 0.07f, 0.1f, 1.0f};  // opaque: nothing under it competes with the text

    // One line a text, left to right as they are listed, top down; the title first.
    const auto rowY = [&](std::size_t row) {
        return textHeight / 2.0f - (static_cast<float>(row) + 0.5f) * kLineHeight;
    };
    const auto addLine = [&](std::string text, std::size_t row, Color colour) {
        GameObject& line = panel.CreateChild("Line");
        Place(line, {kPanelWidth - 2.0f * kMargin, kLineHeight}, {0.0f, rowY(row)});
        Text& label = line.AddComponent<Text>();
        label.text = std::move(text);
        label.fontSize = kFontSize;
        label.color = colour;
    };
    addLine("Keys (F1 or Escape to close)", 0, kTitleColour);
    for (std::size_t i = 0; i < lines.size(); ++i) addLine(std::string(lines[i]), i + 1, {1, 1, 1, 1});
    const std::size_t legendTitle = lines.size() + 1;
    addLine("On the screen", legendTitle, kTitleColour);
    for (std::size_t i = 0; i < kLegend.size(); ++i) {
        const std::size_t row = legendTitle + 1 + i;
        addLine(std::string(kLegend[i].meaning), row, {1, 1, 1, 1});
        GameObject& sign = panel.CreateChild("Sign");
        Place(sign, {kFontSize, kFontSize}, {kSignX, rowY(row)});
        Image& image = sign.AddComponent<Image>();
        image.sprite = std::string(kLegend[i].sprite);
        image.color = kSignalRed;
    }

    root.SetActive(false);
    m_root = root;
}

void KeyHelpOverlay::Show(bool shown) {
    if (shown == m_shown) return;
    m_shown = shown;
    if (GameObject* root = m_root.Get()) root->SetActive(shown);
}

}  // namespace rr::window
