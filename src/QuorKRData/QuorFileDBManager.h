#pragma once
// The file database: a persistent list of file items, each made as the class its creator names
// and given an identity in the "FileItem" schema, the database itself an item-ID provider in the
// "FileDB" schema. It knows nothing of the files' content. Main thread only.
#include "IQuorFileDBManager.h"

#include "BaseObjectVector.h"
#include "BlockObject.h"
#include "IItemIDProviding.h"
#include "QuorClass.h"

#include <memory>

namespace Bo_ns {
class IItemIDProvider;
class TObjectIDSchema;
class TItemIDProvider;
} // namespace Bo_ns

namespace Filedb {

class TQuorFileDBManager : public Bo_ns::IQuorClass,
                           public Bo_ns::TBlockObject,
                           public Bo_ns::IItemIDProviding,
                           public IQuorFileDBManager
{
public:
    // {99AE2E8A-8172-4EC0-856C-F4697978D1D1}, registered as "Filedb::TQuorFileDBManager".
    static const Bo_ns::TQuorClassID* ClassID();
    // The ID schema of the database ("FileDB"); its items are in the project's "FileItem" schema (0x6A).
    static constexpr quint32 FileDBSchema = 0x69;
    static const Bo_ns::TObjectIDSchema* GetDBSchema();
    static constexpr quint32 FileListID = 2;

    TQuorFileDBManager(Bo_ns::IBlockObject* parent, quint32 id, Bo_ns::IItemRegister* reg,
                       Bo_ns::IItemIDProvider* parentProvider, const Bo_ns::TQuorClassID* elementClassID);
    ~TQuorFileDBManager() override;
    // The class registry's factory: no register, parent provider or element class.
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    // IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    // IQuorFileDBManager
    Bo_ns::IBlockObject* AsBlockObject() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    Bo_ns::IItemRegister* GetItemRegister() override { return m_register; }
    Bo_ns::TBaseObjectVector<Bo_ns::IBlockObject>* GetFileList() override { return m_files.get(); }
    Bo_ns::IBOBaseVector* GetFileContainer() override;
    qint64 CalcStreamSize() override;
    IQuorFileDBItem* AddFile(const QString& name) override;
    bool RemoveFile(quint32 siblingID) override;

    double GetLastChange() const { return m_lastChange; }
    void SetLastChange(double time) { m_lastChange = time; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Filedb::TQuorFileDBManager"); }

private:
    Bo_ns::IItemRegister* m_register;
    std::unique_ptr<Bo_ns::TItemIDProvider> m_provider;
    std::unique_ptr<Bo_ns::TBaseObjectVector<Bo_ns::IBlockObject>> m_files;
    double m_lastChange = 0.0;
};

// Registers the database's factory with the class registry (once; later calls do nothing).
void RegisterFileDBTypes();

} // namespace Filedb
