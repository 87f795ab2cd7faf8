// DataModel<T>: a persisted model owning one record of type T, stored under T's full type name.
//
// T is a described record (TypeExtension.h) with a kTypeName. data() starts as a default T. load() writes
// the default record when nothing (or an empty text) is stored yet, and otherwise reads the stored one; a
// text that cannot be read leaves data() at what it was (see Storage for the warning and the kept copy).
// save() stores data() after each change; saveNow() also writes it to disk at once, for a record that must
// survive the process being killed. All finish inside the call.
#pragma once

#include "IStorage.h"
#include "RecordJson.h"

#include "framework/composition/Inject.h"
#include "framework/utils/TypeName.h"

#include <memory>
#include <string>

namespace framework {

template<class T>
class DataModel : public IPersistence {
public:
    static_assert(Named<T> && Described<T>, "DataModel<T> needs T::kTypeName and T::kFields");
    using Inject = framework::Inject<IStorage>;

    explicit DataModel(std::shared_ptr<IStorage> storage)
        : m_storage(std::move(storage))
        , m_savePath(T::kTypeName)
    {
    }

    const T& data() const { return m_data; }
    // Replaces the data (the model's "Persistence" write).
    void setData(T data) { m_data = std::move(data); }
    const std::string& savePath() const { return m_savePath; }

    void load()
    {
        m_loading = m_storage->hasProperty(m_savePath).subscribe([this](const bool& has) {
            if (has)
                m_reading = m_storage->load(*this, m_savePath).subscribe([](const bool&) {});
            else
                save();
        });
    }
    void save() { m_storage->save(*this, m_savePath); }
    void saveNow()
    {
        save();
        m_storage->flush();
    }

    bool justCreate() const override { return m_justCreate; }
    void setJustCreate(bool justCreate) override { m_justCreate = justCreate; }
    std::string writePersistence() const override { return writeRecord(m_data); }
    engine::Result<void> readPersistence(std::string_view text) override
    {
        auto read = readRecord<T>(text);
        if (!read.ok())
            return engine::Error { read.error() };
        m_data = std::move(*read);
        return {};
    }
    std::string fullTypeName() const override
    {
        std::string name = typeNameOf(*this);
        for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1))
            name.replace(at, 2, ".");
        return name;
    }

protected:
    T& mutableData() { return m_data; }

private:
    std::shared_ptr<IStorage> m_storage;
    // Kept so that a storage answering later still reaches this model (the store answers at once).
    rx::Subscription m_loading;
    rx::Subscription m_reading;
    std::string m_savePath;
    T m_data {};
    bool m_justCreate { false };
};

}
