// Links: what a component is given by the scene that builds it, declared in one table of member pointers.
//
// A component declares each link to another object or component, each list of links and each setting the
// scene gives it as a member of a read-only type (Link<T>, LinkList<T>, Setting<T>), and lists them all in a
// static links() table, one row each: the name the behaviour gives the field, the member, whether the scene
// must give it, and a setting's default. The kind of a row (object, component, list of either, setting) is
// the member's type. A reader sees in one place what the component needs; a builder gives it through the
// table and restates no name; the scene check (content::SceneLinks) reads what is required from the table.
//
//   class TimerSystem final : public engine::Component {
//   public:
//       engine::Link<GameManager> gameManager;
//       engine::LinkList<engine::GameObject> lamps;
//       engine::Setting<float> timer;
//
//       static auto links()
//       {
//           using T = TimerSystem;
//           return engine::links(engine::required("gameManager", &T::gameManager),
//               engine::optional("lamps", &T::lamps),
//               engine::setting("timer", &T::timer, 0.0f));
//       }
//   };
//
//   engine::set(timer, &TimerSystem::gameManager, manager);   // a builder gives a link or a setting
//   engine::add(timer, &TimerSystem::lamps, lamp);            // or one more entry of a list
//
// Rules:
//   - Everyone may read a link or a setting (a Link reads as a Ref, a Setting as a const value); only set()
//     and add() write one, and only through a row of the owner's table: a member without a row stops the
//     program with a sentence naming the component. The component itself may change what it was given as
//     its own state (a countdown from the scene's length, a link it finds again) through Component::own(),
//     which stops the program when the member is another component's. Others ask it through its methods.
//   - A component made by addComponent starts with its table's defaults (a link's default is none).
//   - What "required" asks, checked by missingLinks() when the scene's build ends: a link set and pointing at
//     a live object; a list not empty and every entry live; a setting given by set(), whatever its value.
//     Optional rows may stay empty or at their default.
//   - A component with two roles (the menu's and the level's) may require a row in one of them only:
//     `engine::required("DailyReward", &T::DailyReward).when(&T::isMainMenu)` (or `.unless(...)`), where the
//     role is a Setting<bool> of the same table.
//   - A table lists its own class's members; a component derived from another with a table lists the base's
//     rows it needs again in its own.
// Limits: a table is made once per type and set() looks its row up among a few dozen at most, so wiring
// costs no allocation after the first. The check runs once, when a build ends: a link whose object is
// destroyed later reads as null, as every Ref does, and components made after the build (templates copied
// during play) are not checked. A component made other than by addComponent has no table at run time: its
// defaults are its members' own (value-initialised) and own() stops.
#pragma once

#include "Handle.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class Component;
class GameObject;

enum class LinkKind { Object, Component, Objects, Components, Setting };
enum class LinkNeed { Required, Optional };

// One row of a table as the scene check and the tools see it.
struct LinkRow {
    std::string_view name;
    LinkKind kind;
    LinkNeed need;
    // Whether the row is what "required" asks of it right now.
    bool satisfied;
};

std::string_view kindName(LinkKind kind);

struct LinkAccess;

// A link to one object or component: reads as a Ref<T>.
template<class T>
class Link {
public:
    T* get() const { return m_ref.get(); }
    T* operator->() const { return m_ref.operator->(); }
    T& operator*() const { return *m_ref; }
    explicit operator bool() const { return static_cast<bool>(m_ref); }
    const Ref<T>& ref() const { return m_ref; }
    template<class U>
        requires std::is_convertible_v<T*, U*>
    operator Ref<U>() const
    {
        return m_ref;
    }
    bool operator==(const T* object) const { return m_ref == object; }
    bool operator==(const Ref<T>& other) const { return m_ref == other; }

private:
    friend struct LinkAccess;
    Ref<T> m_ref;
};

// A list of links, in the order the scene gave them.
template<class T>
class LinkList {
public:
    using value_type = Ref<T>;
    using const_iterator = typename std::vector<Ref<T>>::const_iterator;

    const std::vector<Ref<T>>& get() const { return m_refs; }
    operator const std::vector<Ref<T>>&() const { return m_refs; }
    const Ref<T>& operator[](std::size_t i) const { return m_refs[i]; }
    // The entry at i, or an empty Ref past the end (a list the scene gave shorter than the component reads).
    Ref<T> entry(std::size_t i) const { return i < m_refs.size() ? m_refs[i] : Ref<T> {}; }
    const_iterator begin() const { return m_refs.begin(); }
    const_iterator end() const { return m_refs.end(); }
    std::size_t size() const { return m_refs.size(); }
    bool empty() const { return m_refs.empty(); }
    const Ref<T>& front() const { return m_refs.front(); }
    const Ref<T>& back() const { return m_refs.back(); }

private:
    friend struct LinkAccess;
    std::vector<Ref<T>> m_refs;
};

// A value the scene gives: a price, a table, a colour.
template<class T>
class Setting {
public:
    const T& get() const { return m_value; }
    const T& operator*() const { return m_value; }
    const T* operator->() const { return &m_value; }
    operator const T&() const { return m_value; }
    // A hook or a template reads as its value does: `if (onWin) onWin();`.
    explicit operator bool() const
        requires(!std::is_arithmetic_v<T> && std::is_constructible_v<bool, const T&>)
    {
        return static_cast<bool>(m_value);
    }
    template<class... Args>
        requires std::is_invocable_v<const T&, Args...>
    decltype(auto) operator()(Args&&... args) const
    {
        return m_value(std::forward<Args>(args)...);
    }
    // Whether set() gave it (a default does not count).
    bool given() const { return m_given; }

private:
    friend struct LinkAccess;
    T m_value {};
    bool m_given { false };
};

template<class Owner, class Member>
struct LinkDeclaration {
    std::string_view name;
    Member Owner::*member;
    LinkNeed need;
    // Required only while this setting has the value `inRole` (a component that plays two roles); null: always.
    Setting<bool> Owner::*condition { nullptr };
    bool inRole { true };

    // The row is required only in the role the setting names (`.when(&EnableSystem::isMainMenu)`), or only
    // out of it (`.unless(...)`).
    constexpr LinkDeclaration when(Setting<bool> Owner::*role) const
    {
        LinkDeclaration row = *this;
        row.condition = role;
        row.inRole = true;
        return row;
    }
    constexpr LinkDeclaration unless(Setting<bool> Owner::*role) const
    {
        LinkDeclaration row = when(role);
        row.inRole = false;
        return row;
    }
};

template<class Owner, class T>
struct SettingDeclaration {
    std::string_view name;
    Setting<T> Owner::*member;
    LinkNeed need;
    T fallback;
};

template<class Owner, class Member>
constexpr LinkDeclaration<Owner, Member> required(std::string_view name, Member Owner::*member)
{
    return { name, member, LinkNeed::Required };
}
template<class Owner, class Member>
constexpr LinkDeclaration<Owner, Member> optional(std::string_view name, Member Owner::*member)
{
    return { name, member, LinkNeed::Optional };
}
// An optional setting with its default.
template<class Owner, class T>
SettingDeclaration<Owner, T> setting(std::string_view name, Setting<T> Owner::*member, std::type_identity_t<T> fallback = {})
{
    return { name, member, LinkNeed::Optional, std::move(fallback) };
}
// A setting the scene must give (a price with no sensible default).
template<class Owner, class T>
SettingDeclaration<Owner, T> requiredSetting(std::string_view name, Setting<T> Owner::*member)
{
    return { name, member, LinkNeed::Required, T {} };
}

template<class... Rows>
auto links(Rows... rows)
{
    return std::tuple<Rows...>(std::move(rows)...);
}

template<class T>
concept DeclaresLinks = requires { T::links(); };

// Stops the program: `owner` has no row for the member it was asked to write.
[[noreturn]] void stopUndeclared(const std::type_info& ownerType);

struct LinkAccess {
    // The owner's table, made once: defaults and names are the same for every component of a type.
    template<class Owner>
    static const auto& tableOf()
    {
        static const auto table = Owner::links();
        return table;
    }

    template<class T>
    static Ref<T>& ref(Link<T>& link) { return link.m_ref; }
    template<class T>
    static std::vector<Ref<T>>& refs(LinkList<T>& list) { return list.m_refs; }
    template<class T>
    static T& value(Setting<T>& setting) { return setting.m_value; }
    template<class T>
    static void give(Setting<T>& setting, T value)
    {
        setting.m_value = std::move(value);
        setting.m_given = true;
    }
    template<class T>
    static void reset(Setting<T>& setting, T value)
    {
        setting.m_value = std::move(value);
        setting.m_given = false;
    }

    template<class Owner, class Member>
    static Member& declared(Owner& owner, Member* member)
    {
        static_assert(DeclaresLinks<Owner>, "engine::set and engine::add need the component's links() table");
        bool found = false;
        std::apply([&](const auto&... row) { ((found = found || &(owner.*row.member) == static_cast<const void*>(member)), ...); }, tableOf<Owner>());
        if (!found)
            stopUndeclared(typeid(Owner));
        return *member;
    }

    template<class Owner>
    static void applyDefaults(Owner& owner)
    {
        std::apply([&](const auto&... row) { (applyDefault(owner, row), ...); }, tableOf<Owner>());
    }

    template<class Owner>
    static std::vector<LinkRow> rows(const Component& component)
    {
        const auto& owner = static_cast<const Owner&>(component);
        std::vector<LinkRow> out;
        std::apply([&](const auto&... row) { (out.push_back(describe(owner, row)), ...); }, tableOf<Owner>());
        return out;
    }

private:
    template<class Owner, class C, class Member>
    static void applyDefault(Owner&, const LinkDeclaration<C, Member>&)
    {
    }
    template<class Owner, class C, class T>
    static void applyDefault(Owner& owner, const SettingDeclaration<C, T>& row)
    {
        reset(owner.*row.member, row.fallback);
    }

    // Read through the handle table, so that a table can be read where T is only declared.
    template<class T>
    static bool live(const Ref<T>& ref)
    {
        return HandleTable::resolve(ref.id()) != nullptr;
    }
    template<class T>
    static bool live(const std::vector<Ref<T>>& refs)
    {
        if (refs.empty())
            return false;
        for (const auto& ref : refs)
            if (!live(ref))
                return false;
        return true;
    }
    template<class T>
    static constexpr LinkKind kindOf(const Link<T>*) { return std::is_same_v<T, GameObject> ? LinkKind::Object : LinkKind::Component; }
    template<class T>
    static constexpr LinkKind kindOf(const LinkList<T>*) { return std::is_same_v<T, GameObject> ? LinkKind::Objects : LinkKind::Components; }
    template<class T>
    static bool isSet(const Link<T>& link) { return live(link.m_ref); }
    template<class T>
    static bool isSet(const LinkList<T>& list) { return live(list.m_refs); }

    template<class Owner, class C, class Member>
    static LinkRow describe(const Owner& owner, const LinkDeclaration<C, Member>& row)
    {
        const Member& member = owner.*row.member;
        const bool inRole = row.condition == nullptr || *(owner.*row.condition) == row.inRole;
        return { row.name, kindOf(&member), inRole ? row.need : LinkNeed::Optional, isSet(member) };
    }
    template<class Owner, class C, class T>
    static LinkRow describe(const Owner& owner, const SettingDeclaration<C, T>& row)
    {
        return { row.name, LinkKind::Setting, row.need, (owner.*row.member).given() };
    }
};

// What the World keeps of a component's table: its rows, read without knowing the component's type.
struct LinkTable {
    std::vector<LinkRow> (*rows)(const Component&);
    // The size of the whole component, for the check that a member written through own() is its own.
    std::size_t size;

    template<class Owner>
    static const LinkTable* of()
    {
        static const LinkTable table { &LinkAccess::rows<Owner>, sizeof(Owner) };
        return &table;
    }
};

// Gives `owner` a link, a list or a setting, through the row of its table for `member`.
template<class Owner, class C, class T>
    requires std::is_base_of_v<C, Owner>
void set(Owner& owner, Link<T> C::*member, std::type_identity_t<Ref<T>> value)
{
    LinkAccess::ref(LinkAccess::declared(owner, &(owner.*member))) = value;
}
template<class Owner, class C, class T>
    requires std::is_base_of_v<C, Owner>
void set(Owner& owner, LinkList<T> C::*member, std::type_identity_t<std::vector<Ref<T>>> value)
{
    LinkAccess::refs(LinkAccess::declared(owner, &(owner.*member))) = std::move(value);
}
template<class Owner, class C, class T>
    requires std::is_base_of_v<C, Owner>
void set(Owner& owner, Setting<T> C::*member, std::type_identity_t<T> value)
{
    LinkAccess::give(LinkAccess::declared(owner, &(owner.*member)), std::move(value));
}
// One more entry at the end of a list.
template<class Owner, class C, class T>
    requires std::is_base_of_v<C, Owner>
void add(Owner& owner, LinkList<T> C::*member, std::type_identity_t<Ref<T>> value)
{
    LinkAccess::refs(LinkAccess::declared(owner, &(owner.*member))).push_back(value);
}

// Every row of the component's table, in table order; empty for a component without one.
std::vector<LinkRow> linkRows(const Component& component);
// The names of the required rows that are not what "required" asks, in table order.
std::vector<std::string_view> missingLinks(const Component& component);

}
