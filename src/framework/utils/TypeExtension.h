// TypeExtension: the instance fields of a configuration or record type, as C++ can honestly list them: from
// a static field table the type declares itself.
//
//   struct RoasCacheStorage {
//       static constexpr std::string_view kTypeName = "Quorvane.Ads.Applovin.Models.RoasCacheStorage";
//       std::int32_t EventsCount = 0;
//       double RevenueValue = 0;
//       static constexpr auto kFields = std::make_tuple(
//           framework::field("EventsCount", &RoasCacheStorage::EventsCount),
//           framework::field("RevenueValue", &RoasCacheStorage::RevenueValue));
//   };
//
// kTypeName is the type's full, namespace-qualified name; `using Base = B;` names a base class that has a
// table of its own. A field's visibility is what the class says it is (private members may be listed from
// inside the class). getAllInstanceMembers<T>() walks the chain base-most first: each level lists the fields
// that level declares, of any visibility, followed by the public and protected fields it inherits, so an
// inherited public or protected field appears once more for each derived level, as a reflection walk does.
// Types that are not classes, and abstract classes without a table (interfaces), list nothing.
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace framework {

enum class Visibility { Public, Protected, Private };

template<class Owner, class Member>
struct Field {
    std::string_view name;
    Member Owner::*pointer;
    Visibility visibility;
    using OwnerType = Owner;
    using MemberType = Member;
};

template<class Owner, class Member>
constexpr Field<Owner, Member> field(std::string_view name, Member Owner::*pointer, Visibility visibility = Visibility::Public)
{
    return { name, pointer, visibility };
}

template<class T>
concept Described = requires { T::kFields; };
template<class T>
concept HasBase = requires { typename T::Base; };
template<class T>
concept Named = requires { T::kTypeName; };

struct FieldInfo {
    std::string name;
    std::string declaringType;
    Visibility visibility;
    bool operator==(const FieldInfo&) const = default;
};

namespace TypeExtension {

template<class T>
std::string fullName()
{
    if constexpr (Named<T>)
        return std::string(T::kTypeName);
    else
        return "?";
}

// Calls visit(field) for T's own table, in declaration order.
template<class T, class Visit>
void forEachOwnField(Visit&& visit)
{
    if constexpr (Described<T>)
        std::apply([&](const auto&... f) { (visit(f), ...); }, T::kFields);
}

template<class T>
void inheritedVisibleFields(std::vector<FieldInfo>& out)
{
    if constexpr (HasBase<T>) {
        using B = typename T::Base;
        inheritedVisibleFields<B>(out);
        forEachOwnField<B>([&](const auto& f) {
            if (f.visibility != Visibility::Private)
                out.push_back({ std::string(f.name), fullName<B>(), f.visibility });
        });
    }
}

template<class T>
std::vector<FieldInfo> getAllInstanceMembers()
{
    if constexpr (!std::is_class_v<T> || (std::is_abstract_v<T> && !Described<T>)) {
        return {};
    } else {
        std::vector<FieldInfo> all;
        if constexpr (HasBase<T>)
            all = getAllInstanceMembers<typename T::Base>();
        forEachOwnField<T>([&](const auto& f) { all.push_back({ std::string(f.name), fullName<T>(), f.visibility }); });
        inheritedVisibleFields<T>(all);
        return all;
    }
}

}

}
