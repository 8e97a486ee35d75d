/*
 * Gives every kind of key carrier its shared behaviour: ownership of the key vector and of the
 * address provider, and answers on carrier type, part type, key path and virtual mixer. The type,
 * part and path answers come from casting this object to its concrete kinds, so a new kind that no
 * cast matches gets kctNone, part type 0 and an empty path. Mixer questions start from the virtual
 * GetMixerKey, which a derived carrier can override, and GetVirtualMixer turns that key into an
 * object.
 */
#include "KeyCarrier.h"

#include "ITFTView.h"

#include "IKey.h"
#include "BUnitItemIdent.h"
#include "IKey.h"
#include "IOUnit.h"
#include "KRObjectVec.h"
#include "KeyCarrierCollector.h"
#include "LogicProviderID.h"
#include "VirtualKeysCarrier.h"
#include "VirtualMixer.h"
#include "IBaseDevice.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TKeyCarrier::ClassID{0x78325C0D, 0xFC14, 0x4D13, 0xBD, 0xC2, 0x21, 0x91, 0x38, 0x38, 0xC2, 0x03};

namespace {

const QString MixerIDName = QStringLiteral("MixerID");

} // namespace

TKeyCarrier::TKeyCarrier(IBlockObject* parent, quint32 id, quint8 options, const QString& xmlClassName)
    : TKRXMLObject(parent, id, xmlClassName, false, options),
      m_keys(std::make_unique<TKRObjectVec>(KeyClassID(), this, 2, u"Key", 0)),
      m_keysProvider(std::make_unique<TLogicProviderID>(this, 1, quint16(0), false, nullptr))
{
    SetClassInfo(&ClassID, TQuorVarParam());
}

TKeyCarrier::TKeyCarrier(IBlockObject* parent) : TKeyCarrier(parent, 0, 0, QString()) {}

// Left to the members' own order, the provider would be destroyed first, because it is declared
// after m_keys; the explicit resets turn that order round.
TKeyCarrier::~TKeyCarrier()
{
    // The keys are bound to the provider's base word: they go first.
    m_keys.reset();
    m_keysProvider.reset();
}

QString TKeyCarrier::GetDisplayName()
{
    if (dynamic_cast<ITFTView*>(this))
        return GetLabel();
    return QString();
}

ILogicProviderID* TKeyCarrier::GetKeysProvider()
{
    return m_keysProvider.get();
}

// Compares block objects rather than IKey pointers, because the vector hands its elements out as
// IKRObject. The result is a position in m_keys, not the key's number; a null or foreign key gives
// -1.
qint32 TKeyCarrier::IndexOfKey(IKey* key)
{
    if (!key)
        return -1;
    const IBlockObject* object = key->AsKRO() ? key->AsKRO()->AsBO() : nullptr;
    for (quint32 i = 0; i < m_keys->Size(); ++i) {
        IKRObject* element = m_keys->GetKRObject(i);
        if (element && element->AsBO() == object)
            return qint32(i);
    }
    return -1;
}

quint32 TKeyCarrier::GetMaxFaderLayers()
{
    return GetConst(QStringLiteral("RESOURCE.MAX_DEVICE_FADER_LAYERS"), this, 0);
}

qint32 TKeyCarrier::GetKeyCarrierType()
{
    // For a TFT view, "viewtype" 0 means a fader view; all other values count as control.
    if (dynamic_cast<ITFTView*>(this))
        return GetPropUInt32(QStringLiteral("viewtype")) == 0 ? kctFader : kctControl;
    if (dynamic_cast<TVirtualKeysCarrier*>(this))
        return kctControl;
    if (auto* unit = dynamic_cast<TIOUnit*>(this)) {
        // A mounted desk unit is no carrier of its own, and the device may have the test skipped.
        IBaseDevice* device = unit->GetDevice();
        if (unit->GetStripKind() != TIOUnit::MountedDeskUnit && !(device && device->SkipsUnitFaderTest(unit))) {
            // "PFader": 255 no fader, 254 a fader asked for but not placed, else the first fader.
            const quint32 fader = GetPropUInt8(QStringLiteral("PFader"));
            // PFader 3 gives kctFader and 255 gives kctControl, while 254 leaves this block and
            // ends as kctNone unless the collector test below matches.
            if (fader == 255)
                return kctControl;
            if (fader != 254)
                return kctFader;
        }
    }
    // A collector is judged by its first carrier alone, so an empty one has no type yet and
    // answers kctNone.
    if (auto* collector = dynamic_cast<TKeyCarrierCollector*>(this)) {
        TKRObjectVec* carriers = collector->GetCarriers();
        if (carriers && carriers->Size() > 0 && dynamic_cast<TVirtualKeysCarrier*>(carriers->GetKRObject(0)))
            return kctControl;
    }
    return kctNone;
}

IBaseObjectVector* TKeyCarrier::GetKeyVector()
{
    return m_keys.get();
}

const IBaseObjectVector* TKeyCarrier::GetKeyVector() const
{
    return m_keys.get();
}

quint32 TKeyCarrier::GetCarrierPartType()
{
    if (dynamic_cast<ITFTView*>(this))
        return TFTViewPartType;
    if (dynamic_cast<TVirtualKeysCarrier*>(this))
        return VirtualKeysPartType;
    if (auto* unit = dynamic_cast<IIOUnit*>(this))
        return unit->GetPartType();
    return 0;
}

// Key 3 of a view labelled "Main" gives "Main.Key 3". A virtual key carrier shows its own ID
// instead, as in "VKey 12", and leaves the key's number out. The flag only chooses the form of the
// mixer's label.
QString TKeyCarrier::GetKeyPath(IKey* key, quint8 flag)
{
    if (!key || !key->AsKRO())
        return QString();
    const quint32 number = key->AsKRO()->AsBO()->GetID();
    const QString keyPart = QStringLiteral(".%1 %2").arg(QStringLiteral("Key")).arg(number);
    if (dynamic_cast<ITFTView*>(this))
        return GetLabel() + keyPart;
    // The mixer's name goes first only on a device with more than one virtual mixer.
    QString mixer;
    if (auto* own = dynamic_cast<TVirtualMixer*>(GetVirtualMixer())) {
        IBaseDevice* device = GetDevice();
        if (device && device->GetVirtualMixers().size() > 1)
            mixer = own->GetQualifiedLabel(flag != 0) + QLatin1Char('.');
    }
    if (dynamic_cast<TVirtualKeysCarrier*>(this))
        return mixer + QStringLiteral("VKey %1").arg(GetID());
    if (dynamic_cast<IIOUnit*>(this))
        return mixer + GetLabel() + keyPart;
    return QString();
}

quint8 TKeyCarrier::GetMixerKey()
{
    return HasProperty(MixerIDName, true) ? GetPropUInt8(MixerIDName) : quint8(255);
}

bool TKeyCarrier::SetMixerKey(quint8 key)
{
    return SetPropUInt8(MixerIDName, key) == 1;
}

// The property holds only a number, so the mixer has to be looked up on each call; 255 ends the
// search at once.
IVirtualMixer* TKeyCarrier::GetVirtualMixer()
{
    const quint8 key = GetMixerKey();
    if (key == 255)
        return nullptr;
    // A carrier in its device's lists finds its mixer by the key, as every mixer child does.
    if (IBaseDevice* device = GetDevice())
        if (IVirtualMixer* mixer = device->GetVirtualMixerByKey(key))
            return mixer;
    // Without a hit in the device, the nearest mixer among the parents decides alone: if its
    // number differs from the key, the answer is null and the search does not climb further.
    for (IBlockObject* parent = GetParent(); parent; parent = parent->GetParent()) {
        if (auto* mixer = dynamic_cast<IVirtualMixer*>(parent))
            return mixer->GetMixerNumber() == key ? mixer : nullptr;
    }
    return nullptr;
}

} // namespace Krd_ns
