#include "DeviceUser.h"

#include "IDSchemes.h"
#include "IKRProject.h"

#include "BOBaseVector.h"
#include "BlockFilter.h"
#include "ItemIDProvider.h"
#include "ListObject.h"
#include "ObjectIDSchema.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include "TQuorInfoFormatter.h"

#include <set>

namespace Krd_ns {

using namespace Bo_ns;

namespace {
constexpr quint32 TraceError = 0x2002;
} // namespace

const TObjectIDSchema* TDeviceUser::Schema()
{
    static const TObjectIDSchema* schema = FindIDSchema(87, QStringLiteral("User"));
    return schema;
}

TDeviceUser::TDeviceUser(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    IKRProject* project = GetProject();
    // The item ID is a value of its own: the users' sibling IDs are their places in the list.
    m_provider = std::make_unique<TItemIDProvider>(0, project ? project->AsIR() : nullptr, Schema());
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("PIN"), *ttypUInt16(), *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("AuthGroup"), ttyp(QStringLiteral("KR5_AUTHBITS"), this, TQuorVarParam()),
         *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("AutoLock"), ttyp(QStringLiteral("KR5_AUTOLOCK_TIME"), this, TQuorVarParam()),
         *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("DisplayUserName"), *ttypUInt8(), tstor(&m_flags, DisplayNameBit, 1), taccDirect(),
         tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

TDeviceUser::~TDeviceUser()
{
    m_provider.reset();
}

IItemIDProvider* TDeviceUser::GetItemIDProvider()
{
    return m_provider.get();
}

qint16 TDeviceUser::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    values->DoIOProperties(this);
    quint16 itemID = quint16(m_provider->GetID());
    values->DoIOUInt16(u"ItemID", itemID);
    EndIOBlock(values);
    if (filter->GetMode() == bfmRead) {
        if (filter->IsFileVersionBelow(ItemIDVersion))
            itemID = quint16(GetID() | OldItemIDBit);
        m_provider->SetID(itemID);
    }
    return state;
}

void TDeviceUser::InitNew()
{
    TKRObject::InitNew();
    // The lowest item ID of the schema that no other user of the list holds.
    std::set<quint32> used;
    if (auto* list = dynamic_cast<IBOBaseVector*>(GetParent())) {
        // Users are numbered by their sibling IDs too.
        SetID(list->GetIDSpace()->GetLowestUniqueID(0), sidQuiet);
        for (quint32 i = 0; i < list->Size(); ++i) {
            auto* user = dynamic_cast<TDeviceUser*>(list->GetByIndex(i));
            if (user && user != this)
                used.insert(user->m_provider->GetID());
        }
    }
    for (quint32 id = Schema()->FirstID; id <= Schema()->LastID; ++id)
        if (!used.count(id)) {
            m_provider->SetID(id);
            return;
        }
    // Every ID of the schema is taken: a second holder of one would make references to the
    // first ambiguous, so the user keeps the schema's "no user" value.
    Quorinfo_ns::QuorInfo().Print(TraceError, u"No free item ID of the ID schema \"%s\" is left for a new user",
                                  QStringLiteral("User"));
}

quint32 TDeviceUser::ItemIDCapacity()
{
    return Schema()->LastID - Schema()->FirstID + 1;
}

void TDeviceUser::BeforeDelete()
{
    m_provider->Release();
    TKRObject::BeforeDelete();
}

QString TDeviceUser::GetDefaultLabel() const
{
    return QStringLiteral("(%1 %2)").arg(GetTypeName()).arg(GetID());
}

bool TDeviceUser::GetSearchProperties(TObjectsList& list)
{
    for (const QString& name : QStringLiteral("AuthGroup, DisplayUserName").split(QStringLiteral(", ")))
        list.Add(TListObject(name));
    return true;
}

} // namespace Krd_ns
