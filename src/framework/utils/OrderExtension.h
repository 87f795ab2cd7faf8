// OrderExtension: the comparison that sorts anything by IOrder::order(); an element without one counts as 0.
#pragma once

#include "framework/loading/IOrder.h"

#include <cstdint>
#include <memory>
#include <type_traits>

namespace framework::OrderExtension {

template<class T>
std::int32_t orderOf(const T& element)
{
    if constexpr (std::is_base_of_v<IOrder, T>)
        return element.order();
    else if constexpr (std::is_polymorphic_v<T>) {
        const auto* ordered = dynamic_cast<const IOrder*>(&element);
        return ordered ? ordered->order() : 0;
    } else
        return 0;
}

template<class T>
std::int32_t orderOf(const std::shared_ptr<T>& element)
{
    return element ? orderOf(*element) : 0;
}

// Negative when x sorts first, zero when equal, positive when y does.
template<class X, class Y>
int sorter(const X& x, const Y& y)
{
    std::int32_t a = orderOf(x);
    std::int32_t b = orderOf(y);
    return a < b ? -1 : (a > b ? 1 : 0);
}

}
