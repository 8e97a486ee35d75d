/*
 * Builds the readable text for the source of a logic reference by switching on the source kind.
 * The text grows from left to right: device prefix, mixer prefix where it applies, then a part
 * made from the source object, its labels or a fixed table. Function kinds find their name by
 * turning the provider's offset into a table row, and offset and row are not always the same
 * number. When a kind adds nothing after the device prefix, the text ends in "(unknown)", so a
 * branch that cannot resolve its source must leave the text untouched.
 */
#include "LogicSourceText.h"

#include "CombinedLogic.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "GlobalLogic.h"
#include "GlobalResource.h"
#include "IBaseDevice.h"
#include "IFaderCh.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IKey.h"
#include "IKeyCarrier.h"
#include "ILogicID.h"
#include "InputLogic.h"
#include "Layer.h"
#include "SelSourceList.h"
#include "LogicProviderID.h"
#include "ILogicSourceNaming.h"
#include "ReferenceLookup.h"
#include "Subscriber.h"

#include "BOBaseVector.h"
#include "BVarString2.h"
#include "IBlockObject.h"
#include "QuorEditObject.h"
#include "QuorPropertyData.h"
#include "QuorPropertyManager.h"

#include <iterator>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// Indexed directly by the source kind, so the order must not change and a new kind goes in before
// the last entry. That entry is the fallback: kind 30 lands on it, and so does everything above.
const char* const KindShortNames[] = {
    "Unassigned",  "Key",        "GPI",      "FS (Ch)",    "FF (Ch)",      "PFL (Ch)",   "LF",
    "PFL (Fader)", "FF (Fader)", "Sys Fct",  "MX Fct",     "LC",           "LD",         "LV",
    "CFPrep",      "CFTalk",     "CFOff",    "CF Out Sel", "RotSelSource", "FS (Fader)", "TB Src",
    "TB Dest",     "GR Sub",     "FF2 (Ch)", "GL",         "FaderChOff",   "SL ",        "GPI",
    "CL",          "State",      "(unknown)"};

// Rows 19 and 20 swap their offsets: "48 kHz" is offset 20, "44.1 kHz" offset 19.
const TLogicSourceText::TFunctionRow SystemFunctionRows[] = {
    {0, "Pulse 1"},
    {1, "Pulse 2"},
    {2, "Pulse 3"},
    {3, "Device Running"},
    {4, "Core A State"},
    {5, "Core B State"},
    {6, "Slot 20 MADI 1 Error"},
    {7, "Slot 20 MADI 2 Error"},
    {8, "Slot 30 MADI 1 Error"},
    {9, "Slot 30 MADI 2 Error"},
    {10, "Fader Start Channel"},
    {11, "Fader Start Fader"},
    {12, "PFL Channel"},
    {13, "PFL Fader"},
    {14, "Fader Function 1 Channel"},
    {15, "Fader Function 2 Channel"},
    {16, "Fader Function Fader"},
    {17, "Sync1"},
    {18, "Sync2"},
    {20, "48 kHz"},
    {19, "44.1 kHz"},
    {21, "Power Fail"},
    {22, "Power Fail Slave"},
    {23, "Wetness Alert"},
    {24, "Temperature Alert"},
    {25, "Core A Master"},
    {26, "Core B Master"},
    {27, "Slave Ready"},
};
// The row search runs up to the count from the header, not the array's real size; a mismatch would
// hide rows or read past the end, so it stops the build instead.
static_assert(std::size(SystemFunctionRows) == TLogicSourceText::SystemFunctionCount);

// Rows 1 to 4 hold offsets 4, 1, 2 and 3; from row 5 on, row and offset agree. The combined logic
// range in the header counts rows, and rows 10 to 13 must stay the combined logics.
const TLogicSourceText::TFunctionRow MixerFunctionRows[] = {
    {0, "PFL1 On"},
    {4, "PFL2 On"},
    {1, "Off Air"},
    {2, "Voice"},
    {3, "PGM 1"},
    {5, "Timer Running"},
    {6, "Timer Reset"},
    {7, "Solo In Place"},
    {8, "Access On"},
    {9, "User Logged In"},
    {10, "Combined Logic 1"},
    {11, "Combined Logic 2"},
    {12, "Combined Logic 3"},
    {13, "Combined Logic 4"},
    {14, "Load Ch Snapshot"},
    {15, "Save Ch Snapshot"},
    {16, "Load Mixer Snapshot"},
    {17, "Save Mixer Snapshot"},
};
static_assert(std::size(MixerFunctionRows) == TLogicSourceText::MixerFunctionCount);

// Searches by offset because a row cannot be computed from it: system function offset 20 is found
// in row 19, mixer function offset 4 in row 1.
int RowOf(const TLogicSourceText::TFunctionRow* rows, quint32 count, quint16 offset)
{
    for (quint32 row = 0; row < count; ++row)
        if (rows[row].Offset == offset)
            return int(row);
    return -1;
}

// The label as the user gave it, not the default one.
QString RawLabel(IKRObject* object)
{
    TBVarString2* label = object ? object->GetLabelValue() : nullptr;
    return label ? label->GetTextRef() : QString();
}

// An empty label adds nothing, so no text ends in a bare colon; "Studio" becomes ": Studio".
QString LabelSuffix(const QString& label)
{
    return label.isEmpty() ? QString() : QStringLiteral(": ") + label;
}

// The search includes the object it is given, so callers that want a true ancestor pass the
// parent. Null in gives null out.
template <class T> T* Up(IBlockObject* object)
{
    for (; object; object = object->GetParent())
        if (auto* found = dynamic_cast<T*>(object))
            return found;
    return nullptr;
}

// The element's place in the vector that holds it, from 0; -1 outside a vector.
int IndexInVector(IBlockObject* object)
{
    // A parent that is not a vector gives -1, which callers adding 1 for display show as 0.
    auto* vector = object ? dynamic_cast<IBOBaseVector*>(object->GetParent()) : nullptr;
    return vector ? vector->GetIndexOf(object) : -1;
}

// The mixer's combined logic of the index, from any of its child vectors that holds them.
ICombinedLogic* CombinedLogicOf(IVirtualMixer* mixer, quint32 index)
{
    IKRObject* object = mixer ? mixer->AsKRO() : nullptr;
    const TBlockObjectSet* children = object ? object->AsBO()->GetChildren() : nullptr;
    if (!children)
        return nullptr;
    // Only direct children are looked at. A vector that is too short, or holds something else at
    // the index, is passed over, and the first combined logic found at that place wins.
    for (IBlockObject* child : *children) {
        auto* vector = dynamic_cast<IBOBaseVector*>(child);
        if (!vector || index >= vector->Size())
            continue;
        if (auto* logic = dynamic_cast<ICombinedLogic*>(vector->GetByIndex(index)))
            return logic;
    }
    return nullptr;
}

// A GPI's name: form 0 the unit's label and the input's hardware label, form 1 the same with
// the unit's parents in front.
QString GPIName(IKRObject* source, int form)
{
    auto* port = dynamic_cast<TIOLogic*>(source);
    // A source that is not a TIOLogic falls back to its display name, and a null source to an
    // empty text.
    if (!port)
        return source ? source->GetDisplayName() : QString();
    if (form == 1)
        return port->GetFullHWLabel(true);
    // The climb starts at the port's parent, so the port cannot be taken for its own unit. A unit
    // without a label leaves out the dot as well.
    auto* unit = Up<IKRObject>(port->GetParent());
    const QString prefix = unit ? RawLabel(unit) : QString();
    const QString name = port->GetFullHWLabel(false);
    return prefix.isEmpty() ? name : prefix + QLatin1Char('.') + name;
}

QString KeyText(IKRObject* source)
{
    auto* key = dynamic_cast<IKey*>(source);
    // Anything but a key gives an empty text, which Describe then reports as unknown.
    if (!key)
        return QString();
    IKeyCarrier* carrier = key->GetKeyCarrier();
    const QString text = carrier ? carrier->GetKeyPath(key, 0) : QString();
    return text + LabelSuffix(RawLabel(source));
}

} // namespace

QString TLogicSourceText::KindShortName(quint32 kind)
{
    // The bound comes from the array itself, so no kind can index past the fallback entry.
    return QString::fromLatin1(
        KindShortNames[kind < std::size(KindShortNames) ? kind : std::size(KindShortNames) - 1]);
}

const TLogicSourceText::TFunctionRow* TLogicSourceText::SystemFunctions()
{
    return SystemFunctionRows;
}

const TLogicSourceText::TFunctionRow* TLogicSourceText::MixerFunctions()
{
    return MixerFunctionRows;
}

quint16 TLogicSourceText::ProviderOffset(ILogicProviderID* provider)
{
    // A missing provider and one with NoOffset both give 0. Since 0 is also the real offset of
    // "Pulse 1" and "PFL1 On", the result alone does not tell these cases apart.
    return provider && provider->GetOffset() != TLogicProviderID::NoOffset ? provider->GetOffset() : 0;
}

int TLogicSourceText::SystemFunctionRow(quint16 offset)
{
    return RowOf(SystemFunctionRows, SystemFunctionCount, offset);
}

int TLogicSourceText::MixerFunctionRow(quint16 offset)
{
    return RowOf(MixerFunctionRows, MixerFunctionCount, offset);
}

QString TLogicSourceText::Describe(const ILogicID& reference, bool withDevice, bool withMixer)
{
    // Tested before the device prefix is built, so an unassigned reference reads the same whatever
    // the two switches say.
    if (!reference.IsAssigned())
        return QStringLiteral("(not assigned)");
    IBaseDevice* device = reference.GetDevice();
    QString text = withDevice ? ReferenceLookup::DevicePrefix(device) : QString();
    // Remembers where the kind's own text begins; the check at the end compares against it.
    const qsizetype prefixLength = text.size();

    IKRObject* source = reference.GetSourceObject();
    const quint32 kind = reference.GetSourceKind();
    // Without a device the mixer stays null, and the early return is taken before the device's
    // mixers are counted. A device with one mixer shows its name only when withMixer asks for it.
    auto mixerPrefix = [&]() -> QString {
        IVirtualMixer* mixer = device ? reference.GetSourceMixer() : nullptr;
        IKRObject* object = mixer ? mixer->AsKRO() : nullptr;
        if (!object || (!withMixer && device->GetVirtualMixers().size() < 2))
            return QString();
        return object->AsEditObject()->GetName() + QLatin1Char('.');
    };
    const QString shortName = KindShortName(kind);

    switch (kind) {
    case 1:
        text += KeyText(source);
        break;
    case 2:
        if (source)
            text += GPIName(source, 0) + LabelSuffix(RawLabel(source));
        break;
    // These kinds take the long form with the unit's parents and, unlike kind 2, add no label of
    // the source.
    case 29:
    case 30:
        if (source)
            text += GPIName(source, 1);
        break;
    case 6:
    case 11:
    case 12:
    case 13:
    case 26:
    case 28:
        if (auto* naming = dynamic_cast<ILogicSourceNaming*>(source))
            text += naming->GetSourceDisplayName(reference.GetProvider());
        else if (source)
            text += source->GetDisplayName();
        break;
    case 25:
        text += QStringLiteral("Channel OFF");
        break;
    // This kind always yields a text: a source that is not found as a global logic is shown by the
    // address in the reference, such as "GL 12".
    case 24:
        if (source && dynamic_cast<IGlobalLogic*>(source))
            text +=
                QStringLiteral("%1 %2: %3").arg(shortName).arg(source->AsBO()->GetID()).arg(RawLabel(source));
        else
            text += QStringLiteral("%1 %2").arg(shortName).arg(reference.GetAddress());
        break;
    case 3:
    case 4:
    case 5:
    case 23:
        if (source)
            text += mixerPrefix() + QStringLiteral("%1 Ch %2").arg(shortName).arg(source->AsBO()->GetID()) +
                    LabelSuffix(RawLabel(source));
        break;
    case 22:
        if (auto* subscriber = dynamic_cast<ISubscriber*>(source)) {
            IGlobalResource* resource = subscriber->GetResource();
            const QString resourceLabel = resource ? RawLabel(resource->AsKRO()) : QString();
            // All three texts go into one arg call, which fills the markers in a single pass; a
            // label containing "%2" is therefore kept as it is.
            text += QStringLiteral("%1 %2.%3").arg(shortName, resourceLabel, RawLabel(source));
        }
        break;
    case 20:
    case 21:
        if (source) {
            text += QStringLiteral("%1 %2").arg(shortName).arg(source->AsBO()->GetID());
            // The label is read from the "Label" property here, not through GetLabelValue as in
            // the other kinds; if it cannot be read, the number stands alone.
            TQuorPropertyData label;
            TQuorPropertyManager* properties = source->AsPropertyManager();
            if (properties && properties->GetPropertyValue(QStringLiteral("Label"), label))
                text += LabelSuffix(label.AsText());
        }
        break;
    case 7:
    case 8:
    case 19:
        if (auto* layer = dynamic_cast<TLayer*>(source)) {
            // The source is the layer, so the fader is looked up from the layer's parent. Its
            // place in the vector counts from 0 and is shown from 1: index 2 reads "Fader 3",
            // followed by the layer's letter.
            auto* fader = Up<IFader>(layer->GetParent());
            auto* faderObject = fader ? dynamic_cast<IBlockObject*>(fader) : nullptr;
            text += mixerPrefix() + QStringLiteral("%1 Fader %2 %3")
                                        .arg(shortName)
                                        .arg(IndexInVector(faderObject) + 1)
                                        .arg(layer->GetLetter());
        }
        break;
    case 18:
        if (source) {
            // Starting at the parent finds the list that holds the source; without one, the text
            // begins with the dot.
            auto* list = Up<ISelSourceList>(source->AsBO()->GetParent());
            text += QStringLiteral("%1.%2").arg(list ? RawLabel(list->AsKRO()) : QString(), RawLabel(source));
        }
        break;
    case 14:
    case 15:
    case 16:
    case 17:
        if (source)
            text += mixerPrefix() + QStringLiteral("%1 %2").arg(RawLabel(source), shortName);
        break;
    case 10: {
        const int row = MixerFunctionRow(ProviderOffset(reference.GetProvider()));
        // Leaves before the mixer prefix is added. Otherwise the mixer's name would count as text
        // and the "(unknown)" ending would be lost.
        if (row < 0)
            break;
        text += mixerPrefix();
        if (quint32(row) >= FirstCombinedLogicRow && quint32(row) <= LastCombinedLogicRow) {
            // Row 12 asks for the combined logic with index 2; if that has no label or is not
            // found, the text is "CBL 3", from 12 - 9.
            ICombinedLogic* logic =
                CombinedLogicOf(reference.GetSourceMixer(), quint32(row) - FirstCombinedLogicRow);
            const QString label = logic ? RawLabel(logic->AsKRO()) : QString();
            text += label.isEmpty() ? QStringLiteral("CBL %1").arg(row - 9) : label;
        } else {
            // The table is indexed with the row that was found, not with the offset, because the
            // two differ in the first rows.
            text += QString::fromLatin1(MixerFunctionRows[row].Name);
        }
        break;
    }
    case 9: {
        // System functions belong to the device, so no mixer prefix is put in front.
        const int row = SystemFunctionRow(ProviderOffset(reference.GetProvider()));
        if (row >= 0)
            text += QString::fromLatin1(SystemFunctionRows[row].Name);
        break;
    }
    default:
        break;
    }
    // Compares lengths instead of testing for an empty text, because the device prefix may already
    // be there. Kinds without a branch, such as 27, end here as well.
    if (text.size() == prefixLength)
        text += QStringLiteral(" (unknown)");
    return text;
}

} // namespace Krd_ns
