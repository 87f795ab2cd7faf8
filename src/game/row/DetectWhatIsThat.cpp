/*
 * Finds three springs of one colour within a detector's reach and merges them. Trigger callbacks
 * collect up to two matching ends in friends, and update() runs mergeCheck() at intervals, where
 * the leftmost detector of a trio goes on if the springs are ready and free. The merge is then a
 * chain of delayed calls: TranslateFirst() sends the right spring to the middle one,
 * TranslateSecond() sends both to this one, and TakeIt() counts and clears them. Each step tests
 * its links again, because springs can disappear between the calls.
 */
#include "game/row/DetectWhatIsThat.h"

#include "game/level/GameManager.h"
#include "game/row/Slot.h"
#include "game/row/SlotControl.h"
#include "game/springs/SpringColor.h"
#include "game/springs/SpringController.h"
#include "game/springs/SpringMesh.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <algorithm>

namespace {

// The controller sits on the parent of a spring's end. An end without a parent gives null, which
// callers have to test.
engine::GameObject* springRootOf(engine::GameObject& springEnd)
{
    engine::Transform* parent = springEnd.transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

void setColliderEnabled(engine::GameObject& object, bool enabled)
{
    if (auto* collider = object.getComponent<engine::BoxCollider>())
        collider->setEnabled(enabled);
}

}

DetectWhatIsThat::DetectWhatIsThat()
{
    // invoke() starts the later merge steps by these names, so the strings here and there must
    // match.
    expose("TranslateFirst", &DetectWhatIsThat::TranslateFirst);
    expose("TranslateSecond", &DetectWhatIsThat::TranslateSecond);
    expose("TakeIt", &DetectWhatIsThat::TakeIt);
}

void DetectWhatIsThat::awake()
{
    // Shared objects are found by their scene names. One that is missing leaves its link empty,
    // and the merge steps test each link before use.
    if (engine::GameObject* manager = world().find("GameManager"))
        own(gameManager) = manager->getComponent<GameManager>();
    if (engine::Transform* parent = transform().parent())
        parentSpringColor = parent->gameObject().getComponent<SpringColor>();
    _transform = gameObject();
    _collider = getComponent<engine::BoxCollider>();
    if (engine::GameObject* arena = world().find("PartOfArena"))
        slotc = arena->getComponent<SlotControl>();
    if (engine::GameObject* sound = world().find("Merging"))
        aSourceMeging = sound->getComponent<engine::AudioSource>();
    if (engine::GameObject* sound = world().find("MergeSound"))
        mergeSound = sound->getComponent<engine::AudioSource>();
}

SpringController* DetectWhatIsThat::controllerOf(engine::GameObject& springEnd)
{
    engine::GameObject* root = springRootOf(springEnd);
    return root ? root->getComponent<SpringController>() : nullptr;
}

DetectWhatIsThat* DetectWhatIsThat::detectorOf(engine::GameObject& springEnd)
{
    engine::Transform* detection = springEnd.transform().find("Detection");
    return detection ? detection->gameObject().getComponent<DetectWhatIsThat>() : nullptr;
}

// Null when the path from the root to the body is broken; hasLanded() and hasSettled() then answer
// false, so such a spring is not accepted as a friend.
SpringMesh* DetectWhatIsThat::bodyOf(engine::GameObject& springEnd)
{
    engine::GameObject* root = springRootOf(springEnd);
    engine::Transform* body = root ? root->transform().find("A/Spring") : nullptr;
    return body ? body->gameObject().getComponent<SpringMesh>() : nullptr;
}

bool DetectWhatIsThat::hasLanded(engine::GameObject& springEnd)
{
    SpringMesh* mesh = bodyOf(springEnd);
    // The comparison is exact: a body at 359.9 degrees has not landed yet.
    return mesh && mesh->angleOfSpringForOtherSide == 360.0f;
}

// The landing as the body's last frame saw it.
bool DetectWhatIsThat::hasSettled(engine::GameObject& springEnd)
{
    SpringMesh* mesh = bodyOf(springEnd);
    return mesh && mesh->tooked;
}

void DetectWhatIsThat::onTriggerStay(engine::Collider& other)
{
    engine::GameObject& end = other.gameObject();
    engine::Transform* ownEnd = transform().parent();
    if ((ownEnd && &end == &ownEnd->gameObject()) || !end.compareTag("Spring"))
        return;
    SpringColor* color = end.getComponent<SpringColor>();
    SpringColor* own = parentSpringColor.get();
    if (!color || !own || color->colorName != own->colorName)
        return;
    // Two friends and the own spring make a trio. A further matching end is ignored until one of
    // the two places becomes free.
    if (friends.size() >= 2)
        return;
    // The callback repeats while the overlap lasts; without this test one end would fill both
    // places and pass for two springs.
    const bool known = std::any_of(friends.begin(), friends.end(), [&](const auto& f) { return f.get() == &end; });
    if (!known)
        friends.emplace_back(end);
}

void DetectWhatIsThat::onTriggerExit(engine::Collider& other)
{
    engine::GameObject& end = other.gameObject();
    engine::Transform* ownEnd = transform().parent();
    if ((ownEnd && &end == &ownEnd->gameObject()) || !end.compareTag("Spring"))
        return;
    const auto before = friends.size();
    // Colour is not compared here, so an end leaves the list even if its colour has changed since
    // it was added.
    std::erase_if(friends, [&](const auto& f) { return f.get() == &end; });
    if (friends.size() != before)
        engine::Log::info("Removed");
}

void DetectWhatIsThat::update()
{
    // A detector that runs a merge has its trio; checking again would start the same merge twice.
    if (Active)
        return;
    const float now = static_cast<float>(time().time());
    if (now - lastCheckTime >= checkInterval)
        mergeCheck();
}

void DetectWhatIsThat::mergeCheck()
{
    // Set before the tests, so a failed check also waits a full interval before the next one.
    lastCheckTime = static_cast<float>(time().time());
    // The sort below dereferences each friend, so empty references have to go first.
    CleanNullFriends();
    if (friends.size() < 2)
        return;
    // The order by x fixes the roles for the whole merge: friends[0] is the middle spring and
    // friends[1] the right one.
    std::sort(friends.begin(), friends.end(), [](const auto& a, const auto& b) {
        return a->transform().position().x < b->transform().position().x;
    });
    // For matching springs at x 1, 2 and 3, the detector at 1 goes on, while the one at 2 finds a
    // friend at 1 and stops. This way one detector leads the trio.
    if (transform().position().x > friends[0]->transform().position().x) {
        engine::Log::debug("Main transform is not the leftmost position.");
        return;
    }
    if (!TryTranslateAndDisableCollider())
        return;
    // Only a merge that starts now marks its slots: a slot marked merging belongs to a running merge, which
    // is what keeps a second detector off its springs.
    if (!hasSettled(*friends[1]))
        return;
    // Marking has to follow TryTranslateAndDisableCollider(), which turns down springs whose slots
    // are marked; the other way round, the merge would block itself.
    SetMergingState();
    TranslateFirst();
    if (engine::BoxCollider* collider = _collider.get())
        collider->setEnabled(false);
}

void DetectWhatIsThat::CleanNullFriends()
{
    // Going backwards keeps the indices still to be visited valid after an erase. The test before
    // the decrement ends the loop at zero without using a wrapped index.
    for (std::size_t i = friends.size(); i-- > 0;) {
        if (!friends[i])
            friends.erase(friends.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool DetectWhatIsThat::friendsPresent() const
{
    return friends.size() >= 2 && friends[0] && friends[1];
}

// Only answers whether the merge may start; it changes nothing. Both friends must have landed,
// stand still and belong to no other merge, and the own spring must stand still and be free too.
bool DetectWhatIsThat::TryTranslateAndDisableCollider()
{
    if (!friendsPresent())
        return false;
    for (std::size_t i = 0; i < 2; ++i) {
        engine::GameObject& end = *friends[i];
        DetectWhatIsThat* detector = detectorOf(end);
        // A friend whose detector is Active is already leading a merge of its own.
        if (!detector || detector->Active || !hasLanded(end))
            return false;
        SpringController* controller = controllerOf(end);
        if (!controller || controller->Imove() || inAMerge(*controller))
            return false;
    }
    SpringController* own = springController.get();
    return own && !own->Imove() && !inAMerge(*own);
}

// Four or more of a colour stand in the row when taps come faster than trios merge, and two detectors can
// then see a trio that shares springs. A spring belongs to one merge: the second would clear a spring
// without its trio, and both ending in one frame would count the shared springs twice.
bool DetectWhatIsThat::inAMerge(const SpringController& controller)
{
    if (controller.MergingHapining())
        return true;
    // A spring without a slot is judged by MergingHapining() alone.
    const Slot* slot = controller.myPos() ? controller.myPos()->getComponent<Slot>() : nullptr;
    return slot && slot->merginNow;
}

void DetectWhatIsThat::SetMergingState()
{
    // A spring without a controller or a slot is passed over, as there is nothing to mark.
    auto mark = [](SpringController* controller) {
        if (!controller || !controller->myPos())
            return;
        if (Slot* slot = controller->myPos()->getComponent<Slot>())
            slot->merginNow = true;
    };
    mark(springController.get());
    for (const auto& end : friends) {
        if (end)
            mark(controllerOf(*end));
    }
}

void DetectWhatIsThat::setHopping(bool hopping)
{
    if (SpringController* own = springController.get())
        hopping ? own->startHop() : own->endHop();
    for (const auto& end : friends) {
        if (!end)
            continue;
        if (SpringController* controller = controllerOf(*end))
            hopping ? controller->startHop() : controller->endHop();
    }
}

void DetectWhatIsThat::TranslateFirst()
{
    if (!friendsPresent()) {
        engine::Log::warning("Insufficient or null entries in 'friends' list at required indices.");
        return;
    }
    engine::GameObject& middle = *friends[0];
    engine::GameObject& right = *friends[1];
    if (!hasSettled(right))
        return;
    SpringController* rightController = controllerOf(right);
    if (!springController || !controllerOf(middle) || !rightController)
        return;

    // TakeIt() is the counterpart: it ends the hop for each spring it clears.
    setHopping(true);
    if (SlotControl* control = slotc.get())
        control->RepositionSlots();

    // With its collider off, the right end is not picked up by other detectors while it travels.
    setColliderEnabled(right, false);
    rightController->TakeItToMe(middle);

    // The middle spring's own detector is switched off so that it cannot lead a merge while this
    // one runs.
    if (engine::Transform* detection = middle.transform().find("Detection"))
        detection->gameObject().setActive(false);
    setColliderEnabled(middle, false);

    // The delays add up: both friends move on after 0.15 s, and TakeIt() follows 0.2 s later, 0.35
    // s after this step.
    invoke("TranslateSecond", 0.15f);
    // From here update() stops checking, and other detectors refuse this spring as a friend.
    Active = true;
}

void DetectWhatIsThat::TranslateSecond()
{
    // Time has passed since TranslateFirst(), so a friend may have been destroyed or dropped from
    // the list.
    if (!friendsPresent()) {
        engine::Log::warning("Insufficient or null entries in 'friends' list at required indices.");
        return;
    }
    SpringController* middle = controllerOf(*friends[0]);
    SpringController* right = controllerOf(*friends[1]);
    if (!middle || !right) {
        engine::Log::warning("SpringController missing on one or both friends.");
        return;
    }
    engine::Transform* ownEnd = transform().parent();
    if (!ownEnd)
        return;
    // Both friends head for the leftmost spring, so the trio comes together where Fx() places the
    // effect.
    middle->TakeItToMe(ownEnd->gameObject());
    right->TakeItToMe(ownEnd->gameObject());
    if (engine::AudioSource* sound = aSourceMeging.get())
        sound->play();
    invoke("TakeIt", 0.2f);
}

void DetectWhatIsThat::freeSlotOf(SpringController& controller)
{
    ResetSlot(controller.myPos());
}

void DetectWhatIsThat::ResetSlot(engine::GameObject* slotObject)
{
    if (!slotObject)
        return;
    if (Slot* slot = slotObject->getComponent<Slot>())
        slot->ResetSlot();
}

void DetectWhatIsThat::TakeIt()
{
    // Only springs still on the board are cleared here: one punched away in the meantime was counted by the
    // punch already, and counting it twice would leave the level unwinnable. The punch takes a whole colour,
    // so with this spring punched the trio is gone and there is nothing left to merge.
    auto inPlay = [](const engine::GameObject* root) { return root && root->activeSelf() && !root->isDestroying(); };
    SpringController* own = springController.get();
    if (!own || !inPlay(&own->gameObject()))
        return;
    // The roots are gathered once, before anything is destroyed, so that counting, freeing and
    // destroying work on the same springs.
    std::vector<engine::GameObject*> friendRoots;
    for (const auto& end : friends) {
        if (!end)
            continue;
        engine::GameObject* root = springRootOf(*end);
        if (inPlay(root))
            friendRoots.push_back(root);
    }
    Fx();
    // Adds 3 for a full trio, or 2 when one friend is no longer in play.
    if (GameManager* manager = gameManager.get())
        manager->Merged += 1 + static_cast<int>(friendRoots.size());

    // Slots are freed while the controllers still exist, since myPos() is read from them.
    freeSlotOf(*own);
    for (engine::GameObject* root : friendRoots) {
        if (SpringController* controller = root->getComponent<SpringController>()) {
            freeSlotOf(*controller);
            controller->endHop();
        }
    }
    own->endHop();
    world().destroy(own->gameObject());
    for (engine::GameObject* root : friendRoots)
        world().destroy(*root);

    // Comes after the slots are reset, so the row is laid out with their places already given up.
    if (SlotControl* control = slotc.get())
        control->RepositionSlots();
}

void DetectWhatIsThat::Fx()
{
    if (mergeEffect) {
        const glm::vec3 at = transform().position() + glm::vec3(0, 1, 0);
        // The effect is an object of its own and not attached to the spring, so it can play on
        // after TakeIt() destroys the trio.
        engine::GameObject& effect = world().instantiate(mergeEffect);
        effect.transform().setPosition(at);
        // The effect cleans itself up once its burst has faded.
        world().destroy(effect, 2.0f);
    }
    if (engine::AudioSource* sound = mergeSound.get())
        sound->play();
}
