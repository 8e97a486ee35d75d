#include "VirtualKeysCarrier.h"

#include "IBaseDevice.h"
#include "IKRProject.h"
#include "IKey.h"
#include "Key.h"
#include "KRObjectVec.h"
#include "LogicProviderID.h"
#include "ValuePresentation.h"

#include "BlockFilter.h"
#include "IUndoManager.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

TVirtualKeysCarrier::TVirtualKeysCarrier(IBlockObject* parent)
    : TKeyCarrier(parent, 0, 0, QStringLiteral("TVirtualKeysCarrier"))
{
    SetClassInfo(&ClassID, TQuorVarParam());
    UpdateKeysProviderCount();
    IBlockObject* self = AsBO();
    auto named = [self](const char* type) { return ttyp(QString::fromLatin1(type), self, nullptr); };
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("MixerID"), named("KR5_MIXER"), tstor(&m_mixerKey, 0, 8), taccDirect(), tpresDefault()},
        {QStringLiteral("TriggerLogicID"), ttyp(QStringLiteral("KR5_LOGICID"), self, TQuorVarParam()),
         *tstorLocalStored(), taccDirect(), const_cast<tpres*>(GetPresentation(TPresentation::PresLogicID))},
        {QStringLiteral("AccessGroup"), named("KR5_ACCESS_GROUP"), *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("KeysProviderID"), ttyp(&TLogicProviderID::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetOwnKeysProvider())), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, std::size(set), FIXED_PROP_GROUP);
    m_mixerKey = 255;
    SetElemName(u"VIRTUALKEY");
}

void TVirtualKeysCarrier::UpdateKeysProviderCount()
{
    GetOwnKeysProvider()->SetCount(1, true, false);
}

ILogicProviderID* TVirtualKeysCarrier::GetLogicProvider(quint32, bool)
{
    return GetOwnKeysProvider();
}

IKey* TVirtualKeysCarrier::GetKey(quint32 number)
{
    return dynamic_cast<IKey*>(GetKeys()->GetKRObjectByID(number));
}

IKey* TVirtualKeysCarrier::GetKeyAt(qint32 position)
{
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
    if (IKey* key = GetKey(number))
        return key;
    return AddFirstKey();
}

IKey* TVirtualKeysCarrier::AddFirstKey()
{
    if (GetKeys()->Size() != 0)
        return nullptr;
    if (GetProject())
        if (IUndoManager* undo = GetUndoManager())
            undo->SaveObject(GetKeys(), QStringLiteral("Insert VKey"), QString(), QString());
    IKRObject* made = GetKeys()->InsertNewKRObject(quint32(-1));
    if (!made)
        return nullptr;
    made->AsBO()->SetID(FirstKeyID, sidQuiet);
    // The quiet numbering tells the key nothing: it takes the carrier's address itself.
    if (auto* key = dynamic_cast<TKey*>(made))
        key->ApplyKeyLogicOffset(FirstKeyID);
    return dynamic_cast<IKey*>(made);
}

bool TVirtualKeysCarrier::DeleteKey(IKey** key)
{
    if (!key || !*key || !(*key)->AsKRO() || !IBlockObject::IsBlockObject((*key)->AsKRO()->AsBO()))
        return false;
    if (GetProject())
        if (IUndoManager* undo = GetUndoManager())
            undo->SaveObject(GetKeys(), QStringLiteral("Delete VKey"), QString(), QString());
    GetKeys()->Delete((*key)->AsKRO()->AsBO());
    *key = nullptr;
    return true;
}

int TVirtualKeysCarrier::SetKeyValue(quint32 number, quint32 value)
{
    if (number == 0)
        return 0;
    if (value == 0)
        return 1;
    IKey* key = GetOrAddKey(number, 0);
    if (!key)
        return 0;
    return key->SetFunction(quint16(value)) ? 1 : 0;
}

void TVirtualKeysCarrier::InitNew()
{
    TKeyCarrier::InitNew();
    AddFirstKey();
}

void TVirtualKeysCarrier::BeforeDelete()
{
    if (IKey* key = GetKey(FirstKeyID))
        DeleteKey(&key);
    TKeyCarrier::BeforeDelete();
}

qint16 TVirtualKeysCarrier::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    for (const char* name : {"TriggerLogicID", "KeysProviderID", "MixerID", "AccessGroup"})
        if (IQuorProperty* property = FindProperty(QString::fromLatin1(name), false))
            values->DoIOProperty(property);
    EndIOBlock(values);
    UpdateKeysProviderCount();
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* keys = GetKeys();
        state = filter->DoIONamedBO(u"&Keys", keys, 2);
    }
    return state;
}

void TVirtualKeysCarrier::AssignFrom(IQuorEditObject* other)
{
    auto* source = dynamic_cast<TVirtualKeysCarrier*>(other);
    if (!source || source == this)
        return;
    for (const char* name : {"TriggerLogicID", "AccessGroup"}) {
        TQuorPropertyData value;
        if (source->GetPropertyValue(QString::fromLatin1(name), value))
            SetPropertyValue(QString::fromLatin1(name), value);
    }
    IKey* mine = GetKey(FirstKeyID);
    IKey* theirs = source->GetKey(FirstKeyID);
    auto* target = mine ? dynamic_cast<TKRObject*>(mine->AsKRO()) : nullptr;
    if (target && theirs)
        target->AssignFrom(theirs->AsKRO()->AsEditObject());
}

QString TVirtualKeysCarrier::GetLabel() const
{
    // The key's own label text, without the default a key shows when it has none.
    IKey* key = const_cast<TVirtualKeysCarrier*>(this)->GetKey(FirstKeyID);
    return key && key->AsKRO() ? key->AsKRO()->GetLabelValue()->GetText() : QString();
}

bool TVirtualKeysCarrier::SetLabel(const QString& text)
{
    IKey* key = GetKey(FirstKeyID);
    auto* object = key ? dynamic_cast<TKRObject*>(key->AsKRO()) : nullptr;
    return object ? object->SetLabel(text) : TKeyCarrier::SetLabel(text);
}

QString TVirtualKeysCarrier::GetDisplayName()
{
    QString text;
    IBaseDevice* device = GetDevice();
    IVirtualMixer* mixer = device ? device->GetVirtualMixerByKey(m_mixerKey) : nullptr;
    if (mixer && device->GetVirtualMixers().size() > 1)
        text = mixer->AsKRO()->AsEditObject()->GetName() + QLatin1Char('.');
    text += QStringLiteral("VKey %1: ").arg(GetID());
    text += GetLabel();
    return text;
}

} // namespace Krd_ns
