// NotificationBanner: shows a notification that fell due while the game runs, over the scene, with its title
// and text, for a few seconds (the latest one wins). A tap on the banner closes it.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/UiText.h"

class NotificationBanner final : public engine::Component {
public:
    NotificationBanner();

    engine::Link<engine::GameObject> banner;
    engine::Link<engine::UiText> title;
    engine::Link<engine::UiText> text;
    engine::Setting<float> showSeconds;

    static auto links()
    {
        using T = NotificationBanner;
        return engine::links(engine::optional("banner", &T::banner),
            engine::optional("title", &T::title),
            engine::optional("text", &T::text),
            engine::setting("showSeconds", &T::showSeconds, 4));
    }

    void Close();

    void start() override;
    void update() override;
    void onDestroy() override;

private:
    int m_listener { 0 };
    float m_left { 0 };
};
