/*
 * Implements two project objects: a carrier of virtual keys and a logic monitor that has no data
 * of its own to store. The carrier finds keys by ID or by position in one key list, adds missing
 * ones on demand and saves that list for undo before changing it. Its input and output handle the
 * property values first and the keys after them.
 */
#include "LogicStandin.h"

#include "BlockFilter.h"
#include "ConsoleStandin.h"
#include "DevicesStandin.h"
#include "IEncoder.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IKey.h"
#include "KRObjectVec.h"
#include "LogicProviderID.h"
#include "ReferenceLookup.h"

#include "IUndoManager.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

#include <algorithm>

namespace Krd_ns {

const Bo_ns::TQuorClassID TVirtualKeysCarrier::ClassID{0x2BFA0CEB, 0x5D2D, 0x52FB, 0xA1, 0x36, 0x67,
                                                       0xAA,       0xB1,   0x4D,   0x0E, 0xC9};

TVirtualKeysCarrier::TVirtualKeysCarrier(Bo_ns::IBlockObject* parent)
    : TKeyCarrier(parent, 0, 0, QStringLiteral("TVirtualKeysCarrier"))
{
    using namespace Bo_ns;
    SetClassInfo(&ClassID, TQuorVarParam());
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("MixerID"), ttyp(TQuorPropertyData::VT_UI1, quint8(255), quint8(0), quint8(255)),
         *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("AccessGroup"), *ttypUInt8(), *tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, 2, FIXED_PROP_GROUP);
    // Has to follow CreateProperties, which makes the property that is set here.
    SetPropUInt8(QStringLiteral("MixerID"), 255);
    UpdateKeysProviderCount();
}

qint16 TVirtualKeysCarrier::DoIOObject(Bo_ns::TBlockFilter* filter)
{
    const qint16 state = DoIOValuesBlock(filter, true);
    // A filter that wants values only skips the key list; the state returned is the one from the
    // values block in either case.
    if (!(filter->GetFlags() & Bo_ns::bffValuesOnly)) {
        Bo_ns::IBlockObject* keys = GetKeys();
        filter->DoIONamedBO(u"&Keys", keys, 2);
    }
    return state;
}

QString TVirtualKeysCarrier::GetDisplayName()
{
    // The name uses the key with ID 1, not the first in the list. Carrier 7 with that key named
    // "Flash" gives "VKey 7: Flash"; without the key it ends after the colon and space.
    IKey* key = GetKey(1);
    const QString label = key ? key->AsKRO()->AsEditObject()->GetName() : QString();
    return QStringLiteral("VKey %1: ").arg(GetID()) + label;
}

void TVirtualKeysCarrier::UpdateKeysProviderCount()
{
    GetOwnKeysProvider()->SetCount(1, false, false);
}

IKey* TVirtualKeysCarrier::GetKey(quint32 number)
{
    return dynamic_cast<IKey*>(GetKeys()->GetKRObjectByID(number));
}

IKey* TVirtualKeysCarrier::GetKeyAt(qint32 position)
{
    // The sign is tested before the cast to unsigned. With 3 keys, positions 0 to 2 are valid,
    // while -1 and 3 give null.
    return position < 0 || quint32(position) >= GetKeys()->Size()
               ? nullptr
               : dynamic_cast<IKey*>(GetKeys()->GetKRObject(quint32(position)));
}

qint32 TVirtualKeysCarrier::GetKeyCount()
{
    return qint32(GetKeys()->Size());
}

IKey* TVirtualKeysCarrier::GetOrAddKey(quint32 number, quint8)
{
    // An existing key is returned before the undo step, so a plain lookup leaves no undo entry.
    if (IKey* key = GetKey(number))
        return key;
    // Saved before the insertion, so the undo state holds the list without the new key. A carrier
    // outside a project adds the key without undo.
    if (GetProject())
        if (Bo_ns::IUndoManager* undo = GetUndoManager())
            undo->SaveObject(GetKeys(), QStringLiteral("Insert VKey"), QString(), QString());
    IKRObject* made = GetKeys()->InsertNewKRObject(quint32(-1));
    if (!made)
        return nullptr;
    // The new key gets its number only after insertion; GetKey searches by this ID, so asking for
    // number 5 twice yields one key.
    made->AsBO()->SetID(number, Bo_ns::sidNormal);
    return dynamic_cast<IKey*>(made);
}

bool TVirtualKeysCarrier::DeleteKey(IKey** key)
{
    // A key that IndexOfKey does not find is refused before the undo manager or the list is
    // touched.
    if (!key || !*key || IndexOfKey(*key) < 0)
        return false;
    if (GetProject())
        if (Bo_ns::IUndoManager* undo = GetUndoManager())
            undo->SaveObject(GetKeys(), QStringLiteral("Delete VKey"), QString(), QString());
    // The caller's pointer is cleared right after this, since the key it named has been deleted.
    GetKeys()->Delete((*key)->AsKRO()->AsBO());
    *key = nullptr;
    return true;
}

const Bo_ns::TQuorClassID* TKRLogicMonitor::ClassID()
{
    static const Bo_ns::TQuorClassID id{0x5E0C1A31, 0x6F2B, 0x4C57, 0x9A, 0x12, 0x43,
                                        0x7D,       0x2E,   0x11,   0x80, 0x0C};
    return &id;
}

TKRLogicMonitor::TKRLogicMonitor(Bo_ns::IBlockObject* parent) : TKRObject(parent, 12, false, 0)
{
    SetClassInfo(ClassID(), Bo_ns::TQuorVarParam());
}

qint16 TKRLogicMonitor::DoIOObject(Bo_ns::TBlockFilter* filter)
{
    // Passes the filter's current state through without reading or writing anything.
    return filter->GetIOState();
}

} // namespace Krd_ns
