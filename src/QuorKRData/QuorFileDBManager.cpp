#include "QuorFileDBManager.h"

#include "IQuorFileDBItem.h"

#include "AnalyseFilter.h"
#include "BlockFilter.h"
#include "ItemIDConverter.h"
#include "ItemIDProvider.h"
#include "ObjectIDSchema.h"
#include "QuorClassBroker.h"
#include "ResultAnaFilter.h"

#include <limits>

namespace Filedb {

using namespace Bo_ns;

namespace {

// The database's own schema lives with this unit; the items' "FileItem" schema is the project's.
const TObjectIDSchema* DBSchema()
{
    static const TObjectIDSchema schema(QStringLiteral("FileDB"), TQuorFileDBManager::FileDBSchema, 2, 4, 0,
                                        QStringLiteral("(None)"), 0xFFFE, 0, nullptr, TItemIDConverter::Word());
    return &schema;
}

// The file list: without an item class (a database made by the class registry) it makes no
// items, neither when asked nor while reading.
class TFileList : public TBaseObjectVector<IBlockObject>
{
public:
    using TBaseObjectVector::TBaseObjectVector;
    IBlockObject* NewElement() override { return GetClassID() ? TBaseObjectVector::NewElement() : nullptr; }
};

} // namespace

const TObjectIDSchema* TQuorFileDBManager::GetDBSchema()
{
    return DBSchema();
}

const TQuorClassID* TQuorFileDBManager::ClassID()
{
    static const TQuorClassID id{0x99AE2E8A, 0x8172, 0x4EC0, 0x85, 0x6C, 0xF4, 0x69, 0x79, 0x78, 0xD1, 0xD1};
    return &id;
}

TQuorFileDBManager::TQuorFileDBManager(IBlockObject* parent, quint32 id, IItemRegister* reg,
                                       IItemIDProvider* parentProvider, const TQuorClassID* elementClassID)
    : IQuorClass(ClassID()), TBlockObject(parent, id, false, 0), m_register(reg)
{
    m_provider = std::make_unique<TItemIDProvider>(this, parentProvider, reg, DBSchema(), nullptr);
    m_files = std::make_unique<TFileList>(elementClassID, this, FileListID, u"FileItem", 0);
}

TQuorFileDBManager::~TQuorFileDBManager()
{
    // The items' providers refer to the list's ID space: the items go first.
    m_files.reset();
    m_provider.reset();
}

IQuorClass* TQuorFileDBManager::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new TQuorFileDBManager(parent, 0, nullptr, nullptr, nullptr);
}

qint16 TQuorFileDBManager::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIODouble(u"LastChange", m_lastChange);
    EndIOBlock(values);
    if (filter->GetFlags() & bffValuesOnly)
        return filter->GetIOState();
    IBlockObject* files = m_files.get();
    return filter->DoIONamedBO(u"&Files", files, FileListID);
}

IItemIDProvider* TQuorFileDBManager::GetItemIDProvider()
{
    return m_provider.get();
}

IBOBaseVector* TQuorFileDBManager::GetFileContainer()
{
    return m_files.get();
}

qint64 TQuorFileDBManager::CalcStreamSize()
{
    TAnalyseFilter analysis(2);
    analysis.Write(u"FILEDB", this);
    TResultAnaFilter r;
    analysis.GetResult(r);
    // Block headers, then the values by their stored widths.
    return 20 + 6 * qint64(r.BlockCount) + r.Value8Count + 2 * qint64(r.Value16Count) + 4 * qint64(r.Value32Count) +
           8 * (qint64(r.Value64Count) + r.DoubleCount) + r.StreamBytes + r.TextValueBytes + r.OtherValueBytes;
}

IQuorFileDBItem* TQuorFileDBManager::AddFile(const QString&)
{
    IBlockObject* created = m_files->InsertNew(BO_END_POS);
    if (!created)
        return nullptr;
    auto* item = dynamic_cast<IQuorFileDBItem*>(created);
    // An element that is no file item could never be reached as one: it does not stay.
    if (!item)
        m_files->Delete(created);
    return item;
}

bool TQuorFileDBManager::RemoveFile(quint32 siblingID)
{
    IBlockObject* item = m_files->GetByID(siblingID);
    if (!item)
        return false;
    m_files->Delete(item);
    return true;
}

void RegisterFileDBTypes()
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    if (broker && !broker->IsRegistered(TQuorFileDBManager::ClassID()))
        broker->RegisterClass(TQuorFileDBManager::ClassID(), &TQuorFileDBManager::Create,
                              "Filedb::TQuorFileDBManager");
}

} // namespace Filedb
