// ColorSymbol: the shape that names a spring's colour on screen, so a player who cannot tell red from green
// can still play: a small badge over the middle of the spring's body, following it every frame from the
// board into the holder row, gone with the spring.
//
//   Green circle · Purple star · Red heart · Blue square · DarkBlue cross · Orange triangle · Yellow tick ·
//   Pink bar
//
// The badge takes no tap: a press on it reaches the spring under it. It hides while its spring is hidden or
// behind the camera, and while the settings have the symbols switched off ("ColorSymbols"): the switch holds
// at once for the springs on the board, both ways.
#pragma once

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/UiImage.h"

#include <glm/vec2.hpp>
#include <string>
#include <string_view>

class ColorSymbol final : public engine::Component {
public:
    struct Shape {
        engine::UiShape shape;
        const char* sprite;
        glm::vec2 size;
    };
    // The shape of a colour name; false for a name that is no colour.
    static bool shapeFor(std::string_view colorName, Shape& shape);

    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Camera> camera;
    // The badge's own image and the white shape on it.
    engine::Link<engine::UiImage> badge;
    engine::Link<engine::UiImage> glyph;

    static auto links()
    {
        using T = ColorSymbol;
        return engine::links(engine::optional("badge", &T::badge),
            engine::optional("glyph", &T::glyph));
    }

    std::string colorName;

    // Shows the shape of `name`; an unknown name hides the badge.
    void setColor(std::string_view name);

    void lateUpdate() override;

private:
    void setShown(bool shown);
};
