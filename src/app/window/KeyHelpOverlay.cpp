/*
 * Builds the help's panel once, as objects in the engine's persistent scene, and afterwards only
 * switches their root on and off. The constructor lays out the title and the lines, deactivates
 * the root and keeps a reference to it; Show acts through that reference when the wanted state
 * differs from m_shown.
 */
#include "app/window/KeyHelpOverlay.hpp"

#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/UiComponents.hpp"

namespace rr::window {
namespace {

constexpr float kLineHeight = KeyHelpOverlay::kFontSize * 1.35f;
constexpr float kPanelWidth = 1840.0f;
constexpr float kMargin = 40.0f;

void Place(GameObject& object, Vec2 size, Vec2 position = {}) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.sizeDelta = size;
    rect.position = position;
}

}  // namespace

KeyHelpOverlay::KeyHelpOverlay(Engine& engine, std::span<const std::string_view> lines) {
    GameObject& root = engine.PersistentScene().CreateObject("KeyHelp");
    root.AddComponent<Canvas>();

    const float textHeight = static_cast<float>(lines.size() + 1) * kLineHeight;
    GameObject& panel = root.CreateChild("Panel");
    Place(panel, {kPanelWidth, textHeight + 2.0f * kMargin});
    Image& shade = panel.AddComponent<Image>();
    shade.sprite = "panel";
    shade.color = {0.05f, 0.07f, 0.1f, 1.0f};  // opaque: nothing under it competes with the text

    // One line a text, left to right as they are listed, top down; the title first.
    const auto addLine = [&](std::string text, std::size_t row, Color colour) {
        GameObject& line = panel.CreateChild("Line");
        // Rows are spread evenly about y = 0: one help line plus the title makes textHeight 118.8,
        // which puts row 0 at 29.7 and row 1 at -29.7.
        const float y = textHeight / 2.0f - (static_cast<float>(row) + 0.5f) * kLineHeight;
        Place(line, {kPanelWidth - 2.0f * kMargin, kLineHeight}, {0.0f, y});
        Text& label = line.AddComponent<Text>();
        label.text = std::move(text);
        label.fontSize = kFontSize;
        label.color = colour;
    };
    addLine("Keys (F1 or Escape to close)", 0, {1.0f, 0.85f, 0.3f, 1.0f});
    for (std::size_t i = 0; i < lines.size(); ++i) addLine(std::string(lines[i]), i + 1, {1, 1, 1, 1});

    // Must agree with m_shown's initial false: Show(false) returns early in that state and would
    // leave an active root on screen.
    root.SetActive(false);
    m_root = root;
}

void KeyHelpOverlay::Show(bool shown) {
    if (shown == m_shown) return;
    m_shown = shown;
    if (GameObject* root = m_root.Get()) root->SetActive(shown);
}

}  // namespace rr::window
