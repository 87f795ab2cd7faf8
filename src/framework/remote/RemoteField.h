// RemoteField, IAttributeSuffix, IFirebaseRemoteField: the descriptor on a configuration field that remote
// config may overwrite, what names its key, and the mark of the descriptors the Firebase binder handles.
//
// The effective key (name()) is the base name, or "<base>_<suffix>" when the descriptor asks for the owner's
// suffix and the binder has set a suffix provider: several objects of one configuration class (one per ad
// cooldown, say) are tuned separately that way. The kinds and their parsing rules are in RemoteFields.h.
#pragma once

#include <string>
#include <utility>

namespace framework {

class IAttributeSuffix {
public:
    virtual ~IAttributeSuffix() = default;
    virtual std::string remoteFieldSuffix() const = 0;
};

// Only descriptors carrying this mark are bound from Firebase; another source may have kinds of its own.
class IFirebaseRemoteField {
public:
    virtual ~IFirebaseRemoteField() = default;
};

enum class RemoteKind { Bool, Enum, Float, Int, IntList, Json, String };

class RemoteField {
public:
    RemoteField(std::string name, bool applySuffix)
        : m_name(std::move(name))
        , m_applySuffix(applySuffix)
    {
    }
    virtual ~RemoteField() = default;

    std::string name() const
    {
        if (!m_applySuffix || !m_attributeSuffix)
            return m_name;
        return m_name + "_" + m_attributeSuffix->remoteFieldSuffix();
    }
    const std::string& baseName() const { return m_name; }
    bool applySuffix() const { return m_applySuffix; }
    // The provider must outlive the descriptor's use; the binder sets the configuration object itself.
    void setNameSuffix(const IAttributeSuffix* provider) { m_attributeSuffix = provider; }
    virtual RemoteKind kind() const = 0;

private:
    std::string m_name;
    bool m_applySuffix;
    const IAttributeSuffix* m_attributeSuffix { nullptr };
};

}
