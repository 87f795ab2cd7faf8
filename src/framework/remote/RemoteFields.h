// RemoteFields: the seven kinds of remote field, each a parsing rule for the text remote config gives, and
// the concrete descriptors the Firebase binder handles.
//
//   kind      accepts                                                                  value
//   bool      "true" / "false" in any letter case, blanks around                         the truth value
//   enum      a member's exact name, or a decimal integer that is a member's value       the member's value
//   float     a number with "." for the decimal point; blanks, a sign before or after,    the 32-bit float
//             parentheses for a negative, "," between integer digits, an exponent and
//             the currency sign U+00A4 allowed; it must be finite as a 32-bit float
//   int       a 32-bit signed decimal integer, blanks around and a leading sign allowed  the integer
//   int list  a JSON array of 32-bit integers (null is no list and fails)                 the integers
//   JSON      a JSON text that reads as the field's record type; null is no object      the record, or none
//   string    any text but the empty one                                                  the text without the
//                                                                                         double quotes at its
//                                                                                         start and end
//
// Every rule is a pure function of the text (parseRemote*), so the fuzz target and the tests reach the same
// code the binder runs. A refusal says what is wrong with the text. A float that overflows (or spells
// infinity or NaN) is refused rather than bound: an endless time-out is no setting anyone meant.
#pragma once

#include "RemoteField.h"

#include "framework/storage/RecordJson.h"

#include "engine/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace framework {

// An enumeration as the enum kind sees it: its name and its members' names and values.
struct EnumType {
    std::string name;
    std::vector<std::pair<std::string, std::int32_t>> members;
};

engine::Result<bool> parseRemoteBool(std::string_view text);
engine::Result<std::int32_t> parseRemoteEnum(std::string_view text, const EnumType& type);
engine::Result<float> parseRemoteFloat(std::string_view text);
engine::Result<std::int32_t> parseRemoteInt(std::string_view text);
engine::Result<std::vector<std::int32_t>> parseRemoteIntList(std::string_view text);
engine::Result<std::string> parseRemoteString(std::string_view text);
// The JSON kind's first step: the text read as JSON (null included), or why it is not JSON.
engine::Result<Json> parseRemoteJson(std::string_view text);

// A value as the binder writes it back as a last-good text: JSON numbers, true/false, quoted texts, floats
// in their shortest form that reads back to the same float.
std::string remoteJsonText(bool value);
std::string remoteJsonText(std::int32_t value);
std::string remoteJsonText(float value);
std::string remoteJsonText(const std::string& value);
std::string remoteJsonText(const std::vector<std::int32_t>& value);

template<class T>
class AbstractRemoteFieldOf : public RemoteField {
public:
    using Value = T;
    using RemoteField::RemoteField;
    virtual engine::Result<T> tryParse(std::string_view text) const = 0;
    virtual std::string toJsonText(const T& value) const = 0;
};

class AbstractRemoteBoolField : public AbstractRemoteFieldOf<bool> {
public:
    using AbstractRemoteFieldOf::AbstractRemoteFieldOf;
    RemoteKind kind() const override { return RemoteKind::Bool; }
    std::string toJsonText(const bool& value) const override { return remoteJsonText(value); }
    engine::Result<bool> tryParse(std::string_view text) const override { return parseRemoteBool(text); }
};

class AbstractRemoteEnumField : public AbstractRemoteFieldOf<std::int32_t> {
public:
    AbstractRemoteEnumField(std::string name, EnumType enumType, bool applySuffix)
        : AbstractRemoteFieldOf(std::move(name), applySuffix)
        , m_enumType(std::move(enumType))
    {
    }
    RemoteKind kind() const override { return RemoteKind::Enum; }
    std::string toJsonText(const std::int32_t& value) const override { return remoteJsonText(value); }
    const EnumType& enumType() const { return m_enumType; }
    engine::Result<std::int32_t> tryParse(std::string_view text) const override { return parseRemoteEnum(text, m_enumType); }

private:
    EnumType m_enumType;
};

class AbstractRemoteFloatField : public AbstractRemoteFieldOf<float> {
public:
    using AbstractRemoteFieldOf::AbstractRemoteFieldOf;
    RemoteKind kind() const override { return RemoteKind::Float; }
    std::string toJsonText(const float& value) const override { return remoteJsonText(value); }
    engine::Result<float> tryParse(std::string_view text) const override { return parseRemoteFloat(text); }
};

class AbstractRemoteIntField : public AbstractRemoteFieldOf<std::int32_t> {
public:
    using AbstractRemoteFieldOf::AbstractRemoteFieldOf;
    RemoteKind kind() const override { return RemoteKind::Int; }
    std::string toJsonText(const std::int32_t& value) const override { return remoteJsonText(value); }
    engine::Result<std::int32_t> tryParse(std::string_view text) const override { return parseRemoteInt(text); }
};

class AbstractRemoteIntListField : public AbstractRemoteFieldOf<std::vector<std::int32_t>> {
public:
    using AbstractRemoteFieldOf::AbstractRemoteFieldOf;
    RemoteKind kind() const override { return RemoteKind::IntList; }
    std::string toJsonText(const std::vector<std::int32_t>& value) const override { return remoteJsonText(value); }
    engine::Result<std::vector<std::int32_t>> tryParse(std::string_view text) const override { return parseRemoteIntList(text); }
};

// ObjectType is a described record (TypeExtension.h); the field holds it, or nothing after a remote null.
template<class ObjectType>
class AbstractRemoteJSONField : public AbstractRemoteFieldOf<std::optional<ObjectType>> {
public:
    using AbstractRemoteFieldOf<std::optional<ObjectType>>::AbstractRemoteFieldOf;
    RemoteKind kind() const override { return RemoteKind::Json; }
    engine::Result<std::optional<ObjectType>> tryParse(std::string_view text) const override
    {
        auto json = parseRemoteJson(text);
        if (!json)
            return engine::Error { json.error() };
        if (json->is_null())
            return std::optional<ObjectType> {};
        auto record = readRecord<ObjectType>(text);
        if (!record)
            return engine::Error { record.error() };
        return std::optional<ObjectType>(std::move(*record));
    }
    std::string toJsonText(const std::optional<ObjectType>& value) const override
    {
        return value ? detail::toJson(*value).dump(-1, ' ', false, Json::error_handler_t::replace) : "null";
    }
};

class AbstractRemoteStringField : public AbstractRemoteFieldOf<std::string> {
public:
    using AbstractRemoteFieldOf::AbstractRemoteFieldOf;
    RemoteKind kind() const override { return RemoteKind::String; }
    std::string toJsonText(const std::string& value) const override { return remoteJsonText(value); }
    engine::Result<std::string> tryParse(std::string_view text) const override { return parseRemoteString(text); }
};

class RemoteBoolField final : public AbstractRemoteBoolField, public IFirebaseRemoteField {
public:
    using AbstractRemoteBoolField::AbstractRemoteBoolField;
};
class RemoteEnumField final : public AbstractRemoteEnumField, public IFirebaseRemoteField {
public:
    using AbstractRemoteEnumField::AbstractRemoteEnumField;
};
class RemoteFloatField final : public AbstractRemoteFloatField, public IFirebaseRemoteField {
public:
    using AbstractRemoteFloatField::AbstractRemoteFloatField;
};
class RemoteIntField final : public AbstractRemoteIntField, public IFirebaseRemoteField {
public:
    using AbstractRemoteIntField::AbstractRemoteIntField;
};
class RemoteIntListField final : public AbstractRemoteIntListField, public IFirebaseRemoteField {
public:
    using AbstractRemoteIntListField::AbstractRemoteIntListField;
};
template<class ObjectType>
class RemoteJSONField final : public AbstractRemoteJSONField<ObjectType>, public IFirebaseRemoteField {
public:
    using AbstractRemoteJSONField<ObjectType>::AbstractRemoteJSONField;
};
class RemoteStringField final : public AbstractRemoteStringField, public IFirebaseRemoteField {
public:
    using AbstractRemoteStringField::AbstractRemoteStringField;
};

}
