// DisplayTextTXT: a level label written once when created: "Level " and "MyLevel", empty for levels 1 to 4.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/UiText.h"

class DisplayTextTXT final : public engine::Component {
public:
    engine::Link<engine::UiText> text;

    static auto links()
    {
        using T = DisplayTextTXT;
        return engine::links(engine::required("text", &T::text));
    }

    void awake() override;
};
