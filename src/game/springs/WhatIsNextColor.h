// WhatIsNextColor: the screen marker over a spawner tinted with the colour of the spring that comes next.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/UiImage.h"

#include <string_view>

class WhatIsNextColor final : public engine::Component {
public:
    engine::Link<engine::UiImage> image;

    static auto links()
    {
        using T = WhatIsNextColor;
        return engine::links(engine::optional("image", &T::image));
    }

    // Tints the image with the marker colour of that colour name (exact); an unknown name logs an error
    // and keeps the tint it had.
    void ChangeColor(std::string_view colorName);

    void awake() override;
};
