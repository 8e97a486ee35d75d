// The device's identifiers as INI-like lines for automation, playout and documentation: a plain
// list of IDs and names, and a table with types, formats and the fader channels of every mixer.
// The caller writes the lines; one that starts with "\n" stands after an empty line.
#include "BaseDevice.h"

#include "AudioID.h"
#include "IAudioIDProvider.h"
#include "IFaderCh.h"
#include "ILogicIDProviding.h"
#include "ILogicProviderID.h"
#include "IPotProviderID.h"
#include "IVirtualMixer.h"
#include "KRRedirector.h"
#include "LogicSourceText.h"
#include "KRObject.h"
#include "PotID.h"

#include "QuorPropertyManager.h"
#include "WideFormat.h"

#include <algorithm>
#include <array>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// The kind names of the table's type column, by audio kind.
constexpr std::array<const char16_t*, 21> AudioKindNames{
    u"",          u"PFL",        u"PGM",        u"AUX", u"(obsolete)", u"(obsolete)", u"(obsolete)",
    u"OF",        u"CF",         u"SOF",        u"MIDI", u"Master Pgm", u"Master Aux", u"FP",
    u"(obsolete)", u"PreFader",  u"SEL",        u"TALK", u"SI",         u"VCA",        u"DMX",
};
// Indexed by the format value, so the order of the entries is fixed; AudioFormatName checks the
// size first and gives an empty text for a value of 4 or more.
constexpr std::array<const char16_t*, 4> AudioFormatNames{u"Mono", u"Stereo", u"Surround 5.1", u"BaseAddrRange"};

// Kinds and the format the table leaves out: MIDI, the masters, VCA faders and address ranges.
bool LeftOutOfTable(quint32 kind, quint32 format)
{
    // Only the audio section of the table asks this; the plain list writes these signals too.
    return kind == AT_MIDI || kind == AT_MASTER_PGM || kind == AT_MASTER_AUX || kind == AT_VCA_FADER ||
           format == AF_7_1;
}

// The object's label, its default label when none is set.
QString LabelOf(IKRObject* object)
{
    // The object must not be null. One that is not a TKRObject is read through its label value
    // instead.
    auto* own = dynamic_cast<TKRObject*>(object);
    return own ? own->GetLabel() : object->GetLabelValue()->GetText();
}

// Gives 0 when the channel provides no logic or has none at this index, so the table still gets a
// value in that column.
quint32 LogicIDOf(ILogicIDProviding* providing, quint32 index)
{
    ILogicProviderID* provider = providing ? providing->GetLogicProvider(index, false) : nullptr;
    return provider ? provider->GetLogicID().GetValue() : 0;
}

} // namespace

QString TBaseDevice::AudioTypeText(quint32 kind, bool output)
{
    const QString direction = output ? QStringLiteral("OUT") : QStringLiteral("IN");
    // Returns before the name is looked up, so the text is the bare direction without a leading
    // blank. Other kinds put their name first: kind 1 as an output reads "PFL OUT".
    if (kind == AT_CARDIO)
        return direction;
    const QString name = kind < AudioKindNames.size() ? QString::fromUtf16(AudioKindNames[kind]) : QString();
    return platform::WideFormat::sprintf(u"%s %s", name, direction);
}

QString TBaseDevice::AudioFormatName(quint32 format)
{
    return format < AudioFormatNames.size() ? QString::fromUtf16(AudioFormatNames[format]) : QString();
}

// Shared by both exports. It appends to the list and never clears it, so lines the caller already
// has stay in front.
void TBaseDevice::ExportIDSections(QStringList& list, bool table)
{
    using platform::WideFormat;
    const QString label = GetLabel();
    // The table sets two line breaks before every section. In the plain list the first section has
    // none and the later ones use a single "\n".
    const QString gap = table ? QStringLiteral("\n\n") : QString();

    // Logic sources, in address order; the list stays sorted.
    TLogicProviderList& logics = GetRegisteredLogicProviders();
    // The list is held by reference, so this reorders the device's own registered providers and
    // not a copy.
    logics.Sort([](ILogicProviderID* a, ILogicProviderID* b) {
        return a->GetAddress() < b->GetAddress();
    });
    list << gap + QStringLiteral("[Logic.") + label + QLatin1Char(']');
    if (table)
        list << QStringLiteral("; ID = Name;Type");
    for (ILogicProviderID* provider : logics) {
        const TLogicID id = provider->GetLogicID();
        const QString description = id.GetDescription(false, false);
        list << (table ? WideFormat::sprintf(u"0x%08x=%s;%s", id.GetValue(), description,
                                             TLogicSourceText::KindShortName(id.GetSourceKind()))
                       : WideFormat::sprintf(u"0x%08x=%s", id.GetValue(), description));
    }

    // Audio signals: the first audio ID of every provider, ascending by value.
    std::vector<std::pair<TAudioID*, IAudioIDProvider*>> audio;
    // Null providers and those without a first audio ID are dropped here, so the loop below can
    // use both pointers unchecked.
    for (IAudioIDProvider* provider : m_audioProviders)
        if (TAudioID* first = provider ? provider->GetAudioID(0) : nullptr)
            audio.emplace_back(first, provider);
    // The values compare as signed numbers: 0x80000001 is negative and comes before 0x00000001.
    // Signals of equal value keep the order of their providers.
    std::stable_sort(audio.begin(), audio.end(), [](const auto& a, const auto& b) {
        return qint32(a.first->GetValue()) < qint32(b.first->GetValue());
    });
    list << (table ? gap : QStringLiteral("\n")) + QStringLiteral("[Audio.") + label + QLatin1Char(']');
    if (table)
        list << QStringLiteral("; ID = Name;Type;Format");
    for (const auto& [id, provider] : audio) {
        // The plain list ends its work here, before the filter, so it holds every signal collected
        // above.
        if (!table) {
            list << WideFormat::sprintf(u"0x%08x=%s", id->GetValue(), id->GetName());
            continue;
        }
        if (LeftOutOfTable(provider->GetKind(), id->GetFormat()))
            continue;
        list << WideFormat::sprintf(u"0x%08x=%s;%s;%s", id->GetValue(), id->GetName(),
                                    AudioTypeText(provider->GetKind(), id->IsOutput()),
                                    AudioFormatName(id->GetFormat()));
    }

    // Potentiometers, in the order they registered.
    list << (table ? gap : QStringLiteral("\n")) + QStringLiteral("[Potentiometer.") + label + QLatin1Char(']');
    // The potentiometer lines are the same in both forms; only this column heading is extra.
    if (table)
        list << QStringLiteral("; ID = Name");
    for (IPotProviderID* provider : GetRegisteredPotProviders())
        list << WideFormat::sprintf(u"0x%08x=%s", provider->GetPotID().GetValue(),
                                    provider->GetDescription(0, false));
}

void TBaseDevice::ExportIDs(QStringList* list)
{
    if (list)
        ExportIDSections(*list, false);
}

void TBaseDevice::ExportIDTable(QStringList* list)
{
    if (!list)
        return;
    // The common sections come first, then one channel section for each mixer, named by device and
    // mixer label.
    ExportIDSections(*list, true);
    using platform::WideFormat;
    const QString label = GetLabel();
    for (IVirtualMixer* mixer : GetVirtualMixers()) {
        if (!mixer)
            continue;
        list->append(QStringLiteral("\n\n[Channels.") + label + QLatin1Char('.') +
                     LabelOf(mixer->AsKRO()) + QLatin1Char(']'));
        list->append(QStringLiteral("; ID = Name; FaderStartLogic; PFL Logic; Input AudioID"));
        IKRRedirector* channels = mixer->GetFaderChannels();
        // A mixer without a channel list keeps its two heading lines and gets no rows.
        for (quint32 i = 0; channels && i < channels->GetCount(); ++i) {
            // Entries that are not fader channels are passed over without a line.
            auto* channel = dynamic_cast<IFaderCh*>(channels->GetItem(i));
            if (!channel)
                continue;
            IKRObject* object = channel->AsKRO();
            // Logic index 0 fills the FaderStartLogic column and index 1 the PFL column. The ID is
            // padded to four hex digits, so 0x12 is written as 0x0012, while the other values take
            // eight.
            list->append(WideFormat::sprintf(
                u"0x%04x=%s;0x%08x;0x%08x;0x%08x", object->AsBO()->GetID(), LabelOf(object),
                LogicIDOf(channel->AsLogicIDProviding(), 0), LogicIDOf(channel->AsLogicIDProviding(), 1),
                object->AsPropertyManager()->GetPropUInt32(QStringLiteral("Source"))));
        }
    }
}

} // namespace Krd_ns
