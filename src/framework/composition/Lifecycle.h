// IInitializable, IDisposable: callbacks the container makes on the objects it owns.
//
// initialize() runs once the container has started, in the order the objects were made (a dependency is made,
// and so initialised, before whoever needs it); dispose() runs when the container ends, in reverse order.
#pragma once

namespace framework {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void initialize() = 0;
};

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void dispose() = 0;
};

}
