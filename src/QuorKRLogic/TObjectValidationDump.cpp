/*
 * Condenses an object's child vectors and searchable properties into one text with a checksum.
 * Building a dump also enters each part's text in a process-wide register under the class name and
 * the part's name, so the register gathers the different texts seen across objects.
 * GetPossibleValueCount gives the number such a list can be measured against. CachedDump builds
 * once per object and then returns the stored dump, even if the object has changed, until
 * ClearCache runs. Neither the cache nor the register takes a lock, so they have to be used from
 * one thread.
 */
#include "TObjectValidationDump.h"

#include "AudioID.h"
#include "IBaseDevice.h"
#include "IOChannel.h"
#include "IKRObject.h"
#include "LogicID.h"
#include "LogicProviderID.h"
#include "PotID.h"
#include "PotProviderID.h"

#include "BBaseContainer.h"
#include "BOBaseVector.h"
#include "BVarString2.h"
#include "BlockObjectSet.h"
#include "IBlockObject.h"
#include "IItemID.h"
#include "IItemIDBits.h"
#include "IItemIDRefBase.h"
#include "IQuorProperty.h"
#include "IQuorPropertyManager.h"
#include "QuorPropertyManager.h"
#include "ItemIDRefBase.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "ttyp.h"

#include "Crc32.h"

#include <QByteArray>

#include <map>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

using PD = TQuorPropertyData;

// Register keys differ in letter case where a class's search list spells a property otherwise
// than its description does ("CHannelOn", "ChannelOn"): both must reach one list.
struct TKeyLess
{
    bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};

// Built on first use and kept to the end of the process, so that no view finds them missing.
std::map<const IKRObject*, TObjectValidationDump>& DumpCache()
{
    // The key is the object's address, so the cache has to be cleared before the address of a
    // deleted object can be used again. A std::map leaves its entries in place, so references to
    // one dump stay valid while others are added.
    static std::map<const IKRObject*, TObjectValidationDump> cache;
    return cache;
}

std::map<QString, TObjectsList, TKeyLess>& ValueRegister()
{
    static std::map<QString, TObjectsList, TKeyLess> values;
    return values;
}

void RegisterValue(const QString& key, const QString& text)
{
    // A text already in the list is not added again, so the length of the list is the number of
    // different texts met.
    TObjectsList& values = TObjectValidationDump::GetRegisteredValues(key);
    if (!values.ContainsCaption(text))
        values.Add(TListObject(text));
}

// Whether the project has a device whose ID is the number the reference holds.
unsigned OwnDevice(IBaseDevice* device, quint32 number)
{
    IKRObject* object = device ? device->AsKRO() : nullptr;
    IBlockObject* block = object ? object->AsBO() : nullptr;
    // Compares the ID of the device the reference returned with the number it stores; without a
    // device the answer is 0.
    return block && block->GetID() == number ? 1u : 0u;
}

// Whether the reference's source is an IO channel with a pre-amplifier (IO types 5 and 17).
bool HasPreAmp(const TAudioID& audio)
{
    IBlockObject* source = audio.IsAssigned() ? audio.GetProvidingObject() : nullptr;
    // dynamic_cast reads the object's type data, so the pointer has to pass IsBlockObject before
    // the cast below.
    if (!source || !IBlockObject::IsBlockObject(source))
        return false;
    auto* channel = dynamic_cast<TIOChannel*>(source);
    // A source of another class becomes type 0, which matches neither accepted type.
    const quint32 type = channel ? channel->GetIOType() : 0;
    return type == 5 || type == 17;
}

IQuorClass* ValueObject(IQuorProperty* property)
{
    PD value;
    // A failed read and a plain value both give null, so callers need a single test.
    if (!property->GetValue(value) || value.GetType() != PD::VT_USERDEFINED)
        return nullptr;
    return value.GetObject();
}

quint16 TypeOf(IQuorProperty* property)
{
    const ttyp* type = property->GetDescription().Type;
    // A property without type data is reported as empty, which falls into the default branch of
    // the switch and yields no text.
    return type ? type->Type : quint16(PD::VT_EMPTY);
}

} // namespace

QString ValidationAudioTypeText(quint32 type)
{
    // Numbers past the end of the table share one text instead of reading beyond it.
    return type < AudioProviderKindNames.size() ? QString::fromUtf16(AudioProviderKindNames[type])
                                                : QStringLiteral("CardIO");
}

QString ValidationAudioFormatText(quint32 format)
{
    static const char* const names[] = {"Mono", "Stereo", "Surround 5.1", "BaseAddrRange"};
    // The mask keeps the index inside the four names: format 5 gives 5 & 3 = 1, Stereo.
    return QString::fromLatin1(names[format & 3]);
}

QString ValidationLogicKindText(quint32 kind)
{
    return kind < TLogicProviderID::KindCount ? TLogicProviderID::KindName(kind) : QStringLiteral("?");
}

QString ValidationFlankText(quint32 flank)
{
    // The range is tested on the full 32 bits before narrowing; otherwise 256 would wrap to flank
    // 0 instead of giving the question mark.
    return flank < 4 ? TLogicID::FlankTypeName(quint8(flank)) : QStringLiteral("?");
}

QString ValidationPotTypeText(quint32 type)
{
    return type < TPotProviderID::KindCount ? TPotProviderID::KindName(type) : QStringLiteral("?");
}

QString GetValidationValueText(IKRObject* object, IQuorProperty* property)
{
    if (!object || !property)
        return {};
    // Plain values are written out in full, while objects are reduced to a few traits, so that
    // references to different sources of the same sort share one text.
    switch (TypeOf(property)) {
    case PD::VT_I2:
    case PD::VT_I4:
    case PD::VT_R4:
    case PD::VT_R8:
    case PD::VT_BSTR:
    case PD::VT_BOOL:
    case PD::VT_I1:
    case PD::VT_UI1:
    case PD::VT_UI2:
    case PD::VT_UI4: {
        IQuorPropertyManager* manager = object->AsPropertyManager();
        const QString text = manager ? manager->GetPropertyText(property->GetName(), nullptr, QString()) : QString();
        // An empty property text still becomes "()", which is not empty, so the constructor keeps
        // the property instead of skipping it.
        return QStringLiteral("(%1)").arg(text);
    }
    case PD::VT_USERDEFINED: break;
    default: return {};
    }
    IQuorClass* value = ValueObject(property);
    if (!value)
        return {};
    // The first cast that fits wins, so the specific kinds stand before the general interfaces; an
    // object that matched both would otherwise lose its detail. A stereo reference without
    // pre-amplifier on its own device ends in Format(Stereo)HasPreAmp(0)OwnDev(1).
    if (auto* audio = dynamic_cast<TAudioID*>(value))
        return QStringLiteral("Type(%1)Format(%2)HasPreAmp(%3)OwnDev(%4)")
            .arg(ValidationAudioTypeText(audio->GetProviderKind()), ValidationAudioFormatText(audio->GetFormat()))
            .arg(HasPreAmp(*audio) ? 1u : 0u)
            .arg(OwnDevice(audio->GetDevice(), audio->GetDeviceID()));
    if (auto* logic = dynamic_cast<TLogicID*>(value))
        return QStringLiteral("Type(%1)Flank(%2)OwnDev(%3)")
            .arg(ValidationLogicKindText(logic->GetSourceKind()), ValidationFlankText(logic->GetFlankType()))
            .arg(OwnDevice(logic->GetDevice(), logic->GetDeviceID()));
    if (auto* pot = dynamic_cast<TPotID*>(value))
        return QStringLiteral("Type(%1)OwnDev(%2)")
            .arg(ValidationPotTypeText(pot->GetSourceKind()))
            .arg(OwnDevice(pot->GetDevice(), pot->GetDeviceID()));
    if (auto* bits = dynamic_cast<IItemIDBits*>(value)) {
        // A reference that is missing or of another class counts as no bit set.
        auto* number = dynamic_cast<const TItemIDRefBase*>(bits->AsItemIDRefBase());
        return QStringLiteral("AnyBitSet(%1)").arg(number && number->GetValue() != 0 ? 1u : 0u);
    }
    if (auto* item = dynamic_cast<IItemID*>(value)) {
        const IItemIDRefBase* reference = item->AsItemIDRefBase();
        return QStringLiteral("ValueAssigned(%1)").arg(reference && reference->IsAssigned() ? 1u : 0u);
    }
    if (auto* text = dynamic_cast<TBVarString2*>(value))
        return QStringLiteral("Length>0(%1)").arg(text->GetLength() > 0 ? 1u : 0u);
    return {};
}

qint64 GetPossibleValueCount(IKRObject*, IQuorProperty* property)
{
    if (!property)
        return 0;
    const ttyp* type = property->GetDescription().Type;
    if (!type)
        return 0;
    // Counted in 64 bits, because a full signed 32-bit range has 4294967296 values and would
    // overflow 32. Limits of -100 and 20 give 20 + 100 + 1 = 121; a minimum of 5 with a maximum of
    // 3 gives -1, which is returned as 0.
    qint64 count = 0;
    switch (type->Type) {
    case PD::VT_I2:
    case PD::VT_I4:
    case PD::VT_I1:
        // Signed limits are kept sign-extended in 32 bits.
        count = qint64(qint32(type->Maximum)) - qint64(qint32(type->Minimum)) + 1;
        break;
    case PD::VT_BOOL:
    case PD::VT_UI1:
    case PD::VT_UI2:
    case PD::VT_UI4: count = qint64(type->Maximum) - qint64(type->Minimum) + 1; break;
    // The limits are not read for floating-point types: whatever the range, it counts as one
    // value.
    case PD::VT_R4:
    case PD::VT_R8: return 1;
    case PD::VT_USERDEFINED: {
        IQuorClass* value = ValueObject(property);
        if (!value)
            return 0;
        // The product follows the parts of the text in GetValidationValueText: kinds, four
        // formats, and two states each for HasPreAmp and OwnDev. Ten kinds would give 10 * 4 * 2 *
        // 2 = 160. A part added to the text needs its factor here too.
        if (dynamic_cast<TAudioID*>(value))
            return qint64(AudioProviderKindNames.size()) * 4 * 2 * 2;
        // Kinds, four flanks and two states of OwnDev; ten kinds would give 80.
        if (dynamic_cast<TLogicID*>(value))
            return qint64(TLogicProviderID::KindCount) * 4 * 2;
        if (dynamic_cast<TPotID*>(value))
            return qint64(TPotProviderID::KindCount) * 2;
        // These texts hold a single 0 or 1, hence two values.
        if (dynamic_cast<IItemIDBits*>(value) || dynamic_cast<IItemID*>(value) || dynamic_cast<TBVarString2*>(value))
            return 2;
        return 0;
    }
    default: return 0;
    }
    // Limits the wrong way round describe no value at all.
    return count > 0 ? count : 0;
}

TObjectValidationDump::TObjectValidationDump() : TObjectsList(nullptr, QStringLiteral("DumpVars")) {}

TObjectValidationDump::TObjectValidationDump(IKRObject* object) : TObjectValidationDump()
{
    IBlockObject* block = object ? object->AsBO() : nullptr;
    if (!block)
        return;
    const QString className = ClassNameOf(object);
    TObjectsList names;
    object->GetSearchProperties(names);

    // Children come before properties, and the order counts: the checksum runs over FText, so the
    // same parts in another sequence give another number.
    if (block->HasChilds()) {
        for (IBlockObject* child : *block->GetChildren()) {
            IBBaseContainer* container = child ? child->GetBlockContainer() : nullptr;
            IBOBaseVector* vector = container ? container->GetBOBaseVector() : nullptr;
            IBlockObject* vectorBlock = vector ? vector->GetBlockObject() : nullptr;
            if (!vectorBlock)
                continue;
            const QString name = vectorBlock->GetClassName();
            // The element count is part of the text, so adding or removing an element changes the
            // checksum: a vector with three elements adds its class name and "(3 Elems)".
            const QString elements = QStringLiteral("(%1 Elems)").arg(vector->Size());
            RegisterValue(className + QLatin1Char(':') + name, elements);
            FText += name + elements;
        }
    }

    IQuorPropertyManager* manager = object->AsPropertyManager();
    if (manager) {
        for (const TListObject& entry : names) {
            // An unknown name gives null, which GetValidationValueText turns into an empty text;
            // the skip below therefore has to come before property is used.
            IQuorProperty* property = manager->FindProperty(entry.Caption(), false);
            const QString value = GetValidationValueText(object, property);
            if (value.isEmpty())
                continue;
            // The key takes the property's own spelling, while the entry added to this list keeps
            // that of the search list.
            RegisterValue(className + QLatin1Char(':') + property->GetName(), value);
            Add(entry);
            // The value goes in without the property's name, so only its position in the text ties
            // it to the property.
            FText += value;
        }
    }
    // Has to come last, once the text is complete.
    FChecksum = Checksum(FText);
}

quint32 TObjectValidationDump::Checksum(const QString& text)
{
    if (text.isEmpty())
        return 0;
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    // Each character gives its low byte and then its high byte, so the result does not depend on
    // the machine's byte order: "A" (0x0041) becomes 41 00.
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return Crc32Buffer(bytes.constData(), std::size_t(bytes.size()));
}

QString TObjectValidationDump::ClassNameOf(IKRObject* object)
{
    IBlockObject* block = object ? object->AsBO() : nullptr;
    return block ? block->GetClassName() : QString();
}

TObjectValidationDump* TObjectValidationDump::FindCached(const IKRObject* object)
{
    auto& cache = DumpCache();
    // Uses find because operator[] would enter an empty dump for an object that is only being
    // asked about.
    const auto found = cache.find(object);
    return found != cache.end() ? &found->second : nullptr;
}

TObjectValidationDump& TObjectValidationDump::GetCached(const IKRObject* object)
{
    // An unknown object gets an empty dump here. CachedDump then finds that entry and returns it
    // without building, so the caller has to fill it.
    return DumpCache()[object];
}

const TObjectValidationDump& TObjectValidationDump::CachedDump(IKRObject* object)
{
    if (TObjectValidationDump* found = FindCached(object))
        return *found;
    // Built before it is entered: building registers values, and only once per object.
    TObjectValidationDump built(object);
    TObjectValidationDump& stored = GetCached(object);
    stored = built;
    return stored;
}

void TObjectValidationDump::ClearCache()
{
    // Ends every reference and pointer handed out by CachedDump, GetCached and FindCached.
    DumpCache().clear();
}

TObjectsList& TObjectValidationDump::GetRegisteredValues(const QString& key)
{
    auto& values = ValueRegister();
    auto found = values.find(key);
    // An unknown key gets an empty list, so even a mere query adds an entry. The list keeps the
    // spelling of the first request as its name; later spellings that differ only in letter case
    // reach the same list.
    if (found == values.end())
        found = values.emplace(key, TObjectsList(nullptr, key)).first;
    return found->second;
}

void TObjectValidationDump::ClearValueRegister()
{
    // References returned by GetRegisteredValues end here. Cached dumps stay, and since they are
    // not built again, their texts do not return to the register until the cache is cleared too.
    ValueRegister().clear();
}
