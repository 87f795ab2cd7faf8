// The field lister's walk of a class chain and the comparison by order.
#include "framework/loading/IOrder.h"
#include "framework/utils/OrderExtension.h"
#include "framework/utils/TypeExtension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace framework;

namespace utilities_fixture {

// Checks two helpers: the field lister, which walks a class chain through each class's kFields
// table, and the sorter, which compares two objects by order(). BaseConfig and AdConfig form a
// two-level chain with public, protected and private fields, so the list shows which of them are
// repeated for the derived level. Ordered has an order and Plain has none, which gives the sorter
// both kinds of argument.
class BaseConfig {
public:
    static constexpr std::string_view kTypeName = "Coilix.Tests.BaseConfig";
    int visible = 0;

protected:
    int shared = 0;

private:
    int hidden = 0;

public:
    static constexpr auto kFields = std::make_tuple(field("visible", &BaseConfig::visible),
        field("shared", &BaseConfig::shared, Visibility::Protected), field("hidden", &BaseConfig::hidden, Visibility::Private));
};

class AdConfig : public BaseConfig {
public:
    using Base = BaseConfig;
    static constexpr std::string_view kTypeName = "Coilix.Tests.AdConfig";
    int cooldown = 0;

private:
    int secret = 0;

public:
    static constexpr auto kFields = std::make_tuple(field("cooldown", &AdConfig::cooldown), field("secret", &AdConfig::secret, Visibility::Private));
};

struct Ordered : IOrder {
    explicit Ordered(std::int32_t o)
        : value(o)
    {
    }
    std::int32_t order() const override { return value; }
    std::int32_t value;
};
// The virtual destructor makes the type polymorphic, which C++ requires for a dynamic_cast from it
// to another interface.
struct Plain {
    virtual ~Plain() = default;
};

}

using namespace utilities_fixture;

TEST(TypeExtensionTest, ListsTheChainBaseFirstWithInheritedVisibleFieldsRepeatedPerLevel)
{
    std::vector<std::string> listed;
    // substr(13) drops the 13 characters of "Coilix.Tests.", leaving names such as
    // "AdConfig.secret".
    for (const FieldInfo& f : TypeExtension::getAllInstanceMembers<AdConfig>())
        listed.push_back(f.declaringType.substr(13) + "." + f.name);
    // Three fields come from the base level, then AdConfig's own two, then visible and shared
    // again as inherited; the private hidden is not repeated.
    EXPECT_EQ(listed, (std::vector<std::string> { "BaseConfig.visible", "BaseConfig.shared", "BaseConfig.hidden", "AdConfig.cooldown",
                          "AdConfig.secret", "BaseConfig.visible", "BaseConfig.shared" }));
    EXPECT_TRUE(TypeExtension::getAllInstanceMembers<int>().empty());
    EXPECT_TRUE(TypeExtension::getAllInstanceMembers<IOrder>().empty());
}

TEST(OrderExtensionTest, AnElementWithoutOrderCountsAsZero)
{
    Plain plain;
    Ordered minusOne(-1), two(2);
    // Plain counts as 0, and 0 against -1 gives a positive result.
    EXPECT_GT(OrderExtension::sorter(plain, minusOne), 0);
    EXPECT_LT(OrderExtension::sorter(minusOne, plain), 0);
    EXPECT_EQ(OrderExtension::sorter(plain, Ordered(0)), 0);
    EXPECT_LT(OrderExtension::sorter(Ordered(0), two), 0);
    std::vector<std::shared_ptr<IOrder>> list { std::make_shared<Ordered>(2), std::make_shared<Ordered>(0), std::make_shared<Ordered>(1) };
    std::sort(list.begin(), list.end(), [](const auto& x, const auto& y) { return OrderExtension::sorter(x, y) < 0; });
    EXPECT_EQ(list[0]->order(), 0);
    EXPECT_EQ(list[2]->order(), 2);
}
