// FirebaseRemoteConfigsMapper: binds the remote values onto the marked fields of one configuration object.
//
// Nothing happens while remote config is not ready. For each field marked for Firebase, in the order the
// configuration lists them: the key (with the object's suffix when it has one and the field asks for it) is
// looked up; a text that parses is written and kept as the key's last good text; otherwise the last good
// text, if it parses, is written, the field's new value is kept as the last good text and the issue is
// reported (key, received text, applied text); otherwise the field keeps its value. A refused text that is
// not empty is also logged as a warning naming the key, the text and what is wrong with it, so that a bad
// remote value is never dropped silently:
//   Remote value "<key>" = "<text>" refused (<why>); <the last good value <json> is used | the field keeps <json>>
// A key with no remote value and no last good text changes nothing and says nothing.
#pragma once

#include "IRemoteConfigsMapper.h"

namespace framework {

class FirebaseRemoteConfigsMapper : public IRemoteConfigsMapper {
public:
    void setRemoteConfigsValue(RemoteConfig& config, IRemoteConfigValues& values) override;
};

}
