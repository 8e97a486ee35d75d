/*
 * Gives database objects their shared look-ups: translation, constants and the data set they
 * belong to. Constant look-ups by name become look-ups by ID, and these go to the data set that
 * GetDSRoot finds and caches. Without a database or data set the methods answer with a neutral
 * value instead of failing.
 */
#include "HWInfoObject.h"

#include "HWDefines.h"
#include "IHWInfoDB.h"
#include "IHWInfoRoot.h"

#include "BlockFilter.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWInfo::THWInfo(IBlockObject* parent, quint32 id)
    : IQuorClass(&EmptyClassID), TBlockObject(parent, id), TQuorPropertyManager(parent)
{
}

THWInfo::~THWInfo() = default;

// The property manager follows only after the block object has accepted the new parent, so both
// keep the same one.
bool THWInfo::SetParent(IBlockObject* parent)
{
    if (!TBlockObject::SetParent(parent))
        return false;
    FollowParent(parent);
    return true;
}

QString THWInfo::GetLabel()
{
    return GetQualifiedClassName();
}

QString THWInfo::Translate(const QString& text)
{
    IHWInfoDB* db = GetDB();
    return db ? db->Translate(text.toUpper()) : text;
}

TResourceValue THWInfo::GetConstByID(const quint32& id)
{
    // Without a data set nothing is defined.
    IHWInfoRoot* root = GetDSRoot();
    return root ? root->GetConstByID(id) : TResourceValue();
}

TResourceValue THWInfo::GetConstByName(const QString& name)
{
    IHWInfoDB* db = GetDB();
    const quint32 id = db ? db->GetStringHash(name.toUpper()) : HWStrToID(name);
    return GetConstByID(id);
}

// A null name is looked up as the empty name.
qint32 THWInfo::GetConstValue(const char16_t* name)
{
    return GetConstByName(name ? QString::fromUtf16(name) : QString()).Value;
}

TResourceValue THWInfo::GetValueByID(const quint32& id, quint32)
{
    return GetConstByID(id);
}

bool THWInfo::HasDefine(const QString& name)
{
    IHWInfoRoot* root = GetDSRoot();
    return root && root->HasDefine(name);
}

QString THWInfo::GetDefineName(const QString& nameSpace, qint32 value)
{
    IHWInfoRoot* root = GetDSRoot();
    IHWDefines* defines = root ? root->GetDefines() : nullptr;
    return defines ? defines->GetName(nameSpace, value) : QString::fromLatin1(THWDefines::UndefinedName);
}

IHWInfoDB* THWInfo::GetDB()
{
    return GetHWInfoDB();
}

// An ancestor that is a data set wins; the active data set serves only objects outside any. The
// handle guards the cached pointer, so a destroyed data set leads to a new search.
IHWInfoRoot* THWInfo::GetDSRoot()
{
    Quorutil_ns::TBAutoLock guard(this, true, "HWDB/XMLParser/HWInfoObject(31) THWInfo::GetDSRoot");
    if (m_dsRoot && m_dsRootObject.IsAlive())
        return m_dsRoot;
    m_dsRoot = nullptr;
    m_dsRootObject = TBlockObjectHandle();
    for (IBlockObject* p = GetParent(); p; p = p->GetParent()) {
        if (auto* root = dynamic_cast<IHWInfoRoot*>(p)) {
            SetDSRootCache(root, dynamic_cast<TBlockObject*>(p));
            return m_dsRoot;
        }
    }
    if (IHWInfoDB* db = GetDB()) {
        if (IHWInfoRoot* root = db->GetDataSet(db->GetActiveDataSetID()))
            SetDSRootCache(root, dynamic_cast<TBlockObject*>(root->AsHWInfo()->AsBlockObject()));
    }
    return m_dsRoot;
}

void THWInfo::SetDSRootCache(IHWInfoRoot* root, TBlockObject* object)
{
    // Without a block object the root's lifetime could not be watched, so it is not cached and
    // GetDSRoot returns null.
    m_dsRoot = object ? root : nullptr;
    m_dsRootObject = TBlockObjectHandle(object);
}

qint16 THWInfo::DoIOObject(TBlockFilter* filter)
{
    return filter ? filter->GetIOState() : 0;
}

} // namespace Hwinfo_ns
