// FirebaseConfig: the Firebase start-up's settings, as the configuration asset gives them.
#pragma once

#include <string>

namespace framework {

struct FirebaseConfig {
    // Remote config is fetched and bound onto the configuration objects.
    bool m_isRemoteConfigEnable { true };
    // How long the start-up waiter waits for the remote fetch, in seconds of game time.
    float m_waitRemotesTimeout { 10 };
    // The remote key of the player's A/B group.
    std::string GroupIdKey { "group_id" };
};

}
