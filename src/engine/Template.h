// Template: a function that builds an object tree, standing in for a saved prefab.
//
// "Create a copy of the template" runs build() on a fresh root named "<name>(Clone)" and wires references
// inside the tree as the builder sees fit. Components added while it builds are awakened together after it
// returns, so every reference is in place before any awake() runs.
#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;

struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}
