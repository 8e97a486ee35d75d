/*
 * Fills the logic-source tree in three steps. The begin step copies the frame's settings and
 * collects the project's sources as plain entries in m_build; the run loop marks the entries whose
 * pattern suits the edited reference; the end step moves them to m_shown, links the tree model's
 * records to them and hides the rows that do not apply. Without a rebuild request the first two
 * steps leave the entries alone and the end step only works out the visibility of m_shown again.
 * The node events read m_shown through plain pointers, so that vector may change only together
 * with the model's records.
 */
#include "TQuorLogicTreeBuilder.h"

#include "TQuorLogicFrame.h"

#include "EditControllerTrace.h"
#include "TVSTTreeModel.h"
#include "TVTFilterableStringTree.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "IQuorApp.h"
#include "QuorAppExports.h"

#include "GlobalData.h"
#include "GlobalResource.h"
#include "IBaseDevice.h"
#include "ICleanFeedBus.h"
#include "IFaderCh.h"
#include "IHWInfoDB.h"
#include "IHWPartInfo.h"
#include "IOLogic.h"
#include "UnitItemIdent.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IKey.h"
#include "IKeyCarrier.h"
#include "ILayer.h"
#include "ILogic.h"
#include "ILogicIDProviding.h"
#include "ILogicProviderID.h"
#include "ITFTView.h"
#include "ITalkbackMember.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "KRRedirector.h"
#include "KRObject.h"
#include "KeyCarrierCollector.h"
#include "LogicID.h"
#include "TalkbackMatrix.h"
#include "TalkbackSystem.h"

#include "BVarString2.h"
#include "MsgTarget.h"
#include "TQuorFI.h"

#include <QCheckBox>

using namespace Krd_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IBOBaseVector;

// The position decides where a folder appears: CollectGlobals takes entries 0 to 2, while
// CollectDevice and CollectMixer each take an unbroken run given by a first index and a count.
// Moving or inserting a row therefore means checking those constants. The kind, not the name,
// selects the sources in CollectCategory, which is why a name may occur more than once.
const TQuorLogicTreeBuilder::TCategory TQuorLogicTreeBuilder::kCategories[kCategoryCount] = {
    {u"(none)", 0},
    {u"Global Logics", 153},
    {u"Global Resources", 151},
    {u"Channel OFF", 25},
    {u"GPIs", 131},
    {u"GPIs", 133},
    {u"Logic Functions", 137},
    {u"System Functions", 140},
    {u"Mixer Functions", 141},
    {u"Logic Delays", 143},
    {u"Level Detects", 144},
    {u"Correlation Detects", 142},
    {u"Clock Logics", 168},
    {u"Generic for TFT", 155},
    {u"Clean Feeds", 145},
    {u"Fader Starts (Fader)", 148},
    {u"Fader Starts (Channel)", 134},
    {u"PFL (Fader)", 138},
    {u"PFL (Channel)", 136},
    {u"Fader Function (Fader)", 139},
    {u"Fader Function 1 (Channel)", 135},
    {u"Fader Function 2 (Channel)", 152},
    {u"Talkback Sources", 149},
    {u"Talkback Destinations", 150},
    {u"Selector Logics", 154},
    {u"Status Logics", 132},
    {u"Logic Ports", 169},
    {u"Mixer Functions", 158},
    {u"Clean Feeds", 159},
    {u"Fader Starts (Fader)", 163},
    {u"Fader Starts (Channel)", 162},
    {u"PFL (Fader)", 161},
    {u"PFL (Channel)", 160},
    {u"Fader Function (Fader)", 165},
    {u"Fader Function 1 (Channel)", 164},
    {u"Fader Function 2 (Channel)", 166},
};

namespace {

constexpr quint8 kFamilyNetwork = 7;
// The system-function provider's outputs in the order of the "System Functions" folder, those of
// "Generic for TFT", and the output of the channel-off source.
constexpr quint32 kSystemFunctionOutputs[] = {0, 1, 2, 3, 17, 18, 19, 20, 21, 22, 23, 24, 4, 5, 25, 26, 27};
// The generic outputs are 10 to 16. The list above contains none of them, so no output appears in
// both folders.
constexpr quint32 kFirstGenericOutput = 10;
constexpr quint32 kGenericOutputCount = 7;
constexpr quint32 kChannelOffOutput = 28;
constexpr quint32 kMixerFunctionCount = 18;
constexpr quint32 kCleanFeedOutputs = 4;

// An object that is null or has no block object gives 0, so callers can pass on what they have
// without checking it first.
quint32 NumberOf(IKRObject* object)
{
    IBlockObject* bo = object ? object->AsBO() : nullptr;
    return bo ? bo->GetID() : 0;
}

// The label the user gave the object; empty when it shows only its default label.
QString LabelOf(IKRObject* object)
{
    // A TKRObject reports its default text as a label too, so that text is compared away here.
    // Other objects return the text of their label value as it is, and a null object ends up with
    // an empty label.
    if (auto* kro = dynamic_cast<TKRObject*>(object)) {
        const QString label = kro->GetLabel();
        return label == kro->GetDefaultLabel() ? QString() : label;
    }
    Bo_ns::TBVarString2* label = object ? object->GetLabelValue() : nullptr;
    return label ? label->GetText() : QString();
}

// The name of a device or mixer as the user knows it.
QString NameOf(IKRObject* object)
{
    Bo_ns::IQuorEditObject* edit = object ? object->AsEditObject() : nullptr;
    return edit ? edit->GetName() : QString();
}

// The elements of a block-object vector (any of its faces) that are of the kind.
template <class T, class V> std::vector<T*> ElementsOf(V* vector)
{
    // A null vector, or one without the IBOBaseVector face, gives an empty result, so callers need
    // no check. Elements of another type are dropped, which means that a position in the result
    // need not be the position in the vector.
    std::vector<T*> out;
    auto* list = vector ? dynamic_cast<IBOBaseVector*>(vector) : nullptr;
    if (!list)
        return out;
    for (quint32 i = 0; i < list->Size(); ++i)
        if (T* element = dynamic_cast<T*>(list->GetByIndex(i)))
            out.push_back(element);
    return out;
}

template <class T> std::vector<T*> ItemsOf(IKRRedirector* view)
{
    std::vector<T*> out;
    if (!view)
        return out;
    for (quint32 i = 0; i < view->GetCount(); ++i)
        if (T* element = dynamic_cast<T*>(view->GetItem(i)))
            out.push_back(element);
    return out;
}

// A source entry of output n of the object's logic providers: text and kind from the reference
// (the kind given, or the reference's own for 0xFF), has-label as told.
TLSNodeData Leaf(ILogicIDProviding* provider, quint32 output, quint8 kind, bool hasLabel)
{
    // Without a provider for the output the entry is still created, with no text and the pattern
    // of an unassigned reference. Callers can so keep one entry per object and supply a text of
    // their own, as the fader list does for a fader without a layer.
    TLSNodeData leaf;
    ILogicProviderID* source = provider ? provider->GetLogicProvider(output, false) : nullptr;
    if (source) {
        // The reference is a local object, so its value, text, kind, address and pattern are
        // copied into the entry. The run loop can then judge the entry by its pattern without
        // going back to the provider.
        TLogicID id = source->GetLogicID();
        leaf.Value = id.GetValue();
        leaf.Text = id.GetDescription(false, false);
        leaf.Kind = kind == 0xFF ? quint8(id.GetSourceKind()) : kind;
        leaf.Number = id.GetAddress();
        MakeSourcePattern(leaf.Pattern, id);
    } else {
        leaf.Kind = kind == 0xFF ? quint8(TLogicID::KindNotFound) : kind;
        TLogicID none(0u, TLogicID::FlagTemporary);
        MakeSourcePattern(leaf.Pattern, none);
    }
    leaf.HasLabel = hasLabel;
    return leaf;
}

TLSNodeData Folder(const QString& text, quint8 kind, quint32 deviceNumber, quint32 mixerID)
{
    // A folder counts as labelled, so hiding unlabelled sources does not remove it by itself; it
    // goes when none of its children stays visible.
    TLSNodeData folder;
    folder.Text = text;
    folder.Kind = kind;
    folder.HasLabel = true;
    folder.DeviceNumber = deviceNumber;
    folder.MixerID = mixerID;
    return folder;
}

IKeyCarrier* CarrierOf(IBlockObject* object)
{
    return dynamic_cast<IKeyCarrier*>(object);
}

// The device's key carriers for a mixer (none: any mixer): its IO units with keys, its TFT views,
// then the collector of its virtual keys.
struct TCarrier
{
    IKeyCarrier* Carrier = nullptr;
    quint8 Kind = 0;
    QString Text;
    quint32 Number = 0;
};

std::vector<TCarrier> CarriersOf(IBaseDevice* device, IVirtualMixer* mixer)
{
    // With a mixer given, only IO units whose mixer key equals that mixer's number are returned,
    // and TFT views are left out. Without one, every IO unit that has keys qualifies. The kind
    // differs between the two cases, so an entry still tells whether it stands under the device or
    // under a mixer.
    std::vector<TCarrier> out;
    if (!device)
        return out;
    const quint32 mixerID = mixer ? NumberOf(mixer->AsKRO()) : 0;
    for (IIOUnit* unit : device->GetIOUnits()) {
        auto* carrier = dynamic_cast<IKeyCarrier*>(unit);
        if (!carrier || carrier->GetKeyCount() <= 0)
            continue;
        if (mixer) {
            auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(unit);
            if (!child || child->GetMixerKey() != mixerID)
                continue;
        }
        IKRObject* kro = carrier->AsKRO();
        Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
        Hwinfo_ns::IHWPartInfo* part = db ? db->GetPartInfo(unit->GetPartType()) : nullptr;
        out.push_back({carrier, quint8(mixer ? TLSNodeData::kMixerIOUnit : TLSNodeData::kIOUnit),
                       NameOf(kro) + QLatin1Char(' ') + (part ? part->GetName() : QString()), NumberOf(kro)});
    }
    if (!mixer) {
        for (quint32 i = 0; i < device->GetTFTViewCount(); ++i) {
            auto* view = dynamic_cast<ITFTView*>(device->GetTFTView(i));
            if (!view)
                continue;
            out.push_back({view->AsKeyCarrier(), TLSNodeData::kTFTView, NameOf(view->AsKRO()),
                           NumberOf(view->AsKRO())});
        }
        if (IKeyCarrierCollector* keys = device->GetVirtualKeyCollector())
            out.push_back({keys->AsKeyCarrier(), TLSNodeData::kVirtualKeys, QStringLiteral("Virtual Keys"),
                           NumberOf(keys->AsKeyCarrier()->AsKRO())});
    } else if (IKeyCarrier* keys = CarrierOf(mixer->GetKeyCarriers())) {
        out.push_back({keys, TLSNodeData::kMixerVirtualKeys, QStringLiteral("Virtual Keys"), NumberOf(keys->AsKRO())});
    }
    return out;
}

} // namespace

TQuorLogicTreeBuilder::TQuorLogicTreeBuilder(TQuorLogicFrame* frame)
    : TQuorAsyncTaskBase(1, nullptr, kTaskName), m_frame(frame)
{
    // This copy only gives the task valid settings from the start. The begin step copies them
    // again, so changes made in the frame between two runs are picked up there.
    if (frame)
        m_settings = frame->Settings();
}

TQuorLogicTreeBuilder::~TQuorLogicTreeBuilder()
{
    // A run still on the executor must return before the entries it filters go.
    Detach();
}

const TLSNodeData* TQuorLogicTreeBuilder::EntryOf(TVSTNode* node)
{
    // The cast relies on InitNode being the place where the node's data is created, as a
    // TLSNodeRecord. Null comes back for a missing node, a node without data and a record without
    // an entry, and the node events treat these alike.
    auto* record = node ? static_cast<TLSNodeRecord*>(node->Data.get()) : nullptr;
    return record ? record->Entry : nullptr;
}

void TQuorLogicTreeBuilder::MakeEditContext(TLogicAcceptContext& context, ILogicID* edit, bool allDevices)
{
    TLogicID* destination = edit ? edit->AsLogicID() : nullptr;
    // No edited reference, or one that belongs to nothing, is no destination of any device: it
    // takes every source (the data core's context would refuse all but exchanged ones).
    if (!destination || !destination->GetParent()) {
        context = TLogicAcceptContext{};
        context.Flags = TLogicAcceptContext::GenericAccept;
        return;
    }
    MakeAcceptContext(context, *destination, allDevices);
}

// ---- the begin step ----------------------------------------------------------------------------

void TQuorLogicTreeBuilder::DoBeginTask()
{
    Quorinfo_ns::TFunctionProf prof(u"TQuorLogicTreeBuilder::DoBeginTask", EditControllerTrace::Engine());
    if (!m_frame)
        return;
    // Must come before the settings are copied: otherwise m_settings would keep the pointer to the
    // edited reference that the frame is replacing here.
    m_frame->DropOrphanedEditID();
    m_settings = m_frame->Settings();
    // Nothing is collected when only the edited reference or the value to select has changed. The
    // updates of the tree are not suspended in that case either, which is why the cancel step
    // tests the same flag.
    if (!m_settings.Rebuild)
        return;
    m_acceptCache.clear();
    m_frame->DoEndDrag(nullptr);
    // Painting stays off from here until ResumeTreeUpdates, which both the end step and the cancel
    // step call after a rebuild. A new way out of the task has to call it as well, or the tree
    // stays frozen.
    if (m_frame->VST)
        m_frame->VST->setUpdatesEnabled(false);
    MakeEditContext(m_editContext, m_settings.EditID, false);
    // The key of the edited side is worked out once per build and appended to each source's key in
    // IsAccepted, so a cached answer belongs to this pair of source and destination.
    m_editKey = AcceptContextKey(m_editContext);
    // No percentage equals -1, so the first one, 0, is posted as well.
    m_settings.LastProgress = -1;
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    m_appWindow = app ? app->GetHandle() : nullptr;
    m_frame->SetParentCaption(QStringLiteral("Updating ..."));
    ExtractLogicSources();
    prof.Step(u"ExtractLogicSources()");
}

void TQuorLogicTreeBuilder::ExtractLogicSources()
{
    m_build.clear();
    IKRProject* project = m_settings.Project;
    if (!project)
        return;
    // Collecting reads the project's objects, so it is done here in the begin step and not in the
    // run loop. A single-device build puts the device's folders at the root, next to the global
    // ones; a build for all devices puts them one level down, under a folder for each device.
    const bool allDevices = m_settings.ModeFlags & TLogicTreeSettings::kModeAllDevices;
    IBaseDevice* device = allDevices ? nullptr : project->GetDevice(m_settings.DeviceNumber);
    if (!allDevices && (!device || device->GetDeviceKind() != kFamilyNetwork))
        return; // no device, or one of another family: the tree stays empty
    CollectGlobals(m_build);
    if (allDevices) {
        IBOBaseVector* all = project->GetAllDevices();
        IBOBaseVector* base = project->GetBaseDevices();
        // Only the leading entries of the full list are taken. With 12 devices in all and 3 base
        // devices the loop covers indices 0 to 8. The sizes are converted to int before the
        // subtraction, so a larger base list gives a negative count and no pass instead of a huge
        // unsigned number.
        const int count = int(all ? all->Size() : 0) - int(base ? base->Size() : 0);
        for (int i = 0; i < count; ++i) {
            auto* other = dynamic_cast<IBaseDevice*>(all->GetByIndex(quint32(i)));
            TLSNodeData node = Folder(other ? NameOf(other->AsKRO()) : QString(), TLSNodeData::kDevice,
                                      other ? NumberOf(other->AsKRO()) : 0, 0);
            node.Number = quint16(node.DeviceNumber);
            // A device of another family, or an element that is no device, keeps its place as a
            // folder without children, and the filter then hides it.
            if (other && other->GetDeviceKind() == kFamilyNetwork)
                CollectDevice(node.Children, other);
            m_build.push_back(std::move(node));
        }
    } else {
        CollectDevice(m_build, device);
    }
}

void TQuorLogicTreeBuilder::CollectGlobals(std::vector<TLSNodeData>& out)
{
    IKRProject* project = m_settings.Project;
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    // Kind 0 is below the folder range, so the filter judges this entry by its own pattern, that
    // of an unassigned reference, and not by children it does not have.
    TLSNodeData none = Folder(QString::fromUtf16(kCategories[0].Name), kCategories[0].Kind, 0, 0);
    TLogicID unassigned(0u, TLogicID::FlagTemporary);
    MakeSourcePattern(none.Pattern, unassigned);
    out.push_back(std::move(none));

    TLSNodeData logics = Folder(QString::fromUtf16(kCategories[1].Name), kCategories[1].Kind, 0, 0);
    if (global)
        for (IKRObject* logic : ElementsOf<IKRObject>(global->GetGlobalLogics()))
            logics.Children.push_back(Leaf(dynamic_cast<ILogicIDProviding*>(logic), 0, 24, !LabelOf(logic).isEmpty()));
    out.push_back(std::move(logics));

    TLSNodeData resources = Folder(QString::fromUtf16(kCategories[2].Name), kCategories[2].Kind, 0, 0);
    if (global)
        for (IGlobalResource* resource : ElementsOf<IGlobalResource>(global->GetGlobalResources())) {
            IKRObject* kro = resource->AsKRO();
            TLSNodeData node = Folder(QStringLiteral("GR %1").arg(NameOf(kro)), TLSNodeData::kGlobalResource,
                                      0, 0);
            // The cast keeps only the low 16 bits, so 70000 would become 4464. Reference is given
            // the number without that cast.
            node.Number = quint16(NumberOf(kro));
            node.Reference = NumberOf(kro);
            for (IKRObject* subscriber : ElementsOf<IKRObject>(resource->GetSubscribers()))
                node.Children.push_back(
                    Leaf(dynamic_cast<ILogicIDProviding*>(subscriber), 0, 0xFF, !LabelOf(subscriber).isEmpty()));
            resources.Children.push_back(std::move(node));
        }
    out.push_back(std::move(resources));
}

void TQuorLogicTreeBuilder::CollectDevice(std::vector<TLSNodeData>& out, IBaseDevice* device)
{
    // The device must not be null; both calls in ExtractLogicSources make sure of that. The order
    // of the entries is the order of the rows: key carriers, then the device's category folders,
    // then one folder per mixer.
    const quint32 deviceNumber = NumberOf(device->AsKRO());
    const std::vector<IVirtualMixer*> mixers = device->GetVirtualMixers();
    // Every entry but the mixers' belongs to the device's first mixer.
    const quint32 firstMixer = mixers.empty() ? 0 : NumberOf(mixers.front()->AsKRO());
    // Decides where mixer-bound sources are listed, so that they appear once. With one mixer, the
    // device's folders receive it here and CollectMixer below is given null. With three mixers
    // this is null, and each mixer's own folder lists its sources. Without any mixer those folders
    // stay empty.
    IVirtualMixer* single = mixers.size() == 1 ? mixers.front() : nullptr;
    for (const TCarrier& carrier : CarriersOf(device, nullptr)) {
        TLSNodeData node = Folder(carrier.Text, carrier.Kind, deviceNumber, firstMixer);
        node.Number = quint16(carrier.Number);
        node.Reference = carrier.Number;
        // The keys of IO units and virtual keys show here only with exactly one mixer.
        const bool withKeys = carrier.Kind == TLSNodeData::kTFTView || mixers.size() == 1;
        CollectCarrier(node, carrier.Carrier, withKeys);
        out.push_back(std::move(node));
    }
    for (int c = kFirstDeviceCategory; c < kFirstDeviceCategory + kDeviceCategoryCount; ++c) {
        const TCategory& category = kCategories[c];
        TLSNodeData node = Folder(QString::fromUtf16(category.Name), category.Kind, deviceNumber, firstMixer);
        if (category.Kind == 25) {
            // "Channel OFF" is a source itself.
            ILogic* logic = device->GetLogic();
            // This entry does not pass through CollectCategory, whose last loop would fill in the
            // device and mixer numbers, so both are set by hand. The text from the reference gives
            // way to the category's name.
            TLSNodeData off = Leaf(logic ? logic->AsLogicIDProviding() : nullptr, kChannelOffOutput, 25, true);
            off.Text = node.Text;
            off.DeviceNumber = deviceNumber;
            off.MixerID = firstMixer;
            node = std::move(off);
        } else {
            CollectCategory(node, device, single);
        }
        out.push_back(std::move(node));
    }
    for (IVirtualMixer* mixer : mixers) {
        TLSNodeData node = Folder(NameOf(mixer->AsKRO()), TLSNodeData::kVirtualMixer, deviceNumber,
                                  NumberOf(mixer->AsKRO()));
        node.Number = mixer->GetMixerNumber();
        CollectMixer(node, device, mixers.size() >= 2 ? mixer : nullptr);
        out.push_back(std::move(node));
    }
}

void TQuorLogicTreeBuilder::CollectMixer(TLSNodeData& node, IBaseDevice* device, IVirtualMixer* mixer)
{
    // The mixer argument says only whether sources are to be listed and is null for a device with
    // a single mixer. The mixer itself is therefore looked up through the ID in the node, and its
    // carriers appear as folders in either case.
    IVirtualMixer* own = nullptr;
    for (IVirtualMixer* m : device->GetVirtualMixers())
        if (NumberOf(m->AsKRO()) == node.MixerID)
            own = m;
    if (!own)
        return;
    for (const TCarrier& carrier : CarriersOf(device, own)) {
        TLSNodeData folder = Folder(carrier.Text, carrier.Kind, node.DeviceNumber, node.MixerID);
        folder.Number = quint16(carrier.Number);
        folder.Reference = carrier.Number;
        // A mixer's carriers list their keys only when the device has two or more mixers.
        CollectCarrier(folder, carrier.Carrier, mixer != nullptr);
        node.Children.push_back(std::move(folder));
    }
    for (int c = kFirstMixerCategory; c < kFirstMixerCategory + kMixerCategoryCount; ++c) {
        TLSNodeData folder =
            Folder(QString::fromUtf16(kCategories[c].Name), kCategories[c].Kind, node.DeviceNumber, node.MixerID);
        // With a single mixer the device's own folders list it; the mixer's stay empty.
        CollectCategory(folder, device, mixer);
        node.Children.push_back(std::move(folder));
    }
}

void TQuorLogicTreeBuilder::CollectCarrier(TLSNodeData& node, IKeyCarrier* carrier, bool withKeys)
{
    // The folder of a carrier whose keys are listed elsewhere is kept but left empty, so it drops
    // out of sight in the filter.
    if (!carrier || !withKeys)
        return;
    const qint32 count = carrier->GetKeyCount();
    for (qint32 i = 0; i < count; ++i) {
        // An empty key position is skipped but still counted. If position 2 is empty, the virtual
        // key at position 3 is still called "VKey 4", so names stay tied to positions.
        IKey* key = carrier->GetKeyAt(i);
        if (!key)
            continue;
        TLSNodeData leaf = Leaf(key->AsLogicIDProviding(), 0, 0xFF, false);
        leaf.Text = KeyText(key, i, carrier, leaf.HasLabel);
        leaf.DeviceNumber = node.DeviceNumber;
        leaf.MixerID = node.MixerID;
        node.Children.push_back(std::move(leaf));
    }
}

QString TQuorLogicTreeBuilder::KeyText(IKey* key, int index, IKeyCarrier* carrier, bool& hasLabel)
{
    // The result is also the entry's label mark, which decides whether the key survives when
    // unlabelled sources are hidden. An unlabelled key of type 11 at index 4 gives "VKey 5" and
    // false; with the label "Cue" it gives "VKey 5: Cue" and true.
    hasLabel = false;
    if (!key)
        return QString();
    QString text;
    const quint32 type = key->GetKeyType();
    if (type == 11)
        text = QStringLiteral("VKey %1").arg(index + 1);
    else if (type == 8 && carrier)
        text = carrier->GetKeyPath(key, 0);
    else
        text = QStringLiteral("Key %1").arg(NumberOf(key->AsKRO()));
    const QString label = LabelOf(key->AsKRO());
    if (!label.isEmpty()) {
        text += QStringLiteral(": ") + label;
        hasLabel = true;
    } else if (type == 5 && key->IsFunction(QStringLiteral("ResReq"))) {
        // A resource request key without a label is still worth offering.
        text += QLatin1Char('?');
        hasLabel = true;
    }
    return text;
}

void TQuorLogicTreeBuilder::CollectCategory(TLSNodeData& node, IBaseDevice* device, IVirtualMixer* mixer)
{
    // The node's kind chooses the sources. Most mixer-bound kinds come in pairs, one for the
    // device's folder and one for the mixer's, and share a case. When the mixer is null such a
    // case adds nothing, so the caller controls the listing by what it passes.
    ILogic* logic = device->GetLogic();
    ILogicIDProviding* system = logic ? logic->AsLogicIDProviding() : nullptr;
    auto each = [&](IKRObjectVec* vector, quint32 output, quint8 kind) {
        for (IKRObject* object : ElementsOf<IKRObject>(vector))
            node.Children.push_back(
                Leaf(dynamic_cast<ILogicIDProviding*>(object), output, kind, !LabelOf(object).isEmpty()));
    };
    // One channel offers several sources through different outputs: the cases below read outputs 0
    // to 3 of the same channels, each with the kind its entries are to carry.
    auto channels = [&](quint32 output, quint8 kind) {
        if (!mixer)
            return;
        for (IFaderCh* channel : ItemsOf<IFaderCh>(mixer->GetFaderChannels()))
            node.Children.push_back(
                Leaf(channel->AsLogicIDProviding(), output, kind, !LabelOf(channel->AsKRO()).isEmpty()));
    };
    auto faders = [&](quint32 output, quint8 kind) {
        if (!mixer)
            return;
        for (IFader* fader : ItemsOf<IFader>(mixer->GetFaders())) {
            // The fader's first layer carries its sources; a missing one leaves the entry unassigned.
            IBOBaseVector* layers = fader->GetLayers();
            auto* layer = dynamic_cast<ILayer*>(layers && layers->Size() > 0 ? layers->GetByIndex(0) : nullptr);
            // Fader entries count as labelled whatever the fader is called, so hiding unlabelled
            // sources leaves them in the tree.
            TLSNodeData leaf = Leaf(layer ? layer->AsLogicIDProviding() : nullptr, output, kind, true);
            if (!layer)
                leaf.Text = NameOf(fader->AsKRO());
            node.Children.push_back(std::move(leaf));
        }
    };
    auto inputs = [&](quint32 classMask) {
        for (IIOUnit* unit : device->GetIOUnits()) {
            // The list is created anew for each unit, so a unit's signals are not added a second
            // time when the next unit is listed.
            Bo_ns::TObjectsList listed(nullptr, QStringLiteral("LogicSourceTreeNodeObjs"));
            unit->ListPortSignals(TUnitItemIdent(), classMask, &listed);
            for (const Bo_ns::TListObject& entry : listed) {
                auto* input = entry.GetObject<IIOLogic>();
                IKRObject* object = input ? input->AsKRO() : nullptr;
                if (object)
                    node.Children.push_back(
                        Leaf(dynamic_cast<ILogicIDProviding*>(object), 0, 0xFF, !LabelOf(object).isEmpty()));
            }
        }
    };
    switch (node.Kind) {
    case 137: if (logic) each(logic->GetLogicFcts(), 0, 6); break;
    case 140:
        for (quint32 output : kSystemFunctionOutputs)
            node.Children.push_back(Leaf(system, output, 9, true));
        break;
    case 155:
        for (quint32 i = 0; i < kGenericOutputCount; ++i)
            node.Children.push_back(Leaf(system, kFirstGenericOutput + i, 9, true));
        break;
    case 141:
    case 158:
        if (mixer)
            for (quint32 i = 0; i < kMixerFunctionCount; ++i)
                node.Children.push_back(Leaf(mixer->AsLogicIDProviding(), i, 10, true));
        break;
    case 143: if (logic) each(logic->GetLogicDelays(), 0, 12); break;
    case 144: if (logic) each(logic->GetLevelDetects(), 0, 13); break;
    // These sources have no list of their own: they are output 1 of the same level-detect objects
    // whose output 0 fills the folder of kind 144.
    case 142: if (logic) each(logic->GetLevelDetects(), 1, 11); break;
    case 168: if (logic) each(logic->GetClockLogics(), 0, 28); break;
    case 154: if (logic) each(logic->GetSelectorLogics(), 0, 26); break;
    case 145:
    case 159:
        if (mixer && device->GetAudio()) {
            const std::vector<ICleanFeedBus*> buses = ItemsOf<ICleanFeedBus>(mixer->GetN1Buses());
            const std::size_t n = buses.size();
            // Child i is output (i div n) of bus (i mod n): first every bus's output 0, then 1 ...
            for (std::size_t i = 0; i < n * kCleanFeedOutputs; ++i) {
                // With 3 buses there are 12 children, and child 7 is output 2 of bus 1 (7 div 3
                // and 7 mod 3). Without buses the loop does not run, so neither division meets a
                // zero.
                ICleanFeedBus* bus = buses[i % n];
                node.Children.push_back(Leaf(bus->AsLogicIDProviding(), quint32(i / n), 0xFF,
                                             !LabelOf(bus->AsCleanFeedKRO()).isEmpty()));
            }
        }
        break;
    case 134: case 162: channels(0, 3); break;
    case 136: case 160: channels(1, 5); break;
    case 135: case 164: channels(2, 4); break;
    case 152: case 166: channels(3, 23); break;
    case 148: case 163: faders(0, 19); break;
    case 138: case 161: faders(1, 7); break;
    case 139: case 165: faders(2, 8); break;
    case 149:
    case 150: {
        IKRProject* project = m_settings.Project;
        IGlobalData* global = project ? project->GetGlobalData() : nullptr;
        auto* talkback = global ? dynamic_cast<TTalkbackSystem*>(global->GetTalkbackSystem()) : nullptr;
        // The talkback system is global but has one matrix device. Only that device lists the
        // members, otherwise every device in the tree would repeat them.
        if (!talkback || talkback->GetMatrixDevice() != device)
            break;
        TTalkbackMatrix* matrix = talkback->GetTalkbackMatrix();
        // The typed null gives both branches of the choice the same pointer type and leads to an
        // empty list. A member is listed in both folders: as a source through output 1, as a
        // destination through output 0.
        for (ITalkbackMember* member : ElementsOf<ITalkbackMember>(matrix ? matrix->GetMembers() : static_cast<TKRObjectVec*>(nullptr)))
            node.Children.push_back(Leaf(member->AsLogicIDProviding(), node.Kind == 149 ? 1 : 0,
                                         node.Kind == 149 ? 20 : 21, true));
        break;
    }
    // The device's input logics of one signal class, unit by unit (8 status inputs, 0x40000002 plain
    // GPIs, 0x20 logic ports). The folder "GPIs" of kind 131 lists nothing.
    case 132: inputs(0x00000008); break;
    case 133: inputs(0x40000002); break;
    case 169: inputs(0x00000020); break;
    default: break;
    }
    // The helpers above leave the device and mixer numbers unset, so the direct children get them
    // from their folder here, after all cases. A case that returned early would skip this step.
    for (TLSNodeData& child : node.Children) {
        child.DeviceNumber = node.DeviceNumber;
        child.MixerID = node.MixerID;
    }
}

// ---- the run loop -------------------------------------------------------------------------------

void TQuorLogicTreeBuilder::TaskRunLoop()
{
    Quorinfo_ns::TFunctionProf prof(u"TQuorLogicTreeBuilder::TaskRunLoop", EditControllerTrace::Engine());
    if (!m_settings.Rebuild)
        return;
    bool any = false;
    // Only m_build is marked here. The tree keeps showing m_shown, which this step does not touch.
    // The overall visibility is of no use at the root and is dropped.
    Filter(m_build, true, any);
}

bool TQuorLogicTreeBuilder::IsAccepted(const TLSNodeData& node)
{
    // Sources with equal pattern keys get the same answer, so the match is worked out once per key
    // and build. This holds only as long as the two keys cover everything that MatchSourcePattern
    // looks at.
    const QString key = node.Pattern.Key + m_editKey;
    auto it = m_acceptCache.constFind(key);
    if (it != m_acceptCache.constEnd())
        return *it;
    const bool accepted = MatchSourcePattern(node.Pattern, m_editContext);
    m_acceptCache.insert(key, accepted);
    return accepted;
}

bool TQuorLogicTreeBuilder::Filter(std::vector<TLSNodeData>& nodes, bool root, bool& anyVisible)
{
    anyVisible = false;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (root)
            PostProgress(int(i), int(nodes.size()));
        // Tested at every entry, so a cancel also ends the work deep inside a folder. The false
        // result passes up through all levels and leaves later entries unmarked, which does no
        // harm because the cancel step discards m_build.
        if (IsCancelled())
            return false;
        TLSNodeData& node = nodes[i];
        // The kind sets the rule. Above 64 the entry has no pattern test and depends on its
        // children alone; from 33 to 64 it needs both; up to 32 the pattern alone decides. A
        // "Logic Functions" folder (137) without a visible child is thus hidden, while "Channel
        // OFF" (25) stands for itself.
        const bool accepted = node.Kind > 64 || IsAccepted(node);
        // Stored apart from the visibility because Refilter starts from it and does not match
        // patterns again.
        node.PatternAccepted = accepted;
        bool visible = accepted;
        if (node.Kind > 32) {
            bool childVisible = false;
            if (!Filter(node.Children, false, childVisible))
                return false;
            visible = accepted && childVisible;
        }
        // Kinds from 128 up are exempt from the label rule. Their children have already been
        // through it, so a folder whose sources are all unlabelled disappears through its empty
        // result.
        if (m_settings.HideUnlabeled && node.Kind < 128)
            visible = visible && node.HasLabel;
        node.Visible = visible;
        anyVisible = anyVisible || visible;
    }
    return true;
}

bool TQuorLogicTreeBuilder::IsTakenByEditedReference(const TLSNodeData& node)
{
    // The pattern match is the coarse test; this one asks the edited reference itself, and only
    // from the end step. Entries that cannot be asked about pass: folders and others without an
    // assignable value, and everything when there is no edited reference or its owner is gone.
    TLogicID* destination = m_settings.EditID ? m_settings.EditID->AsLogicID() : nullptr;
    if (!destination || node.Kind == TLSNodeData::kNone || !node.IsAssignable() ||
        m_settings.IsEditOwnerGone())
        return true;
    TLogicID candidate(m_settings.Project, node.Value);
    return destination->IsAccepted(&candidate, false);
}

void TQuorLogicTreeBuilder::Refilter(std::vector<TLSNodeData>& nodes, bool& anyVisible)
{
    anyVisible = false;
    for (TLSNodeData& node : nodes) {
        // Follows the rules of Filter but builds on the stored pattern result and cannot be
        // cancelled. Children are worked out even below a refused parent, so no entry keeps a
        // visibility from an earlier reference.
        bool visible = node.PatternAccepted && IsTakenByEditedReference(node);
        if (node.Kind > 32) {
            bool childVisible = false;
            Refilter(node.Children, childVisible);
            visible = visible && childVisible;
        }
        if (m_settings.HideUnlabeled && node.Kind < 128)
            visible = visible && node.HasLabel;
        node.Visible = visible;
        anyVisible = anyVisible || visible;
    }
}

void TQuorLogicTreeBuilder::PostProgress(int index, int count)
{
    if (count <= 0)
        return;
    // With 40 root entries, index 1 gives 2 and index 39 gives 97. As the index stays below the
    // count, 100 is not reached. With 300 entries, indices 0 to 2 all give 0 and are posted once,
    // which keeps the message queue short.
    const int percentage = index * 100 / count;
    if (percentage == m_settings.LastProgress)
        return;
    m_settings.LastProgress = percentage;
    if (m_appWindow)
        m_appWindow->post(QUOR_WM_LOGIC_TREE_PROGRESS, quintptr(percentage), 0);
}

// ---- the end and cancel steps ----------------------------------------------------------------

void TQuorLogicTreeBuilder::DoEndTask()
{
    Quorinfo_ns::TFunctionProf prof(u"TQuorLogicTreeBuilder::DoEndTask", EditControllerTrace::Engine());
    if (!m_frame)
        return;
    if (m_settings.Rebuild) {
        // The request is cleared in the frame only once a run has got this far. A run that is
        // cancelled earlier leaves it set.
        m_frame->Settings().Rebuild = false;
        ShowEntries();
        m_settings.Rebuild = false;
        // Painting is allowed again only after ShowEntries has hidden the rows, so the tree does
        // not briefly show sources that do not apply.
        ResumeTreeUpdates();
    } else if (TVSTTreeModel* model = m_frame->VST ? m_frame->VST->Model() : nullptr) {
        // Another reference of the same pattern: the same sources, each asked again whether the
        // reference takes it.
        bool any = false;
        Refilter(m_shown, any);
        // ApplyVisibility addresses rows by their position in m_shown, so it runs only if the
        // model holds as many root rows as there are entries.
        if (model->GetRootNodeCount() == int(m_shown.size()))
            ApplyVisibility(m_shown, QModelIndex());
    }
    const quint32 value = m_settings.ValueToSelect;
    // Comes after the visibility has been applied, because the search considers visible entries
    // only.
    m_frame->SelectByValue(value);
    // The flank type sits in bits 22 and 23 of the value: 0x800000 gives 2, ftActivate, and
    // 0xC00000 gives 3, ftDeactivate. Where the reference offers no flank choice, the type is set
    // to 0, ftOn.
    m_frame->SetFlankType((m_settings.ModeFlags & TLogicTreeSettings::kModeFlankChoice) ? int((value >> 22) & 3)
                                                                                        : 0);
    IKRProject* project = m_settings.Project;
    IBaseDevice* device = project && m_settings.DeviceNumber ? project->GetDevice(m_settings.DeviceNumber) : nullptr;
    const bool allDevices = m_settings.ModeFlags & TLogicTreeSettings::kModeAllDevices;
    if (m_settings.DeviceNumber != 0 && !allDevices)
        m_frame->SetParentCaption(QStringLiteral("Logic - ") + (device ? NameOf(device->AsKRO()) : QString()));
    else
        m_frame->SetParentCaption(QStringLiteral("Logic - All Devices"));
    m_frame->SetBusy(true);
    m_frame->ShowAllDevsBox->setChecked(allDevices);
    m_frame->ShowAllDevsPanel->setVisible(m_settings.ModeFlags & TLogicTreeSettings::kModeAllDevicesOffered);
    m_frame->PanelFlankType->setVisible(m_settings.ModeFlags & TLogicTreeSettings::kModeFlankChoice);
    m_frame->SetBusy(false);
    // The layout depends on which panels are visible, so it follows the lines that set this.
    // VSTChange comes last and then finds the selection, the flank type and the panels in their
    // final state.
    m_frame->PlaceControls();
    m_frame->VSTChange();
}

void TQuorLogicTreeBuilder::DoCancelTask()
{
    Quorinfo_ns::TFunctionProf prof(u"TQuorLogicTreeBuilder::DoCancelTask", EditControllerTrace::Engine());
    // Without a rebuild the begin step neither collected anything nor suspended the tree, so there
    // is nothing to undo. In the other case m_shown is left alone and the tree goes on showing the
    // last completed build.
    if (!m_settings.Rebuild)
        return;
    // The frame's flag stays set: the next run rebuilds.
    m_build.clear();
    m_settings.Rebuild = false;
    ResumeTreeUpdates();
}

void TQuorLogicTreeBuilder::ResumeTreeUpdates()
{
    if (m_frame && m_frame->VST)
        m_frame->VST->setUpdatesEnabled(true);
}

namespace {

int CountLeaves(const std::vector<TLSNodeData>& nodes)
{
    // Folders do not count themselves, only what lies below them: a folder with three keys next to
    // "Channel OFF" makes 4.
    int count = 0;
    for (const TLSNodeData& node : nodes)
        count += (node.Kind <= 31 ? 1 : 0) + CountLeaves(node.Children);
    return count;
}

} // namespace

void TQuorLogicTreeBuilder::ShowEntries()
{
    TVTFilterableStringTree* tree = m_frame->VST;
    TVSTTreeModel* model = tree ? tree->Model() : nullptr;
    // The model's records point into the entries shown until now: they stay until every record
    // has been pointed at the new ones.
    std::vector<TLSNodeData> previous = std::move(m_shown);
    m_shown = std::move(m_build);
    // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly
    // before the next build.
    m_build.clear();
    m_shownLeaves = CountLeaves(m_shown);
    if (!model)
        return;
    // The new entries must already be in m_shown at this point, since InitNode looks them up there
    // by row. The reinitialisation then points the records at them, and only after that are rows
    // hidden.
    model->SetRootNodeCount(int(m_shown.size()));
    model->ReinitAll();
    bool any = false;
    Refilter(m_shown, any);
    ApplyVisibility(m_shown, QModelIndex());
}

void TQuorLogicTreeBuilder::ApplyVisibility(const std::vector<TLSNodeData>& nodes, const QModelIndex& parent)
{
    TVTFilterableStringTree* tree = m_frame->VST;
    TVSTTreeModel* model = tree->Model();
    for (std::size_t row = 0; row < nodes.size(); ++row) {
        const QModelIndex index = model->index(int(row), 0, parent);
        if (!index.isValid())
            continue;
        // Written for every row, hidden or not, so a row that an earlier reference had hidden
        // comes back. If the model has no index for a row, its whole branch is skipped.
        tree->setRowHidden(int(row), parent, !nodes[row].Visible);
        if (!nodes[row].Children.empty())
            ApplyVisibility(nodes[row].Children, index);
    }
}

// ---- the node events ---------------------------------------------------------------------------

void TQuorLogicTreeBuilder::InitNode(TVSTNode* node, bool reinit)
{
    if (!node)
        return;
    // A reinitialised node keeps its record object, and the reset below clears the pointer to the
    // old entry before a new one is looked up.
    if (!reinit || !node->Data)
        node->Data = std::make_unique<TLSNodeRecord>();
    auto* record = static_cast<TLSNodeRecord*>(node->Data.get());
    record->Reset();
    const std::vector<TLSNodeData>* siblings = nullptr;
    if (!node->Parent || node->Parent->Level < 0)
        siblings = &m_shown;
    else if (const TLSNodeData* parent = EntryOf(node->Parent))
        siblings = &parent->Children;
    // A child is found through its parent's record, so the parent has to be initialised first. A
    // row beyond the list leaves the entry null, and the node then shows no text, has no children
    // and cannot be selected.
    if (siblings && node->Row >= 0 && std::size_t(node->Row) < siblings->size())
        record->Entry = &(*siblings)[std::size_t(node->Row)];
    node->HasChildren = record->Entry && !record->Entry->Children.empty();
}

int TQuorLogicTreeBuilder::InitChildren(TVSTNode* node)
{
    const TLSNodeData* entry = EntryOf(node);
    EditControllerTrace::Print(EditControllerTrace::kMsgGUIDebug,
                               u"TQuorLogicTreeBuilder::VSTInitChildren LogicType(%i)", entry ? int(entry->Kind) : -1);
    // The entries are the last completed run's: a later cancel does not empty them.
    return entry ? int(entry->Children.size()) : 0;
}

QVariant TQuorLogicTreeBuilder::NodeData(TVSTNode* node, int column, int role)
{
    const TLSNodeData* entry = EntryOf(node);
    if (!entry || column != 0)
        return QVariant();
    if (role == Qt::DisplayRole)
        return entry->Text;
    return QVariant();
}

Qt::ItemFlags TQuorLogicTreeBuilder::NodeFlags(TVSTNode* node, int)
{
    const TLSNodeData* entry = EntryOf(node);
    if (!entry)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Folders can be selected but not dragged, since they have no value that a target could take.
    if (entry->IsAssignable())
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

void TQuorLogicTreeBuilder::FreeNode(TVSTNode* node)
{
    // Only the record goes. The entry it points to belongs to m_shown and stays.
    if (node)
        node->Data.reset();
}
