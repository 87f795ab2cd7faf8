// Declared links and settings: a component made by addComponent starts with its table's defaults, the
// builder's set() and add() write through the table, the rows read as the scene check reads them, and the
// two misuses (writing a member the table does not list, changing another component's through own()) stop
// the program with a sentence.
#include "engine/GameObject.h"
#include "engine/Links.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Lamp final : Component {
    Link<GameObject> socket;
    LinkList<GameObject> bulbs;
    Setting<float> watts;
    Setting<std::string> colour;
    Setting<bool> outdoor;
    Link<GameObject> cover;
    // Not a row of the table: set() must refuse it.
    Link<GameObject> stray;

    static auto links()
    {
        using T = Lamp;
        return engine::links(required("socket", &T::socket),
            required("bulbs", &T::bulbs),
            setting("watts", &T::watts, 40.0f),
            requiredSetting("colour", &T::colour),
            setting("outdoor", &T::outdoor, false),
            required("cover", &T::cover).when(&T::outdoor));
    }

    // The lamp dims itself: its own setting, changed as its state.
    void dim() { own(watts) /= 2; }
    // A misuse: another lamp's setting through own().
    void dimOther(Lamp& other) { own(other.watts) = 0; }
};

std::vector<std::string> missing(const Lamp& lamp)
{
    std::vector<std::string> names;
    for (std::string_view name : missingLinks(lamp))
        names.emplace_back(name);
    return names;
}

TEST(Links, DefaultsComeFromTheTableAndTheRowsSayWhatIsStillMissing)
{
    World world;
    auto& lamp = world.createObject("Lamp").addComponent<Lamp>();
    EXPECT_FLOAT_EQ(*lamp.watts, 40.0f);
    EXPECT_FALSE(lamp.watts.given()) << "a default is not given";
    EXPECT_EQ(missing(lamp), (std::vector<std::string> { "socket", "bulbs", "colour" })) << "the cover only outdoors";

    engine::set(lamp, &Lamp::socket, world.createObject("Socket"));
    engine::add(lamp, &Lamp::bulbs, world.createObject("Bulb"));
    engine::set(lamp, &Lamp::colour, std::string("warm"));
    engine::set(lamp, &Lamp::outdoor, true);
    EXPECT_EQ(missing(lamp), std::vector<std::string> { "cover" }) << "outdoors the cover is required";

    GameObject& dead = world.createObject("DeadBulb");
    engine::add(lamp, &Lamp::bulbs, dead);
    world.destroy(dead);
    world.step(1.0f / 60.0f);
    EXPECT_EQ(missing(lamp), (std::vector<std::string> { "bulbs", "cover" })) << "a list needs every entry live";

    const std::vector<LinkRow> rows = linkRows(lamp);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].kind, LinkKind::Object);
    EXPECT_EQ(rows[1].kind, LinkKind::Objects);
    EXPECT_EQ(rows[2].kind, LinkKind::Setting);
    EXPECT_EQ(rows[2].need, LinkNeed::Optional);
    EXPECT_EQ(rows[5].need, LinkNeed::Required);
    world.shutdown();
}

TEST(Links, TheOwnerChangesWhatItWasGivenAndEveryoneElseReadsIt)
{
    World world;
    auto& lamp = world.createObject("Lamp").addComponent<Lamp>();
    engine::set(lamp, &Lamp::watts, 60.0f);
    lamp.dim();
    EXPECT_FLOAT_EQ(*lamp.watts, 30.0f);
    EXPECT_TRUE(lamp.watts.given());
    world.shutdown();
}

TEST(LinksDeathTest, AMemberWithoutARowOrAnotherComponentsMemberStopsWithASentence)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            World world;
            auto& lamp = world.createObject("Lamp").addComponent<Lamp>();
            engine::set(lamp, &Lamp::stray, world.createObject("Elsewhere"));
        },
        "set\\(\\) or add\\(\\) on a member of .*Lamp that its links\\(\\) table does not list");
    EXPECT_DEATH(
        {
            World world;
            auto& lamp = world.createObject("Lamp").addComponent<Lamp>();
            auto& other = world.createObject("Other").addComponent<Lamp>();
            lamp.dimOther(other);
        },
        "Lamp changed through own\\(\\) a link or setting that is not its own");
}

}
