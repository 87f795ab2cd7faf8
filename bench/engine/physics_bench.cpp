// The trigger pass on a scene shaped like a full level, against Bullet's collision world on the same scene.
//
// 30 springs of 50 parts; each part's tap target is a small box re-placed every step as the spring folds.
// 60 triggers: a tall overlap volume along each spring (which sees its own parts all the time), 7 slot
// volumes over the holder row and 23 spawn-point volumes at springs' rest ends. Each benchmark runs 1,000
// physics steps; the timed part is the pass alone (world boxes, broadphase, exact tests, pair tracking and
// callbacks for ours; pose upload, broadphase, narrowphase and pair collection for Bullet), on the CPU clock
// of the thread, which a machine loaded by other work does not stretch as it stretches the wall clock. Heap
// allocations inside the timed part are counted by the replaced global operator new.
#include "support/AllocationCounter.h"

#include "engine/Collider.h"
#include "engine/MathUtil.h"
#include "engine/OrientedBoxMath.h"
#include "engine/Physics.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#if __has_include(<btBulletCollisionCommon.h>)
#include <btBulletCollisionCommon.h>
#define COILIX_HAVE_BULLET 1
#endif

namespace {

using namespace engine;

constexpr int kSprings = 30;
constexpr int kParts = 50;
constexpr int kSteps = 1000;
// One full fold cycle, so that every reusable buffer has met its largest size before timing starts.
constexpr int kWarmUp = 250;

class ContactCounter final : public Component {
public:
    void onTriggerEnter(Collider&) override { ++enters; }
    void onTriggerStay(Collider&) override { ++stays; }
    void onTriggerExit(Collider&) override { ++exits; }
    std::uint64_t enters { 0 };
    std::uint64_t stays { 0 };
    std::uint64_t exits { 0 };
};

struct SpringRig {
    GameObject* root;
    std::vector<Transform*> parts;
    float phase;
};

class LevelScene {
public:
    LevelScene()
    {
        for (int s = 0; s < kSprings; ++s)
            addSpring(s);
        addSlotsAndSpawnPoints();
        place(0);
    }

    World& world() { return m_world; }
    const std::vector<Collider*>& colliders() const { return m_colliders; }

    // The spring bodies fold as they do while walking: every part moves every step.
    void place(int step)
    {
        float t = static_cast<float>(step) * 0.02f;
        for (SpringRig& rig : m_rigs) {
            float fold = glm::radians(180.0f + 170.0f * std::sin(1.3f * t + rig.phase));
            for (int i = 0; i < kParts; ++i) {
                float a = fold * static_cast<float>(i) / (kParts - 1);
                glm::vec3 local(0.35f * std::cos(a), 0.35f * std::sin(a), 0);
                rig.parts[static_cast<std::size_t>(i)]->setLocalPosition(local);
                rig.parts[static_cast<std::size_t>(i)]->setLocalRotation(glm::angleAxis(a, glm::vec3(0, 0, 1)));
            }
        }
        // Settle the matrices here, outside the timed pass, so both contenders start from the same state.
        for (Collider* c : m_colliders)
            benchmark::DoNotOptimize(c->transform().localToWorld());
    }

private:
    void addSpring(int index)
    {
        GameObject& root = m_world.createObject("Spring");
        float x = -3.0f + 1.2f * static_cast<float>(index % 6);
        float z = -3.0f + 1.5f * static_cast<float>(index / 6);
        root.transform().setPosition({ x, 0, z });
        root.transform().setEulerAngles({ 0, static_cast<float>(index * 37 % 360), 0 });
        SpringRig rig { &root, {}, static_cast<float>(index) * 0.7f };
        for (int i = 0; i < kParts; ++i) {
            GameObject& part = m_world.createObject("Part", root);
            GameObject& target = m_world.createObject("spring", part);
            target.setTag("check");
            auto& box = target.addComponent<BoxCollider>();
            box.setSize({ 0.085f, 0.08f, 0.02f });
            target.addComponent<ContactCounter>();
            m_colliders.push_back(&box);
            rig.parts.push_back(&part.transform());
        }
        GameObject& checker = m_world.createObject("CheckingHeight", root);
        auto& volume = checker.addComponent<BoxCollider>();
        volume.setTrigger(true);
        volume.setSize({ 0.9f, 2.0f, 0.3f });
        checker.addComponent<ContactCounter>();
        m_colliders.push_back(&volume);
        m_rigs.push_back(std::move(rig));
    }

    void addSlotsAndSpawnPoints()
    {
        for (int i = 0; i < 7; ++i) {
            GameObject& slot = m_world.createObject("MainPosition" + std::to_string(i + 1));
            slot.transform().setPosition({ -3.0f + static_cast<float>(i), 0, 5.5f });
            addVolume(slot, { 0.8f, 0.8f, 0.8f });
        }
        for (int i = 0; i < 23; ++i) {
            GameObject& spawn = m_world.createObject("SpawnPoint");
            const SpringRig& rig = m_rigs[static_cast<std::size_t>(i)];
            spawn.transform().setPosition(rig.root->transform().transformPoint({ 0.35f, 0, 0 }));
            addVolume(spawn, { 0.3f, 0.3f, 0.3f });
        }
    }

    void addVolume(GameObject& object, const glm::vec3& size)
    {
        auto& volume = object.addComponent<BoxCollider>();
        volume.setTrigger(true);
        volume.setSize(size);
        object.addComponent<ContactCounter>();
        m_colliders.push_back(&volume);
    }

    World m_world;
    std::vector<SpringRig> m_rigs;
    std::vector<Collider*> m_colliders;
};

struct Figures {
    double microsPerStep { 0 };
    // The middle step: steps slowed by another process's use of the core's caches fall to one side of it.
    double medianMicros { 0 };
    double pairs { 0 };
    double allocationsPerStep { 0 };
};

// Seconds of CPU this thread has used: preemption by other processes does not count.
double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

Figures g_ours;
Figures g_bullet;

// Warms up, then times `passOnce` on every benchmark iteration with the scene re-placed before it; the
// engine's pass and Bullet's go through this one loop, so their figures compare like for like.
template<class Pass, class PairCount>
Figures measureSteps(benchmark::State& state, LevelScene& scene, Pass&& passOnce, PairCount&& pairCount)
{
    for (int warm = 0; warm < kWarmUp; ++warm) {
        scene.place(warm);
        passOnce();
    }
    int step = kWarmUp;
    std::size_t allocations = 0;
    double seconds = 0;
    std::size_t pairs = 0;
    std::vector<double> stepSeconds;
    stepSeconds.reserve(kSteps);
    for (auto _ : state) {
        scene.place(step++);
        std::uint64_t before = bench::allocationCount();
        const double start = threadSeconds();
        passOnce();
        const double elapsed = threadSeconds() - start;
        allocations += static_cast<std::size_t>(bench::allocationCount() - before);
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        stepSeconds.push_back(elapsed);
        pairs += pairCount();
    }
    auto steps = static_cast<double>(state.iterations());
    std::nth_element(stepSeconds.begin(), stepSeconds.begin() + static_cast<std::ptrdiff_t>(stepSeconds.size() / 2), stepSeconds.end());
    Figures figures { seconds * 1e6 / steps, stepSeconds[stepSeconds.size() / 2] * 1e6, static_cast<double>(pairs) / steps,
        static_cast<double>(allocations) / steps };
    state.counters["median_us"] = figures.medianMicros;
    state.counters["pairs"] = figures.pairs;
    state.counters["allocs_per_step"] = figures.allocationsPerStep;
    return figures;
}


void BM_TriggerPass(benchmark::State& state)
{
    LevelScene scene;
    Physics& physics = scene.world().physics();
    g_ours = measureSteps(state, scene, [&] { physics.step(); }, [&] { return physics.pairCount(); });
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
}
BENCHMARK(BM_TriggerPass)->Iterations(kSteps)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A frame of a scene with no colliders (a menu, a placard): the physics step has nothing to do and must
// cost nothing beyond noticing that.
void BM_StepWithNoColliders(benchmark::State& state)
{
    World world;
    world.createObject("Menu");
    Physics& physics = world.physics();
    physics.step();
    for (auto _ : state)
        physics.step();
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
}
BENCHMARK(BM_StepWithNoColliders)->Unit(benchmark::kNanosecond);

#ifdef COILIX_HAVE_BULLET
// Bullet is told which objects are triggers and skips every pair without one, as our pass does.
struct TriggerPairsOnly final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override
    {
        auto* objectA = static_cast<btCollisionObject*>(a->m_clientObject);
        auto* objectB = static_cast<btCollisionObject*>(b->m_clientObject);
        return objectA->getUserIndex() == 1 || objectB->getUserIndex() == 1;
    }
};

btTransform bulletPose(const OrientedBox& box)
{
    btMatrix3x3 basis(box.axes[0].x, box.axes[1].x, box.axes[2].x, box.axes[0].y, box.axes[1].y, box.axes[2].y, box.axes[0].z,
        box.axes[1].z, box.axes[2].z);
    return btTransform(basis, btVector3(box.center.x, box.center.y, box.center.z));
}

void BM_BulletCollisionWorld(benchmark::State& state)
{
    LevelScene scene;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    TriggerPairsOnly filter;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (Collider* collider : scene.colliders()) {
        OrientedBox box = collider->worldBox();
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(box.halfExtents.x, box.halfExtents.y, box.halfExtents.z)));
        objects.push_back(std::make_unique<btCollisionObject>());
        objects.back()->setCollisionShape(shapes.back().get());
        objects.back()->setUserIndex(collider->isTrigger() ? 1 : 0);
        objects.back()->setWorldTransform(bulletPose(box));
        world.addCollisionObject(objects.back().get());
    }
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> found;
    found.reserve(8192);
    auto passOnce = [&] {
        const auto& colliders = scene.colliders();
        for (std::size_t i = 0; i < colliders.size(); ++i)
            objects[i]->setWorldTransform(bulletPose(colliders[i]->worldBox()));
        world.performDiscreteCollisionDetection();
        found.clear();
        int manifolds = dispatcher.getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            for (int c = 0; c < manifold->getNumContacts(); ++c) {
                if (manifold->getContactPoint(c).getDistance() <= 0) {
                    found.emplace_back(manifold->getBody0(), manifold->getBody1());
                    break;
                }
            }
        }
    };
    g_bullet = measureSteps(state, scene, passOnce, [&] { return found.size(); });
    for (auto& object : objects)
        world.removeCollisionObject(object.get());
}
BENCHMARK(BM_BulletCollisionWorld)->Iterations(kSteps)->UseManualTime()->Unit(benchmark::kMicrosecond);
#endif

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("trigger pass: %.1f us/step (median %.1f), %.0f pairs, %.2f allocations/step\n", g_ours.microsPerStep,
        g_ours.medianMicros, g_ours.pairs, g_ours.allocationsPerStep);
    if (g_bullet.microsPerStep > 0) {
        std::printf("bullet btCollisionWorld: %.1f us/step (median %.1f), %.0f pairs, %.2f allocations/step\n",
            g_bullet.microsPerStep, g_bullet.medianMicros, g_bullet.pairs, g_bullet.allocationsPerStep);
        if (g_ours.microsPerStep > 0 && g_ours.medianMicros > 0)
            std::printf("ratio bullet/ours: %.2f (of the median steps: %.2f)\n", g_bullet.microsPerStep / g_ours.microsPerStep,
                g_bullet.medianMicros / g_ours.medianMicros);
    }
    return 0;
}
