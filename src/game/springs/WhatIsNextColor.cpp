/*
 * Resolves a colour name to a colour option and tints the linked image with that option's
 * indicator colour, falling back to an image among the children when none is linked.
 */
#include "game/springs/WhatIsNextColor.h"

#include "game/springs/ColorOption.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

void WhatIsNextColor::awake()
{
    if (!image)
        own(image) = gameObject().getComponentInChildren<engine::UiImage>(true);
}

void WhatIsNextColor::ChangeColor(std::string_view colorName)
{
    auto color = colorOptionFromName(colorName);
    if (!color) {
        engine::Log::error("Color not recognized");
        return;
    }
    if (image)
        image->color = indicatorColor(*color);
}
