// Factory<Product, Args...>, IFactory<Product, Args...>: makers of new objects, one per call.
//
// A Factory is what the container hands to whoever needs new products; it wraps the creation the binding
// names. IFactory is the interface a hand-written factory implements so that a Factory can route to it.
#pragma once

#include <functional>
#include <utility>

namespace framework {

template<class Product, class... Args>
class IFactory {
public:
    virtual ~IFactory() = default;
    virtual Product create(Args... args) = 0;
};

template<class Product, class... Args>
class Factory {
public:
    using Create = std::function<Product(Args...)>;

    explicit Factory(Create create)
        : m_create(std::move(create))
    {
    }
    Product create(Args... args) const { return m_create(std::forward<Args>(args)...); }

private:
    Create m_create;
};

}
