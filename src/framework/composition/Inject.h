// Inject<...>: how a class tells the container what it needs, in the order of its constructor's parameters.
//
//   using Inject = framework::Inject<IStorage, Optional<IClock>, WithId<bool, "AutoStartWaiters">, All<IWaiter>>;
//
// Each entry becomes one argument: T gives a std::shared_ptr<T> that must be bound (checked when the
// container starts); Optional<T> and OptionalWithId<T, "id"> give nullptr when nothing is bound;
// WithId<T, "id"> gives the binding under that id only; All<T> gives every binding of T (empty when none).
// A scene component made from a template receives the same arguments through its inject(...) operation.
// Arguments are resolved left to right, so dependencies are made (and later initialised) in that order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace framework {

template<std::size_t N>
struct FixedString {
    char text[N] {};
    constexpr FixedString(const char (&source)[N]) { std::copy_n(source, N, text); }
    constexpr std::string_view view() const { return { text, N - 1 }; }
};

template<class... Dependencies>
struct Inject { };

template<class T>
struct Optional { };

template<class T, FixedString Id>
struct WithId { };

template<class T, FixedString Id>
struct OptionalWithId { };

template<class T>
struct All { };

// What a class is also registered as under "interfaces and self": using Interfaces = framework::Interfaces<I, J>;
template<class... Is>
struct Interfaces { };

}
