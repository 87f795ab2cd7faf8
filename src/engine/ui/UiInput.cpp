/*
 * Turns pointer and text events into actions on buttons, sliders and text inputs. press() picks
 * the element under the point and remembers the button or slider found there; move() and release()
 * work from that memory and do nothing unless the press landed on the UI. Keyboard focus is kept
 * apart from the press: it outlasts the release, and handleText() sends typing to it. Hit testing
 * compares screen points with the rectangles uiLayoutOf() computes at that moment, so it follows
 * running animations.
 */
#include "UiInput.h"

#include "Canvas.h"
#include "UiButton.h"
#include "UiImage.h"
#include "UiRect.h"
#include "UiSlider.h"
#include "UiText.h"
#include "UiTextInput.h"
#include "UiTransition.h"
#include "engine/GameObject.h"
#include "engine/World.h"

#include <algorithm>

namespace engine {

namespace {

// Disabled components do not count, so an object whose only button is disabled lets the point
// through to what lies below, unless an image or text on it is marked as a target.
bool isRaycastTarget(const GameObject& object)
{
    for (const auto& c : object.components()) {
        Component* component = c.get();
        if (component->isDestroying() || !component->enabled())
            continue;
        if (auto* image = componentAs<UiImage>(component); image && image->raycastTarget)
            return true;
        if (auto* text = componentAs<UiText>(component); text && text->raycastTarget)
            return true;
        if (componentAs<UiButton>(component) || componentAs<UiSlider>(component) || componentAs<UiTextInput>(component))
            return true;
    }
    return false;
}

// Walks the subtree in draw order; the last hit seen is the topmost.
void pickIn(GameObject& object, glm::vec2 point, GameObject*& topmost)
{
    if (!object.activeInHierarchy() || object.isDestroying())
        return;
    // A panel on its way out takes no more presses: what it uncovers does.
    if (const auto* transition = object.getComponent<UiTransition>(); transition && transition->isActiveAndEnabled()
        && transition->state() == UiTransition::State::Hiding)
        return;
    // A child is tested even when the point misses its parent, so parts that stick out of a panel
    // can still be hit.
    if (object.getComponent<UiRect>() && isRaycastTarget(object) && uiLayoutOf(object).rect.contains(point))
        topmost = &object;
    for (Transform* child : object.transform().children())
        pickIn(child->gameObject(), point, topmost);
}

// Finds the nearest active T at or above the object. The Canvas check comes after the lookup, so a
// handler on the canvas object itself still counts, but nothing above it does. `interactable` is
// not looked at here: a non-interactable button is returned and hides one further up.
template<class T>
T* handlerAbove(GameObject* object)
{
    for (GameObject* o = object; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (T* found = o->getComponent<T>(); found && found->isActiveAndEnabled())
            return found;
        if (o->getComponent<Canvas>())
            break;
    }
    return nullptr;
}

}

std::shared_ptr<UiInput> UiInput::install(World& world)
{
    auto input = std::make_shared<UiInput>(world);
    // Both handlers hold a shared pointer, so the UiInput lives as long as either of them is set,
    // even if the caller drops the result.
    world.input().setUiHandler([input](const PointerEvent& event) { return input->handle(event); });
    world.input().setTextHandler([input](const TextEdit& edit) { input->handleText(edit); });
    return input;
}

std::vector<Canvas*> UiInput::canvasesInDrawOrder() const
{
    std::vector<Canvas*> canvases = m_world.findObjectsOfType<Canvas>();
    std::erase_if(canvases, [](Canvas* c) { return !c->isActiveAndEnabled(); });
    // The sort must be stable: canvases of equal order keep the order the world listed them in,
    // and pick() relies on the last one being on top.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortOrder() < b->sortOrder(); });
    return canvases;
}

GameObject* UiInput::pick(glm::vec2 screenPoint)
{
    GameObject* topmost = nullptr;
    // Later canvases draw on top, so a hit there replaces one below.
    for (Canvas* canvas : canvasesInDrawOrder()) {
        GameObject* hit = nullptr;
        pickIn(canvas->gameObject(), screenPoint, hit);
        if (hit)
            topmost = hit;
    }
    return topmost;
}

std::vector<GameObject*> UiInput::pickEach(const std::vector<glm::vec2>& screenPoints)
{
    // Results match the points by index; a point that hits nothing keeps its nullptr.
    std::vector<GameObject*> hits(screenPoints.size(), nullptr);
    for (Canvas* canvas : canvasesInDrawOrder()) {
        for (std::size_t i = 0; i < screenPoints.size(); ++i) {
            GameObject* hit = nullptr;
            pickIn(canvas->gameObject(), screenPoints[i], hit);
            if (hit)
                hits[i] = hit;
        }
    }
    return hits;
}

bool UiInput::handle(const PointerEvent& event)
{
    switch (event.phase) {
    case PointerPhase::Down:
        return press(event.position);
    case PointerPhase::Move:
        move(event.position);
        // The answer depends on where the press began, not on where the pointer is now: a drag
        // begun on the UI stays the UI's outside it, and one begun in the world stays the world's
        // over a panel.
        return m_pressing;
    case PointerPhase::Up:
        return release(event.position);
    }
    return false;
}

bool UiInput::press(glm::vec2 point)
{
    // A second press may come without a release; the earlier button must not stay drawn as
    // pressed.
    if (UiButton* old = m_button.get())
        old->setPressed(false);
    m_button.reset();
    m_slider.reset();
    GameObject* hit = pick(point);
    m_pressing = hit != nullptr;
    UiTextInput* input = hit ? handlerAbove<UiTextInput>(hit) : nullptr;
    // Runs before the early return, so a press on the world or on a non-interactable input also
    // clears the focus.
    focus(input && input->interactable ? input : nullptr);
    if (!hit)
        return false;
    // A slider goes before a button wherever both are above the hit, even if the button is nearer.
    // A non-interactable slider leaves the press to the button.
    if (UiSlider* slider = handlerAbove<UiSlider>(hit); slider && slider->interactable) {
        m_slider = Ref<UiSlider>(slider);
        dragSlider(*slider, point);
    } else if (UiButton* button = handlerAbove<UiButton>(hit); button && button->interactable) {
        m_button = Ref<UiButton>(button);
        button->setPressed(true);
    }
    return true;
}

void UiInput::move(glm::vec2 point)
{
    if (!m_pressing)
        return;
    if (UiSlider* slider = m_slider.get(); slider && slider->interactable && slider->isActiveAndEnabled())
        dragSlider(*slider, point);
    // The button shows as pressed only while the pointer is over it; sliding off and back on
    // presses it again, since m_button is kept until the release.
    if (UiButton* button = m_button.get())
        button->setPressed(handlerAbove<UiButton>(pick(point)) == button);
}

bool UiInput::release(glm::vec2 point)
{
    if (!m_pressing)
        return false;
    // The press state is cleared before click() runs, so whatever the click sets off finds no
    // press in progress.
    m_pressing = false;
    if (UiSlider* slider = m_slider.get(); slider && slider->interactable && slider->isActiveAndEnabled())
        dragSlider(*slider, point);
    m_slider.reset();
    UiButton* button = m_button.get();
    m_button.reset();
    if (!button)
        return true;
    button->setPressed(false);
    if (handlerAbove<UiButton>(pick(point)) == button)
        button->click();
    return true;
}

void UiInput::dragSlider(UiSlider& slider, glm::vec2 point)
{
    ScreenRect rect = uiLayoutOf(slider.gameObject()).rect;
    float width = rect.size().x;
    // Only x matters, and points beyond the ends are clamped. With the left edge at 100 and a
    // width of 200, x = 150 gives t = 0.25, which is 2.5 on a slider from 0 to 10. A rectangle
    // without width gives the minimum.
    float t = width > 0 ? std::clamp((point.x - rect.min.x) / width, 0.0f, 1.0f) : 0.0f;
    slider.setValue(slider.minValue + t * (slider.maxValue - slider.minValue));
}

void UiInput::focus(UiTextInput* input)
{
    UiTextInput* old = m_focused.get();
    // An input that was disabled has dropped its own focus while m_focused still refers to it.
    // Pressing it again must therefore get past this check.
    if (old == input && (!input || input->focused()))
        return;
    if (old && old != input)
        old->setFocused(false);
    m_focused = input ? Ref<UiTextInput>(input) : Ref<UiTextInput> {};
    if (input)
        input->setFocused(true);
}

UiTextInput* UiInput::focusedTextInput() const
{
    return m_focused.get();
}

void UiInput::handleText(const TextEdit& edit)
{
    UiTextInput* input = m_focused.get();
    // The reference alone is not enough: the input may have lost its focus or stopped being
    // interactable since the press.
    if (!input || !input->focused() || !input->takesTyping())
        return;
    if (edit.kind == TextEditKind::Type)
        input->type(edit.text);
    else
        input->eraseBack();
    // Reported after the edit, so the world's input gets the whole resulting text, not just the
    // typed piece.
    m_world.input().noteTyped(input->gameObject().name(), input->text());
}

}
