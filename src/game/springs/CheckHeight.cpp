/*
 * Sorts the tap targets inside the trigger volume into own and foreign lists by ID, then compares
 * the highest point of each group to decide whether the spring is covered. The trigger callbacks
 * only edit the lists; update() turns them into CantMove through recomputeCover(), so the flag can
 * lag a crossing until the next recompute. The sorting depends on IDs being handed out first,
 * which awake() and start() do. PlayAnimation() works from howmuch instead, which outlives the
 * current contacts.
 */
#include "game/springs/CheckHeight.h"

#include "game/springs/SpringController.h"
#include "game/springs/SpringMesh.h"
#include "game/springs/TapThis.h"

#include "engine/Random.h"
#include "engine/World.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

template<class T>
bool containsRef(const std::vector<engine::Ref<T>>& list, const T* item)
{
    return std::any_of(list.begin(), list.end(), [&](const engine::Ref<T>& r) { return r.get() == item; });
}

template<class T>
bool eraseRef(std::vector<engine::Ref<T>>& list, const T* item)
{
    return std::erase_if(list, [&](const engine::Ref<T>& r) { return r.get() == item; }) > 0;
}

// Removes dead references from the caller's own list before measuring. An empty list gives the
// lowest float, so with no own part left a single foreign part at any ordinary height counts as
// higher.
float highestY(std::vector<engine::Ref<engine::GameObject>>& objects)
{
    std::erase_if(objects, [](const auto& r) { return !r; });
    float highest = std::numeric_limits<float>::lowest();
    for (const auto& object : objects)
        highest = std::max(highest, object->transform().position().y);
    return highest;
}

}

std::string CheckHeight::newGuid(engine::World& world)
{
    // A version-4 style identifier from the world's seeded random numbers, so runs repeat.
    const std::uint64_t hi = world.random().next();
    const std::uint64_t lo = world.random().next();
    char text[40];
    // The literal 4 fixes the version digit, and masking with 0x3fff before setting 0x8000 keeps
    // the fourth group between 8000 and bfff. The text is 36 characters plus the terminator, which
    // fits the 40 bytes.
    std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
        static_cast<unsigned>((hi >> 16) & 0xffffu), static_cast<unsigned>(hi & 0xfffu),
        static_cast<unsigned>(((lo >> 48) & 0x3fffu) | 0x8000u), static_cast<unsigned long long>(lo & 0xffffffffffffULL));
    return text;
}

void CheckHeight::awake()
{
    ID = newGuid(world());
    giveIdToOwnParts();
}

void CheckHeight::start()
{
    // The spawner builds the body's parts after this component was created; they get the ID now.
    giveIdToOwnParts();
}

// Running this again only rewrites the same ID. The linked target is served first, so it gets the
// ID even when this object has no parent to search under.
void CheckHeight::giveIdToOwnParts()
{
    if (TapThis* own = tapThis.get())
        own->setMyID(ID);
    engine::Transform* root = transform().parent();
    if (!root)
        return;
    for (TapThis* target : root->gameObject().getComponentsInChildren<TapThis>(true))
        target->setMyID(ID);
}

bool CheckHeight::belongsToOwnSpring(const TapThis& target) const
{
    engine::Transform* root = transform().parent();
    return root && target.transform().isChildOf(*root);
}

namespace {

// Only spring parts' tap targets count in the column.
TapThis* tapTargetOf(engine::Collider& collider)
{
    engine::GameObject& object = collider.gameObject();
    return object.compareTag("check") ? object.getComponent<TapThis>() : nullptr;
}

}

void CheckHeight::onTriggerEnter(engine::Collider& other)
{
    TapThis* target = tapTargetOf(other);
    if (!target)
        return;
    engine::GameObject& object = other.gameObject();
    // An own part can arrive before it was given an ID. It is adopted before the comparison below;
    // otherwise it would be listed as foreign and could cover its own spring.
    if (target->myID().empty() && belongsToOwnSpring(*target))
        target->setMyID(ID);
    if (target->myID() == ID) {
        if (containsRef(sameIdObjects, &object))
            return;
        sameIdObjects.emplace_back(object);
        sameIdObjectsTapThis.emplace_back(target);
    } else {
        // This needs its own duplicate test: a part that left and came back is gone from
        // differentIdObjects but still in howmuch.
        if (!containsRef(howmuch.get(), target))
            own(howmuch).emplace_back(target);
        if (containsRef(differentIdObjects, &object))
            return;
        differentIdObjects.emplace_back(object);
        differentIdObjectsTapThis.emplace_back(target);
    }
    listChanged = true;
}

void CheckHeight::onTriggerExit(engine::Collider& other)
{
    TapThis* target = tapTargetOf(other);
    if (!target)
        return;
    engine::GameObject& object = other.gameObject();
    // Both groups are tried instead of comparing IDs, so removal still works if the target's ID
    // changed after it entered.
    if (eraseRef(sameIdObjects, &object))
        eraseRef(sameIdObjectsTapThis, target);
    if (eraseRef(differentIdObjects, &object))
        eraseRef(differentIdObjectsTapThis, target);
    listChanged = true;
}

void CheckHeight::update()
{
    // Parts move every frame while a spring is drawn in or folds, without always crossing the volume's
    // border; the heights are taken from where the parts stand now rather than where they stood at the
    // last crossing.
    recomputeCover();
}

// Equal heights count as covered: a foreign part at 1.2 over an own highest part at 1.2 sets
// CantMove, while one at 1.1 leaves it clear. The object and TapThis lists are pruned separately,
// so do not rely on matching indexes between them.
void CheckHeight::recomputeCover()
{
    highestYSameId = highestY(sameIdObjects);
    highestYDifferentId = highestY(differentIdObjects);
    std::erase_if(sameIdObjectsTapThis, [](const auto& r) { return !r; });
    std::erase_if(differentIdObjectsTapThis, [](const auto& r) { return !r; });
    // Nothing of another spring inside means nothing lies on top, whatever the two empty heights compare to.
    CantMove = !differentIdObjects.empty() && highestYDifferentId >= highestYSameId;
    listChanged = false;
}

void CheckHeight::PlayAnimation()
{
    if (SpringMesh* own = springMesh.get())
        own->CantMoveBellow();
    animationplayed = true;
    for (const auto& ref : howmuch) {
        TapThis* other = ref.get();
        if (!other)
            continue;
        CheckHeight* otherCheck = other->checkHeight.get();
        if (otherCheck && otherCheck->tapped)
            continue;
        // The body is taken from the other spring's checker where possible, and through its
        // controller when the checker or its mesh link is missing.
        SpringMesh* body = otherCheck ? otherCheck->springMesh.get() : nullptr;
        if (!body && other->springController)
            body = other->springController->springmesh.get();
        if (body)
            body->CantMove();
    }
}

// Shakes only the own body; unlike PlayAnimation() it leaves animationplayed and the other springs
// alone.
void CheckHeight::PlayAnimationSecond()
{
    if (SpringMesh* own = springMesh.get())
        own->CantMoveBellow();
}
