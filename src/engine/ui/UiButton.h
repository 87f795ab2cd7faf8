// UiButton: a pressable UI control that calls its bound operations when clicked.
//
// A click is a press and a release both inside the button while it is interactable. Bound operations are
// (component, operation name) pairs as a scene editor would list them; listeners are code callbacks.
#pragma once

#include "engine/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct BoundOperation {
    Ref<Component> target;
    std::string operation;
};

class UiButton final : public Component {
public:
    bool interactable { true };
    std::vector<BoundOperation> onClick;
    std::vector<std::function<void()>> listeners;

    void bind(Component& target, std::string operation) { onClick.push_back({ Ref<Component>(target), std::move(operation) }); }
    void addListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }
    // Runs the bound operations and listeners (missing targets are skipped); false when not interactable.
    bool click();
    std::uint64_t clickCount() const { return m_clicks; }
    bool pressed() const { return m_pressed; }
    // Called by the UI input pass.
    void setPressed(bool pressed) { m_pressed = pressed; }
    // Called on every click, e.g. to play the click sound.
    static void setClickHook(std::function<void(UiButton&)> hook);

private:
    std::uint64_t m_clicks { 0 };
    bool m_pressed { false };
};

}
