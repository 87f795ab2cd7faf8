// NewNotification: the "default_channel" of the local notifications and its hour-based messages.
//
// SendNotification schedules a message on "default_channel" at the trusted local now plus whole hours, with
// the large icon its hour count names (2 or 72: "heartl", 24: "rewardl", others none). A message the
// service refuses (no permission, channel missing) is logged as a warning and not scheduled.
#pragma once

#include "engine/Component.h"

#include <string>

class NewNotification final : public engine::Component {
public:
    static constexpr const char* ChannelId = "default_channel";

    void RequestAuthorization();
    void RegisterNotificationChannel();
    void SendNotification(const std::string& title, const std::string& text, int fireTimeInHours);

    static std::string largeIconFor(int hours);
};
