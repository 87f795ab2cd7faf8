// CheckHeight: a spring's overlap checker (on "CheckingHeight"): is another spring lying on top of this one?
//
// The volume stands over the whole span of the spring. Tap targets (tag "check") of the own spring and of
// other springs are kept apart by the spring's ID; the spring is covered (CantMove) when a part of another
// spring reaches at least as high as the own highest part. A refused tap shakes this spring and every spring
// that ever lay over it and has not been tapped away.
#pragma once

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <string>
#include <vector>

class SpringMesh;
class TapThis;

class CheckHeight final : public engine::Component {
public:
    std::string ID;
    bool CantMove { false };
    engine::Link<SpringMesh> springMesh;
    // One tap target of the own spring, set by the template; every part of the spring is given the ID.
    engine::Ref<TapThis> tapThis;
    std::vector<engine::Ref<engine::GameObject>> sameIdObjects;
    std::vector<engine::Ref<TapThis>> sameIdObjectsTapThis;
    std::vector<engine::Ref<engine::GameObject>> differentIdObjects;
    std::vector<engine::Ref<TapThis>> differentIdObjectsTapThis;
    float highestYSameId { 0 };
    float highestYDifferentId { 0 };
    bool listChanged { true };
    bool tapped { false };
    bool animationplayed { false };
    // Tap targets of other springs that ever entered; entries are never removed.
    engine::LinkList<TapThis> howmuch;

    static auto links()
    {
        using T = CheckHeight;
        return engine::links(engine::optional("springMesh", &T::springMesh),
            engine::optional("howmuch", &T::howmuch));
    }

    void PlayAnimation();
    void PlayAnimationSecond();
    // Recomputes the two heights and CantMove from the lists.
    void recomputeCover();

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    void giveIdToOwnParts();
    bool belongsToOwnSpring(const TapThis& target) const;
    static std::string newGuid(engine::World& world);
};
