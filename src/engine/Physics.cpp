#include "Physics.h"

#include "Camera.h"
#include "Collider.h"
#include "GameObject.h"
#include "OrientedBoxMath.h"
#include "TriggerPairFinder.h"
#include "World.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

    // The values double as indexes into State::events, so they must stay 0 to 2 and match that
    // array's size.
    enum class Contact : std::uint8_t { Enter, Stay, Exit };

    // What a collider's body was last placed from: most colliders in a level stand still, and their boxes
    // need not be rebuilt each step. The placed shape itself lives in the body (State::bodies).
    struct Placement {
        std::uint64_t transformVersion { 0 };
        glm::vec3 localCenter { 0 };
        glm::vec3 localSize { 0 }; // a sphere keeps its radius in x
        bool valid { false };
    };

    // An entry's index in State::entries is mirrored in its collider's m_physicsSlot, so code that
    // moves an entry must update that slot too.
    struct Entry {
        Collider* collider;
        std::uint32_t id; // registration order: the tie-breaker that makes every order deterministic
        // Set when the collider is removed from inside a callback: the entry keeps its slot until
        // applyPending, but events and queries skip it from then on.
        bool removedInPass;
        Placement placement {};
    };

    // A pair is keyed by its two ids, lower first, so sorted keys give a fixed order.
    struct TrackedPair {
        std::uint64_t key;
        Collider* first;
        Collider* second;
    };

    struct ContactEvent {
        Collider* first;
        Collider* second;
    };

    // A registration change requested during callbacks. Changes are replayed in the order they
    // were made, so disabling and re-enabling in one pass ends up registered.
    struct PendingChange {
        Collider* collider;
        bool add;
    };

    // The lower id goes in the high 32 bits, so the argument order does not matter: ids 7 and 3
    // give 3 << 32 | 7 either way.
    std::uint64_t pairKey(std::uint32_t a, std::uint32_t b)
    {
        return a < b ? (std::uint64_t { a } << 32) | b : (std::uint64_t { b } << 32) | a;
    }

    std::uint32_t lowId(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }
    std::uint32_t highId(std::uint64_t key) { return static_cast<std::uint32_t>(key & 0xffffffffu); }

    bool inMask(int layer, std::uint32_t mask)
    {
        // The full mask also accepts layers outside 0 to 31. Any other mask rejects them below,
        // before LayerMask::of would shift by an out-of-range amount.
        if (mask == LayerMask::All)
            return true;
        return layer >= 0 && layer < 32 && (mask & LayerMask::of(layer)) != 0;
    }

    // Destruction is deferred to the end of the frame; until then a collider marked for it takes no part.
    bool beingDestroyed(const Collider& collider)
    {
        return collider.isDestroying() || collider.gameObject().isDestroying();
    }

    template<Contact kind>
    void call(Component& c, Collider& other)
    {
        if constexpr (kind == Contact::Enter)
            c.onTriggerEnter(other);
        else if constexpr (kind == Contact::Stay)
            c.onTriggerStay(other);
        else
            c.onTriggerExit(other);
    }

    template<Contact kind>
    void deliver(Collider& self, Collider& other)
    {
        constexpr std::uint8_t callback = kind == Contact::Enter ? Callbacks::TriggerEnter
            : kind == Contact::Stay                              ? Callbacks::TriggerStay
                                                                 : Callbacks::TriggerExit;
        GameObject& object = self.gameObject();
        const auto& components = object.components();
        // Index loop: a callback may add components to its own object.
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component& c = *components[i];
            // Most components of a tap target or a volume (its collider, renderer) have no trigger handler.
            if (!c.overrides(callback) || c.isDestroying())
                continue;
            // An earlier callback may have deactivated the object; nothing more reaches it then.
            if (!object.activeInHierarchy())
                return;
            call<kind>(c, other);
        }
    }

}

// Ids handed out beyond twice the live colliders before they are numbered again.
constexpr std::size_t kIdSlack = 4096;

struct Physics::State {
    std::vector<Entry> entries;
    std::uint32_t nextId { 1 };
    // Ids removed since the last step; their pairs end without an exit.
    std::vector<std::uint32_t> removedIds;
    // One body per entry, at the same index, kept between steps so that a collider that did not move costs
    // a version check and nothing more.
    std::vector<PhysicsBody> bodies;
    TriggerPairFinder finder;
    std::vector<BodyPair> found;
    std::vector<TrackedPair> current;
    std::vector<TrackedPair> previous;
    std::vector<TrackedPair> sortScratch;
    std::vector<std::uint32_t> bucketStarts;
    // One list per kind, indexed by Contact, so dispatch walks each kind's events once.
    std::vector<ContactEvent> events[3];
    std::vector<PendingChange> pending;
    bool inPass { false };
    std::size_t removalsInPass { 0 };
    std::size_t destructionsBefore { 0 };

    // Ids only order the colliders. Once most ids so far belong to colliders gone (a long run makes and drops
    // thousands a level), the live ones are numbered 1, 2, ... again in the same order, so every order stays
    // and the sort's buckets stay about as many as the colliders. Only between steps, with no removal pending.
    void renumberIds()
    {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> byId; // id, slot
        byId.reserve(entries.size());
        for (std::uint32_t slot = 0; slot < entries.size(); ++slot)
            byId.emplace_back(entries[slot].id, slot);
        std::sort(byId.begin(), byId.end());
        nextId = 1;
        for (const auto& [id, slot] : byId)
            entries[slot].id = nextId++;
        for (TrackedPair& pair : previous)
            pair.key = pairKey(entries[pair.first->m_physicsSlot].id, entries[pair.second->m_physicsSlot].id);
    }

    // The slot test must come first, since NotRegistered is no valid index into entries. Entries
    // are neither added nor erased during the pass, so a registered slot stays correct throughout
    // it.
    bool gone(const Collider& c) const
    {
        return c.m_physicsSlot == Collider::NotRegistered || entries[c.m_physicsSlot].removedInPass || beingDestroyed(c);
    }

    // Whether a callback of this pass may have disabled, deactivated or destroyed a collider: until one does,
    // no side of any event is gone (the pass was built from the colliders as they stood).
    bool changedInPass(const World& world) const
    {
        return removalsInPass != 0 || world.destructionsPending() != destructionsBefore;
    }

    template<Contact kind>
    void deliverAll(const World& world) const
    {
        for (const ContactEvent& event : events[static_cast<int>(kind)]) {
            // Checked per event: an earlier callback of this pass may have disabled, deactivated or
            // destroyed one side, which ends the pair without further callbacks.
            if (changedInPass(world) && (gone(*event.first) || gone(*event.second)))
                continue;
            deliver<kind>(*event.first, *event.second);
            deliver<kind>(*event.second, *event.first);
        }
    }
};

Physics::Physics(World& world)
    : m_world(world)
    , m_state(new State)
{
}

// State is complete only in this source file, so the destructor that deletes it has to be defined
// here.
Physics::~Physics() { delete m_state; }

// ---- Registration ------------------------------------------------------------------------------------

void Physics::addCollider(Collider& collider)
{
    State& s = *m_state;
    if (s.inPass) {
        s.pending.push_back({ &collider, true });
        return;
    }
    if (collider.m_physicsSlot != Collider::NotRegistered)
        return;
    collider.m_physicsSlot = static_cast<std::uint32_t>(s.entries.size());
    s.entries.push_back({ &collider, s.nextId++, false, {} });
    s.bodies.emplace_back();
}

void Physics::removeCollider(Collider& collider)
{
    State& s = *m_state;
    if (s.inPass) {
        // Callbacks still to come this pass skip it; the entry itself goes once the pass is over.
        if (collider.m_physicsSlot != Collider::NotRegistered)
            s.entries[collider.m_physicsSlot].removedInPass = true;
        ++s.removalsInPass;
        s.pending.push_back({ &collider, false });
        return;
    }
    std::uint32_t slot = collider.m_physicsSlot;
    if (slot == Collider::NotRegistered)
        return;
    s.removedIds.push_back(s.entries[slot].id);
    s.entries[slot] = s.entries.back();
    s.entries[slot].collider->m_physicsSlot = slot;
    s.entries.pop_back();
    s.bodies[slot] = s.bodies.back();
    s.bodies.pop_back();
    collider.m_physicsSlot = Collider::NotRegistered;
}

std::size_t Physics::colliderCount() const
{
    return m_state->entries.size();
}

std::size_t Physics::pairCount() const
{
    const State& s = *m_state;
    return static_cast<std::size_t>(std::count_if(s.previous.begin(), s.previous.end(), [&](const TrackedPair& p) {
        // Pairs of a collider removed since the last step stay in previous until the next step
        // drops them, so they are left out of the count here.
        return std::find(s.removedIds.begin(), s.removedIds.end(), lowId(p.key)) == s.removedIds.end()
            && std::find(s.removedIds.begin(), s.removedIds.end(), highId(p.key)) == s.removedIds.end();
    }));
}

// ---- The overlap pass ----------------------------------------------------------------------------------

namespace {

    // Drops each pair with a removed side and empties the removed list. Sorting the ids allows a
    // binary search per pair, and erase_if keeps the survivors in key order, which the merge in
    // collectEvents depends on.
    void dropRemovedPairs(std::vector<TrackedPair>& pairs, std::vector<std::uint32_t>& removed)
    {
        if (removed.empty())
            return;
        std::sort(removed.begin(), removed.end());
        std::erase_if(pairs, [&](const TrackedPair& p) {
            return std::binary_search(removed.begin(), removed.end(), lowId(p.key))
                || std::binary_search(removed.begin(), removed.end(), highId(p.key));
        });
        removed.clear();
    }

    // Bucketed by the lower id (a counting pass over the ids so far, which renumbering keeps about as many as
    // the colliders), then each bucket, a collider's few pairs, in order of the higher id: two linear passes
    // instead of a comparison sort of a few thousand pairs every step. Below this many pairs a comparison sort
    // is cheaper than zeroing the buckets.
    constexpr std::size_t bucketSortFrom = 64;

    void sortByKey(std::vector<TrackedPair>& pairs, std::vector<TrackedPair>& scratch, std::vector<std::uint32_t>& starts, std::uint32_t idLimit)
    {
        auto byKey = [](const TrackedPair& a, const TrackedPair& b) { return a.key < b.key; };
        if (pairs.size() < bucketSortFrom) {
            std::sort(pairs.begin(), pairs.end(), byKey);
            return;
        }
        starts.assign(std::size_t { idLimit } + 1, 0);
        for (const TrackedPair& p : pairs)
            ++starts[lowId(p.key) + 1];
        for (std::size_t id = 1; id < starts.size(); ++id)
            starts[id] += starts[id - 1];
        scratch.resize(pairs.size());
        for (const TrackedPair& p : pairs)
            scratch[starts[lowId(p.key)]++] = p;
        // starts[id] is now the end of bucket id; each bucket is sorted in place.
        std::uint32_t from = 0;
        for (std::size_t i = 1; i <= scratch.size(); ++i) {
            if (i < scratch.size() && lowId(scratch[i].key) == lowId(scratch[from].key))
                continue;
            if (i - from > 1)
                std::sort(scratch.begin() + static_cast<std::ptrdiff_t>(from), scratch.begin() + static_cast<std::ptrdiff_t>(i), byKey);
            from = static_cast<std::uint32_t>(i);
        }
        pairs.swap(scratch);
    }

    void place(PhysicsBody& body, Placement& placement, const Collider& collider)
    {
        if (collider.shape() == Collider::Shape::Sphere) {
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            placement.localCenter = sphere.center();
            placement.localSize = glm::vec3(sphere.radius(), 0, 0);
            body.sphereCenter = sphere.worldCenter();
            body.sphereRadius = sphere.worldRadius();
            body.box = sphere.worldBox();
            body.bounds = boundsOfSphere(body.sphereCenter, body.sphereRadius);
        } else {
            // BoxCollider::worldBox without the virtual call, and the bounds from the same numbers.
            const auto& box = static_cast<const BoxCollider&>(collider);
            placement.localCenter = box.center();
            placement.localSize = box.size();
            placeBox(box.gameObject().transform().localToWorld(), box.center(), box.size(), body.box, body.bounds);
        }
        body.owner = &collider.gameObject();
        body.sphere = collider.shape() == Collider::Shape::Sphere;
        placement.transformVersion = collider.gameObject().transform().version();
        placement.valid = true;
    }

    bool stillPlaced(const Placement& placement, const Collider& collider)
    {
        if (!placement.valid || placement.transformVersion != collider.gameObject().transform().version()
            || placement.localCenter != collider.center())
            return false;
        if (collider.shape() == Collider::Shape::Sphere)
            return placement.localSize.x == static_cast<const SphereCollider&>(collider).radius();
        return placement.localSize == static_cast<const BoxCollider&>(collider).size();
    }

    void refreshBody(PhysicsBody& body, Entry& entry)
    {
        const Collider& collider = *entry.collider;
        body.skipped = beingDestroyed(collider);
        if (body.skipped)
            return;
        if (!stillPlaced(entry.placement, collider))
            place(body, entry.placement, collider);
        body.trigger = collider.isTrigger();
    }

}

void Physics::step()
{
    State& s = *m_state;
    dropRemovedPairs(s.previous, s.removedIds);
    // Nothing registered: no pair can exist (the removed ones went just above), so there is nothing to do.
    if (s.entries.empty() && s.previous.empty())
        return;
    if (s.nextId > 2 * s.entries.size() + kIdSlack)
        s.renumberIds();

    for (std::size_t i = 0; i < s.entries.size(); ++i)
        refreshBody(s.bodies[i], s.entries[i]);
    s.finder.find(s.bodies, s.found);

    s.current.clear();
    for (const BodyPair& pair : s.found) {
        const Entry* first = &s.entries[pair.first];
        const Entry* second = &s.entries[pair.second];
        if (second->id < first->id)
            std::swap(first, second);
        s.current.push_back({ pairKey(first->id, second->id), first->collider, second->collider });
    }
    sortByKey(s.current, s.sortScratch, s.bucketStarts, s.nextId);

    collectEvents();
    dispatchEvents();
    std::swap(s.previous, s.current);
    applyPending();
}

// Merges two lists sorted by key in one walk: a key only in previous is an exit, one only in
// current an enter, one in both a stay. Previous (1,2), (1,5) against current (1,5), (2,3) gives
// exit, stay, enter in turn.
void Physics::collectEvents()
{
    State& s = *m_state;
    for (auto& list : s.events)
        list.clear();
    auto& exits = s.events[static_cast<int>(Contact::Exit)];
    auto& enters = s.events[static_cast<int>(Contact::Enter)];
    auto& stays = s.events[static_cast<int>(Contact::Stay)];
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < s.previous.size() || j < s.current.size()) {
        if (j == s.current.size() || (i < s.previous.size() && s.previous[i].key < s.current[j].key)) {
            const TrackedPair& ended = s.previous[i++];
            // A side that is being destroyed ends the pair silently; only a real separation sends the exit.
            if (!beingDestroyed(*ended.first) && !beingDestroyed(*ended.second))
                exits.push_back({ ended.first, ended.second });
        } else if (i == s.previous.size() || s.current[j].key < s.previous[i].key) {
            const TrackedPair& began = s.current[j++];
            enters.push_back({ began.first, began.second });
        } else {
            const TrackedPair& kept = s.current[j++];
            ++i;
            stays.push_back({ kept.first, kept.second });
        }
    }
}

void Physics::dispatchEvents()
{
    State& s = *m_state;
    s.inPass = true;
    s.removalsInPass = 0;
    s.destructionsBefore = m_world.destructionsPending();
    // Exits first, then enters, then stays: a handler that tracks what is inside ends the step with the
    // present contents even when one object leaves as another arrives.
    s.deliverAll<Contact::Exit>(m_world);
    s.deliverAll<Contact::Enter>(m_world);
    s.deliverAll<Contact::Stay>(m_world);
    s.inPass = false;
}

void Physics::applyPending()
{
    State& s = *m_state;
    if (s.pending.empty())
        return;
    for (const PendingChange& change : s.pending) {
        Collider& collider = *change.collider;
        if (change.add)
            addCollider(collider);
        else
            removeCollider(collider);
    }
    s.pending.clear();
    // The replayed removals recorded their ids, and previous still points at those colliders, so
    // their pairs are dropped now rather than at the next step.
    dropRemovedPairs(s.previous, s.removedIds);
}

// ---- Queries -------------------------------------------------------------------------------------------

namespace {

    // The removedInPass test matters for queries made inside a callback: a collider disabled
    // earlier in the pass still has an entry but must not be found.
    bool queryable(const Entry& entry, std::uint32_t layerMask, bool hitTriggers)
    {
        const Collider& c = *entry.collider;
        return !entry.removedInPass && !beingDestroyed(c) && (hitTriggers || !c.isTrigger()) && inMask(c.layer(), layerMask);
    }

}

bool Physics::raycast(const Ray& ray, float maxDistance, RaycastHit& hit, std::uint32_t layerMask, bool hitTriggers)
{
    float length = glm::length(ray.direction);
    // Written as negated comparisons so that NaN is rejected along with a zero direction or a
    // negative distance.
    if (!(length > 0) || !(maxDistance >= 0))
        return false;
    // With a unit direction, distances along the ray are world units, so maxDistance does not
    // scale with the length of the direction passed in: (0, 0, 2) and (0, 0, 1) reach equally far.
    Ray unit { ray.origin, ray.direction / length };
    const Entry* best = nullptr;
    float bestDistance = 0;
    for (const Entry& entry : m_state->entries) {
        if (!queryable(entry, layerMask, hitTriggers))
            continue;
        float distance = 0;
        bool hits = false;
        if (entry.collider->shape() == Collider::Shape::Sphere)
            hits = rayHitsSphere(unit, static_cast<const SphereCollider*>(entry.collider)->worldCenter(),
                static_cast<const SphereCollider*>(entry.collider)->worldRadius(), maxDistance, distance);
        else
            hits = rayHitsBox(unit, entry.collider->worldBox(), maxDistance, distance);
        // At equal distance the lower id wins, so the answer does not depend on how removals have
        // reordered entries.
        if (hits && (!best || distance < bestDistance || (distance == bestDistance && entry.id < best->id))) {
            best = &entry;
            bestDistance = distance;
        }
    }
    if (!best)
        return false;
    // The result is written only on a hit; after a miss the caller's RaycastHit keeps its old
    // contents.
    hit.collider = best->collider;
    hit.distance = bestDistance;
    hit.point = unit.origin + unit.direction * bestDistance;
    return true;
}

std::vector<Collider*> Physics::overlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask, bool hitTriggers)
{
    std::vector<std::pair<std::uint32_t, Collider*>> found;
    for (const Entry& entry : m_state->entries) {
        if (!queryable(entry, layerMask, hitTriggers))
            continue;
        bool touches = false;
        if (entry.collider->shape() == Collider::Shape::Sphere) {
            const auto* sphere = static_cast<const SphereCollider*>(entry.collider);
            touches = spheresOverlap(center, radius, sphere->worldCenter(), sphere->worldRadius());
        }
        else
            touches = sphereOverlapsBox(center, radius, entry.collider->worldBox());
        if (touches)
            found.emplace_back(entry.id, entry.collider);
    }
    // Restores registration order, which the walk over entries does not give. Ids are unique, so
    // the comparison never falls through to the pointers.
    std::sort(found.begin(), found.end());
    std::vector<Collider*> result;
    result.reserve(found.size());
    for (const auto& item : found)
        result.push_back(item.second);
    return result;
}

GameObject* Physics::pick(glm::vec2 screenPoint)
{
    Camera* camera = Camera::main(m_world);
    if (!camera)
        return nullptr;
    Ray ray = camera->screenPointToRay(screenPoint);
    RaycastHit hit;
    // Clearing one bit means the mask no longer equals All, so inMask also applies its range test
    // and layers outside 0 to 31 cannot be picked.
    std::uint32_t mask = LayerMask::All & ~LayerMask::of(Layers::IgnoreRaycast);
    if (!raycast(ray, camera->farClip(), hit, mask, true))
        return nullptr;
    return &hit.collider->gameObject();
}

}
