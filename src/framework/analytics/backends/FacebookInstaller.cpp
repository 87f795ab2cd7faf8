/*
 * Supplies the default template, whose root object gets a FacebookManager component.
 */
#include "FacebookInstaller.h"

#include "engine/GameObject.h"

namespace framework {

engine::Template FacebookInstaller::defaultTemplate()
{
    return { "FacebookManager", [](engine::GameObject& root) { root.addComponent<FacebookManager>(); } };
}

}
