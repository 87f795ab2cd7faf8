// World::find and findIncludingInactive answer from an index of objects by name; they must answer what the
// walks over active objects (and over all objects) in scene order answer, through every change a scene goes
// through: objects made, renamed, moved among their siblings and between parents, hidden and shown, destroyed
// (pending and gone), and names shared by many.
#include "engine/World.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The walk find() answered with before the index: the first active object of the name in scene order, or for
// a path the first such object under which the rest of the path leads to an active object.
GameObject* walkedFind(const World& world, std::string_view nameOrPath)
{
    const auto slash = nameOrPath.find('/');
    const auto first = nameOrPath.substr(0, slash);
    GameObject* found = nullptr;
    world.visitActive([&](GameObject& o) {
        if (o.name() != first)
            return true;
        if (slash == std::string_view::npos) {
            found = &o;
            return false;
        }
        Transform* t = o.transform().find(nameOrPath.substr(slash + 1));
        if (t && t->gameObject().activeInHierarchy()) {
            found = &t->gameObject();
            return false;
        }
        return true;
    });
    return found;
}

// What findIncludingInactive answered with as a walk: the first object of the name that visitAll meets.
GameObject* walkedFirstOfAll(const World& world, std::string_view name)
{
    GameObject* found = nullptr;
    world.visitAll([&](GameObject& o) {
        if (!found && o.name() == name)
            found = &o;
    });
    return found;
}

const std::vector<std::string> kNames { "A", "B", "Slot", "spring", "" };
const std::vector<std::string> kPaths { "A", "B", "Slot", "spring", "", "A/B", "Slot/spring", "B/A/spring", "spring/Slot",
    "A/", "Missing", "Missing/A" };

class SceneChurn {
public:
    explicit SceneChurn(unsigned seed)
        : m_random(seed)
    {
    }

    void change()
    {
        switch (pick(9)) {
        case 0:
        case 1: make(); break;
        case 2: some().setName(kNames[pick(kNames.size())]); break;
        case 3: some().setActive(pick(3) != 0); break;
        case 4: some().transform().setSiblingIndex(pick(6)); break;
        case 5: reparent(); break;
        case 6: world.destroy(some()); break;
        case 7: world.step(kFrame); break; // what was destroyed goes
        case 8: manyOfOneName(); break;
        }
    }

    World world;

private:
    std::size_t pick(std::size_t below) { return std::uniform_int_distribution<std::size_t>(0, below - 1)(m_random); }

    std::vector<GameObject*> every()
    {
        std::vector<GameObject*> all;
        world.visitAll([&](GameObject& o) { all.push_back(&o); });
        return all;
    }

    // Any object still in the scene, pending destruction or not; a fresh root when there is none.
    GameObject& some()
    {
        auto all = every();
        if (all.empty())
            return world.createObject(kNames[pick(kNames.size())]);
        return *all[pick(all.size())];
    }

    void make()
    {
        const std::string& name = kNames[pick(kNames.size())];
        if (pick(4) == 0)
            world.createObject(name);
        else
            world.createObject(name, some());
    }

    void reparent()
    {
        GameObject& child = some();
        Transform* parent = pick(5) == 0 ? nullptr : &some().transform();
        child.transform().setParent(parent, pick(2) == 0);
    }

    // More objects of one name than the index orders itself, so the find falls back to the walk.
    void manyOfOneName()
    {
        GameObject& holder = some();
        for (int i = 0; i < 20; ++i)
            world.createObject("spring", holder);
    }

    std::mt19937 m_random;
};

TEST(FindIndex, AnswersAsTheWalkThroughEveryKindOfChange)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SceneChurn churn(seed);
        for (int step = 0; step < 400; ++step) {
            churn.change();
            for (const std::string& path : kPaths) {
                ASSERT_EQ(churn.world.find(path), walkedFind(churn.world, path))
                    << "seed " << seed << ", change " << step << ", find(\"" << path << "\")";
            }
            for (const std::string& name : kNames) {
                ASSERT_EQ(churn.world.findIncludingInactive(name), walkedFirstOfAll(churn.world, name))
                    << "seed " << seed << ", change " << step << ", findIncludingInactive(\"" << name << "\")";
            }
        }
    }
}

TEST(FindIndex, TakesTheFirstInSceneOrderWhereverItWasMade)
{
    World world;
    auto& late = world.createObject("Holder");
    auto& early = world.createObject("Holder");
    auto& deep = world.createObject("Target", early);
    auto& shallow = world.createObject("Target", late);
    auto& deeper = world.createObject("Target", deep);
    early.transform().setSiblingIndex(0);
    EXPECT_EQ(world.find("Target"), &deep) << "the first root holds it, though it was made second";
    EXPECT_EQ(world.find("Holder/Target"), &deep);
    deep.setName("Renamed");
    EXPECT_EQ(world.find("Target"), &deeper) << "a child of the renamed object comes before the second root";
    EXPECT_EQ(world.find("Renamed/Target"), &deeper);
    early.setActive(false);
    EXPECT_EQ(world.find("Target"), &shallow);
    world.destroy(late);
    EXPECT_EQ(world.find("Target"), nullptr) << "pending destruction is already gone for finds";
    world.step(kFrame);
    EXPECT_EQ(world.find("Holder"), nullptr);
    early.setActive(true);
    EXPECT_EQ(world.find("Holder"), &early);
}

}
