// same_text: each physics step copies the text of a source element into the object's own text element
// (found on the object before its first frame).
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/UiText.h"

class same_text final : public engine::Component {
public:
    engine::Link<engine::UiText> text;

    static auto links()
    {
        using T = same_text;
        return engine::links(engine::required("text", &T::text));
    }

    engine::Ref<engine::UiText> myText;

    void start() override;
    void fixedUpdate() override;
};
