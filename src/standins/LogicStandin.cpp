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

// ---- logic and pot references ------------------------------------------------------------

using namespace ReferenceLookup;

TPotID::TPotID(Bo_ns::IBlockObject* owner, Bo_ns::TQuorClassInfo*& info)
    : IQuorClass(InfoOrBare(info, &ClassID)), THexNumRegistered<unsigned int>(
                                                  owner, static_cast<Bo_ns::TRegisteredValues*>(
                                                             Param(GetClassInfo(), 0).GetPointer())),
      m_project(ProjectOfOwner(owner))
{
    const Bo_ns::TQuorClassInfo* i = GetClassInfo();
    if (i && i->GetParamCount() > 1)
        m_label = i->GetParams()[1].AsText();
    if (const auto* kinds = static_cast<const quint32*>(Param(i, 2).GetPointer()))
        m_kinds = *kinds;
}

TPotID::TPotID(quint32 value) : IQuorClass(&ClassID), THexNumRegistered<unsigned int>(value, nullptr, nullptr)
{
}

TPotID::TPotID(IKRProject* project, quint32 value)
    : IQuorClass(&ClassID), THexNumRegistered<unsigned int>(value, nullptr, nullptr), m_project(project)
{
}

// Label and accepted kinds stay the copy's own.
TPotID::TPotID(const TPotID& other)
    : IQuorClass(other), THexNumRegistered<unsigned int>(other), IPotID(),
      m_project(ProjectOfOwner(other.GetParent()))
{
    if (!m_project)
        m_project = other.m_project;
}

TPotID& TPotID::operator=(const TPotID& other)
{
    if (this != &other) {
        THexNumRegistered<unsigned int>::operator=(other);
        m_project = ProjectOfOwner(GetParent());
        if (!m_project)
            m_project = other.m_project;
    }
    return *this;
}

IPotProviderID* TPotID::GetProvider() const
{
    IAllocProvider* domain = IsAssigned() ? DomainOf(m_project, GetDeviceID()) : nullptr;
    if (!domain)
        return nullptr;
    for (IPotProviderID* provider : domain->GetRegisteredPotProviders())
        if (provider->GetAddress() == GetAddress())
            return provider;
    return nullptr;
}

quint32 TPotID::GetSourceKind() const
{
    IPotProviderID* provider = IsAssigned() ? GetProvider() : nullptr;
    return provider ? provider->GetKind() : 0;
}

IKRObject* TPotID::GetSourceObject() const
{
    IPotProviderID* provider = GetProvider();
    return provider ? provider->GetOwner() : nullptr;
}

IEncoder* TPotID::GetEncoder() const
{
    IPotProviderID* provider = GetProvider();
    return provider ? provider->GetEncoder() : nullptr;
}

QString TPotID::GetSourceText(bool withSide) const
{
    if (!IsAssigned())
        return QStringLiteral("(none)");
    IKRObject* source = GetSourceObject();
    const QString prefix = MixerPrefix(source);
    switch (const quint32 kind = GetSourceKind()) {
    case 1:
    case 2:
        // The IO units' pots carry no "FixLabel" yet: the providing object names the source.
        return (kind == 1 ? prefix : QString()) + (source ? source->GetDisplayName() : QString());
    case 3: {
        const QString label = source ? source->GetLabelValue()->GetText() : QString();
        return prefix + QStringLiteral("Ch Pot. ") +
               (label.isEmpty() && source ? QString::number(source->AsBO()->GetID()) : label);
    }
    case 4:
        return prefix + QStringLiteral("CF Pot. ") + (source ? source->AsEditObject()->GetName() : QString());
    case 5:
        return QStringLiteral("Global Pot. %1").arg(GetAddress());
    case 6:
        return QStringLiteral("Soft Pot.");
    case 16:
    case 17:
    case 18:
    case 19: {
        QString text = kind == 16 || kind == 18 ? QStringLiteral("Balance 1") : QStringLiteral("Balance 2");
        if (withSide)
            text += kind < 18 ? QStringLiteral(" L") : QStringLiteral(" R");
        return text;
    }
    case 20:
        return prefix + QStringLiteral("Main Encoder");
    case 21:
        return prefix + QStringLiteral("OB Encoder");
    case 23:
        return QStringLiteral("TFT Up down");
    case 25:
        return prefix + (source ? source->AsEditObject()->GetName() : QString());
    default:
        return QStringLiteral("(none)");
    }
}

QString TPotID::GetOriginText() const
{
    IKRObject* source = GetSourceObject();
    switch (GetSourceKind()) {
    case 0:
        return QStringLiteral("(unknown)");
    case 1:
    case 2: {
        IIOUnit* unit = source ? source->GetIOUnit() : nullptr;
        return unit ? unit->GetUnitName() : QStringLiteral("(unknown)");
    }
    case 3:
        return source ? source->GetDisplayName() : QStringLiteral("(unknown)");
    case 4: {
        // The fader channel that feeds the clean-feed bus.
        Bo_ns::IBlockObject* channel =
            source ? source->GetReferencedObject(QStringLiteral("CFSource")) : nullptr;
        auto* object = channel ? dynamic_cast<IKRObject*>(channel) : nullptr;
        return object ? object->GetDisplayName() : QStringLiteral("(unknown)");
    }
    default:
        return QStringLiteral("Internal");
    }
}

QString TPotID::GetDescription(quint32 detail, bool withDevice) const
{
    if (!IsAssigned())
        return QStringLiteral("(none)");
    QString text = GetSourceText(detail != 0);
    const quint32 kind = GetSourceKind();
    IEncoder* encoder = GetEncoder();
    IBaseDevice* device = DeviceOf(m_project, GetDeviceID());
    // Without an encoder the source text stands for it, also on a device.
    if (encoder && (kind == 5 || device)) {
        text = encoder->GetEncoderLabel(detail != 0);
        if (device && (kind == 1 || kind == 20 || kind == 21)) {
            IKRObject* source = GetSourceObject();
            IIOUnit* unit = source ? source->GetIOUnit() : nullptr;
            text = MixerPrefix(source) + (unit ? unit->GetUnitName() : QStringLiteral("(unknown)")) +
                   QLatin1Char(' ') + text;
        }
    }
    if (withDevice)
        text.prepend(DevicePrefix(device));
    return text;
}

bool TPotID::Assign(Bo_ns::IQuorClass* source)
{
    auto* other = dynamic_cast<TPotID*>(source);
    if (!other)
        return false;
    if (!m_project)
        m_project = other->m_project;
    return SetValue(other->GetValue());
}

Bo_ns::IQuorClass* TPotID::Clone()
{
    return new TPotID(*this);
}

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
    SetPropUInt8(QStringLiteral("MixerID"), 255);
    UpdateKeysProviderCount();
}

qint16 TVirtualKeysCarrier::DoIOObject(Bo_ns::TBlockFilter* filter)
{
    const qint16 state = DoIOValuesBlock(filter, true);
    if (!(filter->GetFlags() & Bo_ns::bffValuesOnly)) {
        Bo_ns::IBlockObject* keys = GetKeys();
        filter->DoIONamedBO(u"&Keys", keys, 2);
    }
    return state;
}

QString TVirtualKeysCarrier::GetDisplayName()
{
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
    if (GetProject())
        if (Bo_ns::IUndoManager* undo = GetUndoManager())
            undo->SaveObject(GetKeys(), QStringLiteral("Insert VKey"), QString(), QString());
    IKRObject* made = GetKeys()->InsertNewKRObject(quint32(-1));
    if (!made)
        return nullptr;
    made->AsBO()->SetID(number, Bo_ns::sidNormal);
    return dynamic_cast<IKey*>(made);
}

bool TVirtualKeysCarrier::DeleteKey(IKey** key)
{
    if (!key || !*key || IndexOfKey(*key) < 0)
        return false;
    if (GetProject())
        if (Bo_ns::IUndoManager* undo = GetUndoManager())
            undo->SaveObject(GetKeys(), QStringLiteral("Delete VKey"), QString(), QString());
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
    return filter->GetIOState();
}

} // namespace Krd_ns
