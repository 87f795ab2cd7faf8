// RemoteConfig, RemoteFieldBinding: a configuration object whose marked fields remote config may overwrite,
// and one marked field of one such object.
//
// A configuration class lists its marked fields itself, base class first, in remoteFields(): each binding
// pairs a descriptor (key, kind, suffix flag) with the field it writes. A binding is made for the object it
// is asked of and used at once; it points into the object. Objects a configuration holds and that are
// loaded with it (an ad configuration's cooldown entries) are offered by heldRemoteConfigs(), so that the
// binder reaches every loaded configuration object.
#pragma once

#include "RemoteFields.h"

#include "framework/utils/TypeName.h"

#include "engine/Result.h"
#include "rx/Subject.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace framework {

class RemoteFieldBinding {
public:
    template<class T>
    RemoteFieldBinding(std::shared_ptr<AbstractRemoteFieldOf<T>> descriptor, T& field)
        : m_descriptor(descriptor)
        , m_apply([descriptor, &field](std::string_view text) -> engine::Result<void> {
            auto parsed = descriptor->tryParse(text);
            if (!parsed)
                return engine::Error { parsed.error() };
            field = std::move(*parsed);
            return {};
        })
        , m_valueJson([descriptor, &field] { return descriptor->toJsonText(field); })
    {
    }

    // An enumeration field, stored by the enum kind as its members' values.
    template<class E>
        requires std::is_enum_v<E>
    RemoteFieldBinding(std::shared_ptr<AbstractRemoteEnumField> descriptor, E& field)
        : m_descriptor(descriptor)
        , m_apply([descriptor, &field](std::string_view text) -> engine::Result<void> {
            auto parsed = descriptor->tryParse(text);
            if (!parsed)
                return engine::Error { parsed.error() };
            field = static_cast<E>(*parsed);
            return {};
        })
        , m_valueJson([descriptor, &field] { return descriptor->toJsonText(static_cast<std::int32_t>(field)); })
    {
    }

    RemoteField& descriptor() const { return *m_descriptor; }
    // Parses the text by the field's kind and writes the value; on refusal the field is left as it was.
    engine::Result<void> apply(std::string_view text) const { return m_apply(text); }
    // The field's value now, as the JSON writer gives it.
    std::string valueJson() const { return m_valueJson(); }

private:
    std::shared_ptr<RemoteField> m_descriptor;
    std::function<engine::Result<void>(std::string_view)> m_apply;
    std::function<std::string()> m_valueJson;
};

class RemoteConfig {
public:
    RemoteConfig() = default;
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;
    virtual ~RemoteConfig() = default;
    // Told each time the binder has written this object's fields (a fetch, or its time-out), so that a value
    // read once and acted on, such as where the banner stands, is taken again.
    rx::Subscription subscribeBound(std::function<void()> listener)
    {
        return m_bound.subscribe([listener = std::move(listener)](const rx::Unit&) { listener(); });
    }
    void noteBound() { m_bound.onNext(rx::Unit {}); }
    // The configuration's name as a person reads it in the overlay: its class ("ApplovinAdConfig").
    virtual std::string remoteConfigName() const { return shortTypeName(typeNameOf(*this)); }
    virtual std::vector<RemoteFieldBinding> remoteFields() { return {}; }
    virtual std::vector<RemoteConfig*> heldRemoteConfigs() { return {}; }

private:
    rx::Subject<rx::Unit> m_bound;
};

// Shorthands for the tables: remoteField<RemoteIntField>(m_count, "count").
template<class Kind, class T>
RemoteFieldBinding remoteField(T& field, std::string key, bool applySuffix = false)
{
    return RemoteFieldBinding(std::shared_ptr<AbstractRemoteFieldOf<typename Kind::Value>>(std::make_shared<Kind>(std::move(key), applySuffix)), field);
}

template<class E>
RemoteFieldBinding remoteEnumField(E& field, std::string key, EnumType type, bool applySuffix = false)
{
    return RemoteFieldBinding(std::shared_ptr<AbstractRemoteEnumField>(std::make_shared<RemoteEnumField>(std::move(key), std::move(type), applySuffix)), field);
}

}
