// SpringColor: carries a spring's colour name and paints every skin of every body part in its material.
//
// Lives on the spring's moving end "B". Painting is idempotent and does nothing for an unknown or empty
// name, so the spawner may call it before and after it has assigned the colour. The first painting also puts
// the colour's symbol (`symbolTemplate`, a ColorSymbol) under the scene's "ColorSymbols" canvas object, over
// the middle of the body; the symbol shows while the settings' colour symbols are on ("ColorSymbols").
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Material.h"
#include "engine/Template.h"

#include <string>
#include <string_view>

class ColorSymbol;
class SpringMesh;

class SpringColor final : public engine::Component {
public:
    SpringColor();

    std::string colorName;
    engine::Setting<engine::MaterialRef> Green;
    engine::Setting<engine::MaterialRef> Blue;
    engine::Setting<engine::MaterialRef> DarkBlue;
    engine::Setting<engine::MaterialRef> Purple;
    engine::Setting<engine::MaterialRef> Orange;
    engine::Setting<engine::MaterialRef> Red;
    engine::Setting<engine::MaterialRef> Yellow;
    engine::Setting<engine::MaterialRef> Pink;
    // Found on the sibling "A/Spring" when created.
    engine::Link<SpringMesh> springMesh;
    // A ColorSymbol badge; without one (or without "ColorSymbols" in the scene) the spring shows no symbol.
    engine::Setting<engine::Template> symbolTemplate;

    static auto links()
    {
        using T = SpringColor;
        return engine::links(engine::setting("Green", &T::Green),
            engine::setting("Blue", &T::Blue),
            engine::setting("DarkBlue", &T::DarkBlue),
            engine::setting("Purple", &T::Purple),
            engine::setting("Orange", &T::Orange),
            engine::setting("Red", &T::Red),
            engine::setting("Yellow", &T::Yellow),
            engine::setting("Pink", &T::Pink),
            engine::optional("springMesh", &T::springMesh),
            engine::setting("symbolTemplate", &T::symbolTemplate));
    }

    engine::Ref<ColorSymbol> symbol;

    void CheckColor();
    // The material for a colour name (exact match), or null.
    engine::MaterialRef materialFor(std::string_view name) const;

    void awake() override;
    void start() override;

private:
    void findSpringMesh();
    void showSymbol();
};
