/*
 * Decides which candidates a reference to an object or a number may take. The filters are shared
 * static objects whose Accept gets the context, the object the choice is made for, and the
 * candidate's ID provider, and compares device, mixer, type or number limits of the two. The
 * helpers at the top do the lookups and turn missing objects into null, zero or empty text, which
 * the filters rely on. The wizard part filters and the master default view filter keep named lists
 * after first use, so ClearObjectFilterCaches has to run when those lists change. The caches have
 * no lock, so filtering and clearing belong on one thread.
 */
#include "ObjectFilters.h"
#include "IBaseDevice.h"

#include "ITFTControl.h"
#include "ITFTView.h"

#include "ColorRef.h"
#include "ISumBus.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "ITalkbackSystem.h"
#include "IIOUnit.h"
#include "IWizardData.h"
#include "GlobalData.h"
#include "GlobalResource.h"
#include "IFaderCh.h"
#include "IFixedProc.h"
#include "IFilterLists.h"
#include "IHWInfoDB.h"
#include "ListObject.h"
#include "IKRProject.h"
#include "BUnitItemIdent.h"
#include "IKey.h"
#include "IOUnit.h"
#include "LevelDetect.h"

#include "BOBaseVector.h"
#include "CachedCast.h"
#include "IItemIDProvider.h"
#include "IItemIDRefBase.h"
#include "IQuorPropertyManager.h"
#include "IQuorXMLDefined.h"
#include "ObjectIDSchema.h"
#include "QuorPropertyData.h"
#include "RegisteredValue.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// Walks up a tree at most this far; trees are far shallower.
constexpr int MaxDepth = 256;

// The filters ask the same few classes again for every candidate they judge.
template <class I> I* As(IBlockObject* object)
{
    // Callers pass missing owners and parents straight in and read a null result as "not of this
    // class", so null in has to stay null out.
    return CachedCast<I>(object);
}

IBlockObject* OwnerOf(IItemIDProvider* candidate)
{
    return candidate ? candidate->GetOwner() : nullptr;
}

quint32 ValueOf(IItemIDProvider* candidate)
{
    // A null candidate looks the same as one with ID 0. Filters that accept 0 but need a real
    // candidate therefore test the pointer as well.
    return candidate ? candidate->GetID() : 0;
}

IBaseDevice* DeviceOf(IBlockObject* object)
{
    IKRObject* kro = As<IKRObject>(object);
    return kro ? kro->GetDevice() : nullptr;
}

bool HasProp(IBlockObject* object, const QString& name)
{
    IQuorPropertyManager* props = As<IQuorPropertyManager>(object);
    return props && props->FindProperty(name, true);
}

// The property as a number; false when the object has no such property.
bool IntProp(IBlockObject* object, const QString& name, qint64& value)
{
    // On failure the caller's variable is left untouched, so callers set their default first and
    // some ignore the result.
    IQuorPropertyManager* props = As<IQuorPropertyManager>(object);
    TQuorPropertyData data;
    if (!props || !props->FindProperty(name, true) || !props->GetPropertyValue(name, data))
        return false;
    // The value goes through int, so it stays within int range and a negative number stays
    // negative in the wider type.
    value = qint64(int(data));
    return true;
}

QString TextProp(IBlockObject* object, const QString& name)
{
    IQuorPropertyManager* props = As<IQuorPropertyManager>(object);
    // A missing property reads as empty text, in which a search for a non-empty view type finds
    // nothing.
    if (!props || !props->FindProperty(name, true))
        return QString();
    return props->GetPropertyText(name, nullptr, QString());
}

QString XMLClassName(IBlockObject* object)
{
    IQuorXMLDefined* xml = As<IQuorXMLDefined>(object);
    return xml ? xml->GetXMLClassName(false) : QString();
}

quint32 ConstOf(IBlockObject* object, const QString& name)
{
    // An object that is no IKRObject gets 0 as its limit, and a test of the form "ID below limit"
    // then refuses every ID.
    IKRObject* kro = As<IKRObject>(object);
    return kro ? kro->GetConst(name, nullptr, 0) : 0;
}

// The first virtual-mixer child and virtual mixer met walking up from the object.
struct TMixerPlace
{
    IVirtualMixerVirtualChild* child = nullptr;
    IVirtualMixer* mixer = nullptr;
};

TMixerPlace MixerPlaceOf(IBlockObject* object)
{
    TMixerPlace place;
    // The search begins at the object itself, and the two parts are found independently, perhaps
    // at different heights. Only the nearest of each kind counts, since a part once found is not
    // replaced further up.
    for (int depth = 0; object && depth < MaxDepth; ++depth, object = object->GetParent()) {
        if (!place.child)
            place.child = As<IVirtualMixerVirtualChild>(object);
        if (!place.mixer)
            place.mixer = As<IVirtualMixer>(object);
        if (place.child && place.mixer)
            break;
    }
    return place;
}

bool HasValue(const QList<qint32>& list, quint32 value)
{
    // The lists hold signed numbers, so the unsigned ID is cast the same way NamedList casts its
    // values: 4294967295 is looked up as -1.
    return list.contains(qint32(value));
}

QList<qint32> NamedList(const QString& name)
{
    if (name.isEmpty())
        return {};
    // Lists that have been set win outright; their answer is returned even when it is empty, and
    // the database is not asked as well.
    if (Hwinfo_ns::IFilterLists* lists = Hwinfo_ns::GetFilterLists())
        return lists->GetNamedList(name);
    // Without lists set in their place, the lists are the hardware database's own: a project
    // would otherwise refuse, for instance, every colour to every key.
    QList<qint32> values;
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    TObjectsList ids;
    // A failed lookup or a missing database leaves the list empty, which the membership test turns
    // into a refusal of every value.
    if (db && db->ListNamedIDs(name, &ids, nullptr)) {
        for (const TListObject& id : ids)
            values.append(qint32(id.GetValue()));
    }
    return values;
}

bool DeviceOwnerOfKind(IItemIDProvider* candidate, bool (*test)(IBaseDevice*))
{
    // The test is a plain function pointer, so a lambda passed here cannot capture anything. A
    // condition that depends on the context needs its own code, as in TDevicesGlobalLabelCapable.
    IBaseDevice* device = As<IBaseDevice>(OwnerOf(candidate));
    return device && test(device);
}

} // namespace

bool TKRObjectFilter::IsDefaultEntry(IItemIDProvider* candidate, const TObjectIDSchema* schema)
{
    return IsSchemaDefault(candidate, schema);
}

bool TKRObjectFilter::SameDevice(IBlockObject* context, IBlockObject* owner)
{
    IKRObject* a = As<IKRObject>(context);
    IKRObject* b = As<IKRObject>(owner);
    // Devices are compared by pointer, so both objects must reach the very same device object.
    return a && b && a->GetDevice() == b->GetDevice();
}

bool TKRObjectFilter::SameMixer(IBlockObject* context, IBlockObject* owner)
{
    // Mixer keys are compared as bare numbers, so the device has to match first: key 1 on one
    // device is not key 1 on another.
    if (!SameDevice(context, owner))
        return false;
    const TMixerPlace a = MixerPlaceOf(context);
    const TMixerPlace b = MixerPlaceOf(owner);
    // Each side may have a mixer child, a mixer or both above it, so every pairing is tried: child
    // with child by key, mixer with mixer by pointer, and the two mixed pairs by number against
    // key. A context below the mixer with number 2 thus matches a candidate whose child has key 2.
    if (a.child && b.child && a.child->GetMixerKey() == b.child->GetMixerKey())
        return true;
    if (a.mixer && a.mixer == b.mixer)
        return true;
    if (a.mixer && b.child && a.mixer->GetMixerNumber() == b.child->GetMixerKey())
        return true;
    return b.mixer && a.child && b.mixer->GetMixerNumber() == a.child->GetMixerKey();
}

// Defines the shared instance and the description of one filter class. The local static is built
// on the first call and lives until the program ends, so callers may keep the pointer but must not
// delete it. Filters whose constructor takes arguments define their instances by hand further
// down.
#define QUOR_FILTER_INSTANCE(Name, text)          \
    Name* Name::Instance()                        \
    {                                             \
        static Name filter;                       \
        return &filter;                           \
    }                                             \
    QString Name::GetDescription() const          \
    {                                             \
        return QStringLiteral(text);              \
    }

QUOR_FILTER_INSTANCE(TDeviceObjFilter, "Filtering objects of different devices.")
QUOR_FILTER_INSTANCE(TMixerObjFilter, "Filtering objects of different mixers.")
QUOR_FILTER_INSTANCE(TAMXGroupFilter, "Filtering Automix Groups")
QUOR_FILTER_INSTANCE(TDevicesTalkMatrixCapable,
                     "Filtering devices which are capable to act as Talkback Matrix Controller.")
QUOR_FILTER_INSTANCE(TDevicesGlobalResMasterCapable,
                     "Filtering devices which are capable to act as Global resource controller.")
QUOR_FILTER_INSTANCE(TDevicesGlobalLabelEmberSrc,
                     "Filtering devices which are capable to act as controller for Global labels with Ember-source.")
QUOR_FILTER_INSTANCE(TDevicesCloneDraftCapable, "Filtering devices which are capable to act as Clone Draft.")
QUOR_FILTER_INSTANCE(TDevicesGlobalLabelCapable, "Filtering devices which are capable to hold further global labels.")
QUOR_FILTER_INSTANCE(TFilterSubscriberOwner, "Filtering global resource subscribers.")
QUOR_FILTER_INSTANCE(TFaderChsOfDevice,
                     "Filtering fader channels for those of being member of the same device as the context object.")
QUOR_FILTER_INSTANCE(TFaderChsOfMixer,
                     "Filtering fader channels for those of being member of the same mixer as the context object.")
QUOR_FILTER_INSTANCE(TFaderChsCFCapable, "Filtering fader channels for those of being capable to act as cleanfeed.")
QUOR_FILTER_INSTANCE(TBusSignalTypesAllowed,
                     "Filtering bus signal types for those of being allowed for the device and the bus type.")
QUOR_FILTER_INSTANCE(TFilterBusType,
                     "Filtering buses where Object and reference are both of CF or both of (AUX or PGM or PFL)")
QUOR_FILTER_INSTANCE(TFilterBusNr, "Filtering for valid bus numbers.")
QUOR_FILTER_INSTANCE(TFilterBusFormat, "Filtering bus format types.")
QUOR_FILTER_INSTANCE(TFilterLVFormat, "Filtering level detect formats for those allowed by the level detect's mode.")
QUOR_FILTER_INSTANCE(TLevelDetectFilter, "Filtering level detects for those of NOT being of type loudness.")
QUOR_FILTER_INSTANCE(TLoudnessFilter, "Filtering level detects for those OF BEING of type loudness.")
QUOR_FILTER_INSTANCE(TFilterDSPMenu, "Filtering DSP menus for those of being not from aux.")
QUOR_FILTER_INSTANCE(TFilterAuxMenu, "Filtering DSP menus for those of being of AUX")
QUOR_FILTER_INSTANCE(TFilterFontTypes, "Filtering font types.")
QUOR_FILTER_INSTANCE(TFilterDSPDeviceNr, "Filtering DSP Device number.")
QUOR_FILTER_INSTANCE(TFilterDSPVarNr, "Filtering DSP VarFilter number.")
QUOR_FILTER_INSTANCE(TFilterDSPEQNr, "Filtering DSP EQ number.")
QUOR_FILTER_INSTANCE(TFilterCombinedLogicNr, "Filtering Combined Logic Number.")
QUOR_FILTER_INSTANCE(TFilterDSPDelay, "Filtering FixedProc of type Delay.")
QUOR_FILTER_INSTANCE(TFilterProjectTFTViews, "Includes all TFT Views of project + 'None'")
QUOR_FILTER_INSTANCE(TFilterFaderTFTViews, "Filtering tft views for fader views.")
QUOR_FILTER_INSTANCE(TFilterMasterTFTViews, "Filtering tft views for master views.")
QUOR_FILTER_INSTANCE(TFilterTFTPreviews, "Filtering tft previews for those applicable to the view type.")
QUOR_FILTER_INSTANCE(TFilterTFTViewGroups, "Filtering tft view groups for those allowed for keys or other objects.")
QUOR_FILTER_INSTANCE(TFilterTFTControlTypes, "Filtering tft control types for those of being allowed for the view context.")
QUOR_FILTER_INSTANCE(TFilterTFTViewStrips, "Filter number of Filterstrips by device core type.")
QUOR_FILTER_INSTANCE(TWizardProxyObjFilter, "Filter for Wizard Config Data.")
QUOR_FILTER_INSTANCE(TWizardFaderNumberFilter, "Filter wizard fader numbers.")
QUOR_FILTER_INSTANCE(TColorCodeFilter, "Filtering color codes by config element.")

#undef QUOR_FILTER_INSTANCE

bool TDeviceObjFilter::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema* schema)
{
    // The none entry is let through before the owner is looked at, since a candidate without an
    // owner would fail the device test. Many filters below begin the same way.
    return IsDefaultEntry(candidate, schema) || SameDevice(context, OwnerOf(candidate));
}

bool TMixerObjFilter::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema* schema)
{
    return IsDefaultEntry(candidate, schema) || SameMixer(context, OwnerOf(candidate));
}

bool TAMXGroupFilter::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema* schema)
{
    // An automix-group reference offers no none entry.
    return !IsDefaultEntry(candidate, schema) && SameMixer(context, OwnerOf(candidate));
}

namespace {

// The none entry, or a device that is not of kind 4: the controllers of talkback and global resources.
bool ControllerCapable(IItemIDProvider* candidate, const TObjectIDSchema* schema)
{
    return TKRObjectFilter::IsDefaultEntry(candidate, schema) ||
           DeviceOwnerOfKind(candidate, [](IBaseDevice* d) { return d->GetDeviceKind() != 4; });
}

} // namespace

bool TDevicesTalkMatrixCapable::Accept(IBlockObject*, IItemIDProvider* candidate, const TObjectIDSchema* schema)
{
    return ControllerCapable(candidate, schema);
}

bool TDevicesGlobalResMasterCapable::Accept(IBlockObject*, IItemIDProvider* candidate,
                                            const TObjectIDSchema* schema)
{
    return ControllerCapable(candidate, schema);
}

bool TDevicesGlobalLabelEmberSrc::Accept(IBlockObject*, IItemIDProvider* candidate, const TObjectIDSchema* schema)
{
    return IsDefaultEntry(candidate, schema) || DeviceOwnerOfKind(candidate, [](IBaseDevice* d) {
               // The kind is tested first, so units are counted only on devices that are not of
               // kind 4.
               return d->GetDeviceKind() != 4 && d->CountUnitsOfPartType(7999) > 0;
           });
}

bool TDevicesCloneDraftCapable::Accept(IBlockObject*, IItemIDProvider* candidate, const TObjectIDSchema* schema)
{
    return IsDefaultEntry(candidate, schema) ||
           DeviceOwnerOfKind(candidate, [](IBaseDevice* d) { return d->GetDeviceKind() == 7; });
}

bool TDevicesGlobalLabelCapable::Accept(IBlockObject* context, IItemIDProvider* candidate,
                                        const TObjectIDSchema* schema)
{
    if (IsDefaultEntry(candidate, schema))
        return true;
    IBaseDevice* device = As<IBaseDevice>(OwnerOf(candidate));
    if (!device)
        return false;
    quint32 held = device->CountGlobalLabelsOfDevice();
    // A label that names this device already is one of those it holds: it keeps its place, or a
    // device at its limit would lose every label each time the project is checked.
    qint64 master = 0;
    // The test for more than 0 keeps the unsigned count from wrapping around. With a limit of 10
    // and 10 labels held, a label already on this device is judged as 9 below 10 and stays, while
    // a new one gets 10 below 10 and is refused.
    if (held > 0 && IntProp(context, QStringLiteral("MasterDevice"), master) && quint64(master) == candidate->GetID())
        --held;
    return held < device->AsKRO()->GetConst(QStringLiteral("Resource.MAX_DEVICE_GLOBAL_LABELS"), nullptr, 0);
}

bool TFilterSubscriberOwner::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema* schema)
{
    if (IsDefaultEntry(candidate, schema))
        return true;
    // Zero means that no resource was found, and the last line then refuses every subscriber.
    qint64 number = 0;
    // A key names its resource in a property, while a resource as context is itself the one looked
    // for, so its own ID is taken.
    if (As<IKey>(context)) {
        qint64 id = 0;
        if (IntProp(context, QStringLiteral("GlobalResID"), id))
            number = id;
    } else if (IGlobalResource* resource = As<IGlobalResource>(context)) {
        number = resource->AsKRO()->AsBO()->GetID();
    }
    // A subscriber's provider is made within the scope of its resource's provider.
    IItemIDProvider* scope = candidate ? candidate->GetScope() : nullptr;
    return number != 0 && scope && qint64(scope->GetID()) == number;
}

bool TFaderChsOfDevice::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema* schema)
{
    return TDeviceObjFilter::Accept(context, candidate, schema);
}

bool TFaderChsOfMixer::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema* schema)
{
    if (IsDefaultEntry(candidate, schema))
        return true;
    IBlockObject* owner = OwnerOf(candidate);
    auto* channel = As<IVirtualMixerVirtualChild>(owner);
    // The owner must be both a fader channel and a mixer child, because the channel's mixer key is
    // read from the second interface.
    if (!As<IFaderCh>(owner) || !channel)
        return false;
    // Only the mixer child found at or above the context counts here. Unlike in SameMixer, a
    // context that has just a mixer above it is refused.
    const TMixerPlace place = MixerPlaceOf(context);
    return place.child && place.child->GetMixerKey() == channel->GetMixerKey();
}

bool TFaderChsCFCapable::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema* schema)
{
    if (IsDefaultEntry(candidate, schema))
        return true;
    IBlockObject* owner = OwnerOf(candidate);
    IFaderCh* channel = As<IFaderCh>(owner);
    if (!channel || !As<ISumBus>(context))
        return false;
    auto* busChild = As<IVirtualMixerVirtualChild>(context);
    auto* channelChild = As<IVirtualMixerVirtualChild>(owner);
    IBaseDevice* device = DeviceOf(context);
    // Without an audio object nothing can report the channel as a clean feed source, and the
    // channel then counts as unused.
    IAudio* audio = device ? device->GetAudio() : nullptr;
    // A channel is offered when it shares device and mixer key with the bus and does not yet serve
    // as a clean feed source.
    if (SameDevice(context, owner) && busChild && channelChild &&
        busChild->GetMixerKey() == channelChild->GetMixerKey() &&
        !(audio && audio->IsCleanFeedSource(channel)))
        return true;
    // The bus's own current source stays selectable.
    qint64 source = 0;
    // The channel chosen for this bus may be refused above for the very reason that it is in use.
    // Comparing it with the CFSource property lets an existing choice pass.
    return IntProp(context, QStringLiteral("CFSource"), source) && source == qint64(owner->GetID());
}

bool TBusSignalTypesAllowed::Accept(IBlockObject* context, IItemIDProvider*, const TObjectIDSchema*)
{
    return As<ISumBus>(context) && DeviceOf(context);
}

bool TFilterBusType::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema*)
{
    ISumBus* bus = As<ISumBus>(context);
    const quint32 value = ValueOf(candidate);
    // The two comparisons must agree: a bus of type 3 takes only the value 3, and a bus of another
    // type takes anything but 3. The value 99 is refused for both.
    return bus && value != 99 && (value == 3) == (bus->GetBusType() == 3);
}

bool TFilterBusNr::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema*)
{
    // The constant that limits the number depends on the context. Bus types 0 and 1 share one
    // limit, types 2 and 3 have their own, and an unknown type refuses every number.
    QString limitName;
    if (ISumBus* bus = As<ISumBus>(context)) {
        switch (bus->GetBusType()) {
        case 0:
        case 1: limitName = QStringLiteral("RESOURCE.MAX_BUSES"); break;
        case 2: limitName = QStringLiteral("RESOURCE.MAX_PFL_BUSES"); break;
        case 3: limitName = QStringLiteral("RESOURCE.MAX_CLEANFEEDS"); break;
        default: return false;
        }
    } else if (As<IKey>(context) || As<ITFTControl>(context) ||
               XMLClassName(context) == QLatin1String("CLASS_KR5_ENCFCTNSET")) {
        // These contexts have no bus type of their own to choose by, so they get the limit of bus
        // types 0 and 1.
        limitName = QStringLiteral("RESOURCE.MAX_BUSES");
    } else {
        return false;
    }
    // Numbers count from 0, so a limit of 16 admits 0 to 15. A limit of 0 admits none.
    return ValueOf(candidate) < ConstOf(context, limitName);
}

bool TFilterBusFormat::Accept(IBlockObject* context, IItemIDProvider*, const TObjectIDSchema*)
{
    return As<ISumBus>(context) && DeviceOf(context);
}

bool TFilterLVFormat::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema*)
{
    if (!As<ILevelDetect>(context))
        return false;
    // Values 0 and 1 suit every level detect. Higher ones need Mode 2, and a level detect without
    // a Mode property refuses them.
    if (ValueOf(candidate) <= 1)
        return true;
    qint64 mode = 0;
    return IntProp(context, QStringLiteral("Mode"), mode) && mode == 2;
}

bool TLevelDetectFilter::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema* schema)
{
    return TDeviceObjFilter::Accept(context, candidate, schema);
}

bool TLoudnessFilter::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema* schema)
{
    return TDeviceObjFilter::Accept(context, candidate, schema);
}

bool TFilterDSPMenu::Accept(IBlockObject*, IItemIDProvider* candidate, const TObjectIDSchema*)
{
    // This test and the one in TFilterAuxMenu are exact opposites, so each menu ID passes one of
    // the two and never both. A change to the number has to be made in both.
    return ValueOf(candidate) != 200;
}

bool TFilterAuxMenu::Accept(IBlockObject*, IItemIDProvider* candidate, const TObjectIDSchema*)
{
    return ValueOf(candidate) == 200;
}

bool TFilterFontTypes::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema* schema)
{
    if (IsDefaultEntry(candidate, schema))
        return true;
    IKey* key = As<IKey>(context);
    // A key of type 11 takes every font, so it is let through before the font's own properties are
    // read.
    if (key && key->GetKeyType() == 11)
        return true;
    IBlockObject* font = OwnerOf(candidate);
    if (!As<IQuorPropertyManager>(font))
        return false;
    qint64 intention = 0;
    if (!IntProp(font, QStringLiteral("Intention"), intention))
        return false;
    // A TFT control and a key of type 8 take fonts with Intention 0, and any other context takes
    // those with 1. A font with a third value passes for neither.
    const bool display = As<ITFTControl>(context) || (key && key->GetKeyType() == 8);
    return intention == (display ? 0 : 1);
}

bool TFilterDSPDeviceNr::Accept(IBlockObject*, IItemIDProvider* candidate, const TObjectIDSchema*)
{
    // The pointer test matters, as a null candidate would read as 0 and pass.
    return candidate && ValueOf(candidate) == 0;
}

bool TFilterDSPVarNr::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema*)
{
    if (!As<IQuorXMLDefined>(context) || !As<IKRObject>(context))
        return false;
    const quint32 value = ValueOf(candidate);
    // Values 0 and 1 suit every context that gets this far. The value 255 is kept for the one key
    // function class named here.
    return value <= 1 || (value == 255 && XMLClassName(context) == QLatin1String("KeyFunction.OOVarLPHP"));
}

bool TFilterDSPEQNr::Accept(IBlockObject*, IItemIDProvider* candidate, const TObjectIDSchema*)
{
    // Admits the numbers 0 to 3; the pointer test keeps a null candidate from counting as number
    // 0.
    return candidate && ValueOf(candidate) < 4;
}

bool TFilterCombinedLogicNr::Accept(IBlockObject* context, IItemIDProvider* candidate,
                                    const TObjectIDSchema* schema)
{
    // A context that is no key may always take the none entry. A key may do so only when the low
    // 16 bits of its FunctionID are 0x230A: 0x0001230A passes the mask, 0x0001230B does not.
    if (IsDefaultEntry(candidate, schema)) {
        qint64 function = 0;
        if (!As<IKey>(context))
            return true;
        return IntProp(context, QStringLiteral("FunctionID"), function) && (function & 0xFFFF) == 0x230A;
    }
    IBlockObject* owner = OwnerOf(candidate);
    if (!As<IKRObject>(owner))
        return false;
    // The limit comes from the candidate's owner and not from the context, so each candidate is
    // measured by the object it belongs to.
    return ValueOf(candidate) < ConstOf(owner, QStringLiteral("MAX_COMBINED_LOGICS"));
}

bool TFilterDSPDelay::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema* schema)
{
    if (IsDefaultEntry(candidate, schema))
        return true;
    IBlockObject* owner = OwnerOf(candidate);
    IFixedProc* proc = As<IFixedProc>(owner);
    // One function of type 22 or of type 23 is enough. The device test stands first, and the null
    // test on the processor guards both counts.
    return SameDevice(context, owner) && proc && (proc->CountFunctionsOfType(22) > 0 || proc->CountFunctionsOfType(23) > 0);
}

TFilterTFTElemType* TFilterTFTElemType::ButtonList()
{
    // Each element type has its own shared instance, since the type is fixed in the constructor
    // and Accept compares with it.
    static TFilterTFTElemType filter(24);
    return &filter;
}

TFilterTFTElemType* TFilterTFTElemType::UserButton()
{
    static TFilterTFTElemType filter(2);
    return &filter;
}

QString TFilterTFTElemType::GetDescription() const
{
    return QStringLiteral("Filtering TFT elements for those of having element type %1").arg(m_elementType);
}

bool TFilterTFTElemType::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema* schema)
{
    if (IsDefaultEntry(candidate, schema))
        return true;
    IBlockObject* owner = OwnerOf(candidate);
    ITFTControl* control = As<ITFTControl>(owner);
    if (!control || !SameDevice(context, owner))
        return false;
    // Both controls must lie in the same view. A control as context is asked for its view
    // directly; for another context the nearest view above it is taken, starting at its parent.
    IBlockObject* view = nullptr;
    if (ITFTControl* contextControl = As<ITFTControl>(context)) {
        view = TFTViewObjectOf(contextControl);
    } else {
        IBlockObject* up = context ? context->GetParent() : nullptr;
        for (int depth = 0; up && depth < MaxDepth && !view; ++depth, up = up->GetParent())
            if (As<ITFTView>(up))
                view = up;
    }
    // The null test is needed because two controls without a view would otherwise compare as
    // equal.
    return view && view == TFTViewObjectOf(control) && control->GetElemType() == m_elementType;
}

bool TFilterProjectTFTViews::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema* schema)
{
    if (IsDefaultEntry(candidate, schema))
        return true;
    IKRObject* object = As<IKRObject>(context);
    if (!object)
        return false;
    IKRProject* project = object->GetProject();
    IBOBaseVector* devices = project ? project->GetAllDevices() : nullptr;
    IBlockObject* first = devices ? devices->GetByIndex(0) : nullptr;
    IBaseDevice* device = object->GetDevice();
    // Apart from the none entry, the answer depends on the context alone: its device has to be the
    // first in the project's device list. An empty list gives no first device and refuses.
    return first && device && device->AsKRO()->AsBO() == first;
}

namespace {

// Whether the context's device has a view with the value whose "viewtype" is
// 0 (fader views) or not 0 (master views); a value without view passes.
bool ViewOfKind(IBlockObject* context, quint32 value, bool master)
{
    IBaseDevice* device = DeviceOf(context);
    IBlockObject* view = device ? device->GetTFTView(value) : nullptr;
    if (!view)
        return true;
    // The default of 0 stands when the view has no "viewtype" property, so such a view counts as a
    // fader view.
    qint64 type = 0;
    IntProp(view, QStringLiteral("viewtype"), type);
    return master ? type != 0 : type == 0;
}

} // namespace

bool TFilterFaderTFTViews::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema* schema)
{
    // ViewOfKind looks the number up on the context's device. The device test has to come first,
    // or a candidate of another device would be judged by whichever view has the same number here.
    return IsDefaultEntry(candidate, schema) ||
           (SameDevice(context, OwnerOf(candidate)) && ViewOfKind(context, ValueOf(candidate), false));
}

bool TFilterMasterTFTViews::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema* schema)
{
    return IsDefaultEntry(candidate, schema) ||
           (SameDevice(context, OwnerOf(candidate)) && ViewOfKind(context, ValueOf(candidate), true));
}

TFilterMasterDfltTFTViews* TFilterMasterDfltTFTViews::Instance()
{
    static TFilterMasterDfltTFTViews filter;
    return &filter;
}

QString TFilterMasterDfltTFTViews::GetDescription() const
{
    return QStringLiteral("Filtering tft views for master default views. Do extra view filtering for wizard devices");
}

void TFilterMasterDfltTFTViews::ClearCache()
{
    // The flag, and not an empty list, tells whether the list was read, so a list that is really
    // empty is not fetched again for each candidate. Both have to be reset together.
    m_mainViews.clear();
    m_loaded = false;
}

bool TFilterMasterDfltTFTViews::Accept(IBlockObject* context, IItemIDProvider* candidate,
                                       const TObjectIDSchema* schema)
{
    if (IsDefaultEntry(candidate, schema))
        return true;
    // This filter only narrows the one for master views: what that one refuses stays refused.
    if (!TFilterMasterTFTViews::Accept(context, candidate, schema))
        return false;
    IBaseDevice* device = DeviceOf(context);
    if (!device)
        return true;
    // A device without the property, or with the value 0, keeps the plain master view result. The
    // named list below applies only to the others.
    qint64 wizType = 0;
    IntProp(device->AsKRO()->AsBO(), QStringLiteral("WizType"), wizType);
    if (wizType == 0)
        return true;
    if (!m_loaded) {
        m_mainViews = NamedList(QStringLiteral("WIZARD_MAINVIEWS"));
        m_loaded = true;
    }
    return HasValue(m_mainViews, ValueOf(candidate));
}

namespace {

QString ViewTypeText(IBlockObject* context)
{
    // The text is empty when the context is no view, and both callers treat that as a refusal.
    ITFTView* view = As<ITFTView>(context);
    TQuorPropertyManager* properties = view ? view->AsKRO()->AsPropertyManager() : nullptr;
    return properties ? properties->GetPropertyText(QStringLiteral("viewtype"), nullptr, QString()) : QString();
}

} // namespace

bool TFilterTFTPreviews::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema*)
{
    const QString type = ViewTypeText(context);
    // The check for an empty type is needed because every string contains the empty one. The match
    // is a search for the type's text within the property's text.
    return !type.isEmpty() && TextProp(OwnerOf(candidate), QStringLiteral("ApplicapleTo")).contains(type);
}

bool TFilterTFTViewGroups::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema*)
{
    const quint32 value = ValueOf(candidate);
    const bool key = As<IKey>(context) != nullptr;
    // The value 255 is only for contexts other than keys and 254 only for keys. Other values pass
    // in both cases, and a null candidate, read as 0, is refused at the end.
    if (value == 255)
        return !key;
    if (value == 254)
        return key;
    return candidate != nullptr;
}

bool TFilterTFTControlTypes::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema*)
{
    IBlockObject* owner = OwnerOf(candidate);
    // The view type restricts the choice only when the context is a view and the candidate's owner
    // lists its view types. Otherwise any real candidate passes.
    if (!As<ITFTView>(context) || !HasProp(owner, QStringLiteral("ViewTypes")))
        return candidate != nullptr;
    const QString type = ViewTypeText(context);
    return !type.isEmpty() && TextProp(owner, QStringLiteral("ViewTypes")).contains(type);
}

bool TFilterTFTViewStrips::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema*)
{
    if (!candidate)
        return false;
    // Four strips are accepted before the context is looked at, so this choice stays open even
    // where the tests below fail.
    if (ValueOf(candidate) == 4)
        return true;
    if (!As<IIOUnit>(context))
        return false;
    IBaseDevice* device = DeviceOf(context);
    // Other strip counts depend on a constant of the device's unit 1. A missing device, a missing
    // unit or any value but 1 refuses them.
    IIOUnit* core = device ? device->GetUnit(1) : nullptr;
    IKRObject* coreObject = core ? dynamic_cast<IKRObject*>(core) : nullptr;
    return coreObject &&
           coreObject->GetConst(QStringLiteral("RESOURCE.ENABLE_VARIABLE_TFT_FADER_STRIPS"), nullptr, 0) == 1;
}

bool TColorCodeFilter::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema*)
{
    if (!candidate)
        return false;
    // A colour reference is only the holder of the value, so the object that owns it is judged
    // instead. A colour reference without a parent is refused by the next test.
    if (As<IColorRef>(context))
        context = context->GetParent();
    if (!As<IKRObject>(context))
        return false;
    // These contexts take every colour, and so does a key of type 8 below. Only the remaining ones
    // are checked against a named list.
    if (As<ITFTControl>(context) || As<IFaderCh>(context) || As<IWizardData>(context))
        return true;
    QString list;
    if (IKey* key = As<IKey>(context)) {
        if (key->GetKeyType() == 8)
            return true;
        const QString type = key->GetKeyTypeName();
        // The list name is built from the key's type name: a type called "ABC" is checked against
        // "ABC.SupportedColors". A key without a type name uses the general key list.
        list = type.isEmpty() ? QStringLiteral("KEY_COLORS") : type + QStringLiteral(".SupportedColors");
    } else {
        list = As<ITalkbackSystem>(context) ? QStringLiteral("KEY_TB_COLORS") : QStringLiteral("COLOR_CODES");
    }
    // The list is fetched anew for each candidate and not cached here, so this filter needs no
    // entry in ClearObjectFilterCaches. An unknown list name refuses every colour.
    return HasValue(NamedList(list), ValueOf(candidate));
}

uint32_t TColorCodeFilter::GetDefaultValue(IItemIDRefBase* reference)
{
    // The base class's default is fetched first, as it is the answer for each case that does not
    // lead to a TFT control.
    const uint32_t base = TObjectIDFilter::GetDefaultValue(reference);
    IRegisteredValue* value = reference ? reference->AsRegisteredValue() : nullptr;
    // The colour value sits in a holder object, and the control is the holder's parent, so two
    // steps up are needed from the registered value.
    IBlockObject* holder = value ? value->GetParent() : nullptr;
    IBlockObject* parent = holder ? holder->GetParent() : nullptr;
    Hwinfo_ns::IFilterLists* lists = Hwinfo_ns::GetFilterLists();
    // Only lists that have been set can give the key colour. There is no fallback to the hardware
    // database here, unlike in NamedList.
    if (!As<ITFTControl>(parent) || !lists)
        return base;
    return lists->GetYellowKeyColor(parent);
}

bool TWizardProxyObjFilter::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema*)
{
    return candidate && As<IWizardData>(context);
}

bool TWizardFaderNumberFilter::Accept(IBlockObject*, IItemIDProvider* candidate, const TObjectIDSchema*)
{
    return candidate && ValueOf(candidate) != 0;
}

// The text holds one list name per wizard mode, parted by semicolons, with mode n at position n -
// 1. Empty fields are kept by the split, so they hold the place of modes without a list:
// ";;A;;;;B" gives seven entries with names for modes 3 and 7. Members are initialised in the
// order of their declaration, so m_lists must be declared before the two vectors that take its
// size.
TWizardModePartsFilter::TWizardModePartsFilter(const QString& lists)
    : m_lists(lists.split(QLatin1Char(';'))), m_cache(size_t(m_lists.size())), m_loaded(size_t(m_lists.size()))
{
}

TWizardModePartsFilter* TWizardModePartsFilter::FaderParts()
{
    static TWizardModePartsFilter filter(QStringLiteral(";;;;;"));
    return &filter;
}

TWizardModePartsFilter* TWizardModePartsFilter::ConsoleParts()
{
    static TWizardModePartsFilter filter(QStringLiteral(";;WizMode3_ModPlemora;;;;WizMode7_ModPlemora"));
    return &filter;
}

TWizardModePartsFilter* TWizardModePartsFilter::DSPControllerParts()
{
    static TWizardModePartsFilter filter(QStringLiteral(";;WizMode3_DSPCtrlList;;;;WizMode7_DSPCtrlList"));
    return &filter;
}

QString TWizardModePartsFilter::GetDescription() const
{
    return QStringLiteral("Filter wizard parts by xml defined partlist, related to a wizard mode.");
}

void TWizardModePartsFilter::ClearCache()
{
    // The vectors keep their size, as PartList indexes them by mode without a check of its own.
    // PartList hands out references to these lists, so a caller must not hold one across this
    // call.
    for (size_t i = 0; i < m_cache.size(); ++i) {
        m_cache[i].clear();
        m_loaded[i] = false;
    }
}

const QList<qint32>& TWizardModePartsFilter::PartList(quint32 mode)
{
    static const QList<qint32> empty; // the shared empty list "OL_PROVFLTR_EMPTY"
    // The mode must lie between 1 and the number of lists, which AcceptPart checks before it
    // calls. Mode 0 would wrap around to a huge index.
    const size_t index = size_t(mode - 1);
    // A mode without a list name gets the shared empty list and needs no lookup, so it accepts no
    // part.
    if (m_lists[qsizetype(index)].isEmpty())
        return empty;
    // Each list is fetched on the first question for its mode and kept until ClearCache.
    if (!m_loaded[index]) {
        m_cache[index] = NamedList(m_lists[qsizetype(index)]);
        m_loaded[index] = true;
    }
    return m_cache[index];
}

bool TWizardModePartsFilter::AcceptPart(IBlockObject* context, IItemIDProvider* candidate)
{
    IWizardData* wizard = As<IWizardData>(context);
    if (!wizard || !candidate)
        return false;
    // A context without the property stays at mode 0 and is refused by the range test, which also
    // protects the index in PartList.
    qint64 mode = 0;
    IntProp(context, QStringLiteral("WizMode"), mode);
    if (mode <= 0 || mode > m_lists.size())
        return false;
    const quint32 value = ValueOf(candidate);
    if (!HasValue(PartList(quint32(mode)), value))
        return false;
    Hwinfo_ns::IFilterLists* lists = Hwinfo_ns::GetFilterLists();
    quint32 partType = 0;
    quint32 status = 0;
    // Being on the mode's list is enough when no lists are set or the part is not known to them.
    // The status and type tests below need the data that GetPart fills in.
    if (!lists || !lists->GetPart(value, partType, status))
        return true;
    // The status is used as a bit position in the item filter: with status 3 and filter 0x08, the
    // shift leaves 1 and the part passes. The test for less than 32 keeps the shift within a
    // 32-bit width, and the value 0x7FFFFFFF passes without looking at the filter.
    if (status == 0x7FFFFFFF || (status < 32 && (lists->GetItemFilter() >> status) & 1u))
        return true;
    // A part not let through by its status still passes if the wizard itself counts its type among
    // its own.
    return wizard->IsWizardPartType(partType);
}

bool TWizardModePartsFilter::Accept(IBlockObject* context, IItemIDProvider* candidate, const TObjectIDSchema*)
{
    return AcceptPart(context, candidate);
}

TWizardMultiIOModFilter::TWizardMultiIOModFilter(const QString& lists, quint32 module)
    : TWizardModePartsFilter(lists), m_module(module)
{
}

TWizardMultiIOModFilter* TWizardMultiIOModFilter::Module(quint32 module)
{
    // Modules 1 and 4 name lists for modes 3 and 7, modules 2 and 3 only for mode 7, so in mode 3
    // the latter two accept no part. All four are built on the first call, whichever number is
    // asked for.
    static TWizardMultiIOModFilter m1(QStringLiteral(";;WizMode7_ModulesIO;;;;WizMode7_ModulesIO"), 1);
    static TWizardMultiIOModFilter m2(QStringLiteral(";;;;;;WizMode7_ModulesIO"), 2);
    static TWizardMultiIOModFilter m3(QStringLiteral(";;;;;;WizMode7_ModulesIO"), 3);
    static TWizardMultiIOModFilter m4(QStringLiteral(";;WizMode7_ModPlemora;;;;WizMode7_ModPlemora"), 4);
    switch (module) {
    case 1: return &m1;
    case 2: return &m2;
    case 3: return &m3;
    case 4: return &m4;
    // Numbers outside 1 to 4 give null, so a caller with a number from elsewhere has to check the
    // result.
    default: return nullptr;
    }
}

QString TWizardMultiIOModFilter::GetDescription() const
{
    return QStringLiteral("Filter wizard parts for a MultiIO-module, related to MultiIO-module number of; from xml "
                          "defined partlist, related to a wizard mode.");
}

bool TWizardMultiIOModFilter::Accept(IBlockObject* context, IItemIDProvider* candidate,
                                     const TObjectIDSchema* schema)
{
    // The part list is asked first, and the module rule below can only turn an acceptance into a
    // refusal.
    const bool result = TWizardModePartsFilter::Accept(context, candidate, schema);
    IWizardData* wizard = As<IWizardData>(context);
    if (!result || !wizard)
        return result;
    // The last module has no place after it to look at, so the list result stands. With a maximum
    // of 4, module 4 returns here, while module 3 goes on to check box 4.
    if (wizard->GetMaxMultiIOBoxes(0) <= m_module)
        return result;
    // A module can be removed only from the last filled place.
    if (ValueOf(candidate) == 0 && wizard->GetMultiIOBox(m_module) && wizard->GetMultiIOBox(m_module + 1))
        return false;
    return result;
}

void ClearObjectFilterCaches()
{
    // Every filter that keeps a list has to be named here, or it goes on judging by old values.
    // Clearing builds instances not used before, which reads no list, as the lists are fetched
    // only on the next question.
    TWizardModePartsFilter::FaderParts()->ClearCache();
    TWizardModePartsFilter::ConsoleParts()->ClearCache();
    TWizardModePartsFilter::DSPControllerParts()->ClearCache();
    TFilterMasterDfltTFTViews::Instance()->ClearCache();
    // The upper bound has to match the numbers Module knows, since its result is used without a
    // null test.
    for (quint32 module = 1; module <= 4; ++module)
        TWizardMultiIOModFilter::Module(module)->ClearCache();
}

} // namespace Krd_ns
