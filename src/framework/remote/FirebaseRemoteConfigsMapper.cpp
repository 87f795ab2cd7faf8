/*
 * Fills a configuration's marked fields from the remote values. Each field tries the received
 * text, then the last good text, and otherwise stays as it is; the outcome is recorded in the
 * values object under the field's key.
 */
#include "FirebaseRemoteConfigsMapper.h"

#include "engine/Log.h"

namespace framework {

namespace {

// A remote text as a log line shows it: bounded, and without line breaks or other control characters that
// could forge a line of their own.
std::string shown(const std::string& text)
{
    constexpr std::size_t kLongest = 120;
    std::string out;
    // The cast keeps bytes of 0x80 and above, as in UTF-8 text, from comparing as negative and
    // turning into '?'. A 130-byte text is shown as 120 bytes plus "...".
    for (char c : text.substr(0, kLongest))
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    if (text.size() > kLongest)
        out += "...";
    return out;
}

void bindField(RemoteFieldBinding& field, IAttributeSuffix* suffix, IRemoteConfigValues& values)
{
    RemoteField& descriptor = field.descriptor();
    // Must precede name(), so the key read below can reflect the suffix.
    if (suffix)
        descriptor.setNameSuffix(suffix);
    std::string key = descriptor.name();
    std::string received = values.getConfig(key);
    auto applied = field.apply(received);
    if (applied) {
        // An accepted text becomes the fallback for a later refusal.
        values.setDefaultValue(key, received);
        values.noteValueSource(key, RemoteValueSource::Remote);
        return;
    }
    std::string lastGood = values.getDefaultConfig(key);
    if (field.apply(lastGood)) {
        std::string json = field.valueJson();
        values.setDefaultValue(key, json);
        values.noteValueSource(key, RemoteValueSource::FallBack);
        // An empty text means the key has no active value, so it is not logged as refused, yet the
        // issue is still raised below.
        if (!received.empty())
            engine::Log::warning("Remote value \"{0}\" = \"{1}\" refused ({2}); the last good value {3} is used", key, shown(received), applied.error(), json);
        values.handleRemoteConfigIssue(key, received, json);
        return;
    }
    // Neither text applied: no source is noted and no issue is raised.
    if (!received.empty())
        engine::Log::warning("Remote value \"{0}\" = \"{1}\" refused ({2}); the field keeps {3}", key, shown(received), applied.error(), field.valueJson());
}

}

void FirebaseRemoteConfigsMapper::setRemoteConfigsValue(RemoteConfig& config, IRemoteConfigValues& values)
{
    if (!values.isRemoteReady())
        return;
    auto* suffix = dynamic_cast<IAttributeSuffix*>(&config);
    for (RemoteFieldBinding& field : config.remoteFields()) {
        // Fields whose descriptor is not a Firebase one are left untouched.
        if (!dynamic_cast<IFirebaseRemoteField*>(&field.descriptor()))
            continue;
        bindField(field, suffix, values);
    }
}

}
