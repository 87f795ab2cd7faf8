// IOrder: something that sorts by a number; lower values come first.
#pragma once

#include <cstdint>

namespace framework {

class IOrder {
public:
    virtual ~IOrder() = default;
    virtual std::int32_t order() const = 0;
};

}
