// CheckSpring: the release trigger of a spawn point: brings out the spawner's next spring 0.1 s after the
// point has emptied, unless the spawner is still pulling a spring in or the point is taken again.
#pragma once

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/Handle.h"

class SpawnSpring;

class CheckSpring final : public engine::Component {
public:
    CheckSpring();

    bool isnotEmpty { false };
    engine::Link<SpawnSpring> spawnSpring;

    static auto links()
    {
        using T = CheckSpring;
        return engine::links(engine::optional("spawnSpring", &T::spawnSpring));
    }

    void Callit();

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};
