/*
 * Binds the four properties of a source list entry to its own members, streams them in one of two
 * layouts depending on the data version, and reacts when the left source is written. That reaction
 * takes two steps around the write: phase 1 notes whether a left source was already there, and
 * phase 2 uses the note to decide whether the right source and the label are filled in. Copying
 * from another entry works on the members directly and does not go through the property
 * SourceLeft.
 */
#include "SelSource.h"

#include "IKRProject.h"
#include "ValuePresentation.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TSelSource::ClassID{0xA5C76804, 0xC91B, 0x438E, 0x8C, 0x19, 0x3B,
                                       0xD1,       0x2D,   0xCD,   0xB0, 0xB2};

namespace {

using PD = TQuorPropertyData;

// The registry is found through the root of the parent's tree. Without a parent, or under a root
// that is no project, the result is null, and both sources are then constructed with a null
// registry.
TRegisteredValues* AudioRegistry(IBlockObject* parent)
{
    auto* project = parent ? dynamic_cast<IKRProject*>(parent->GetRoot()) : nullptr;
    return project ? project->GetRegisteredValues(2) : nullptr;
}

// The order here is the order in which the values are handed to the filter, for reading and
// writing alike.
const char* const StoredProperties[] = {"Label", "SourceLeft", "SourceRight", "Pagebreak"};

} // namespace

TSelSource::TSelSource(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QStringLiteral("TSelSourceItem"), false, 0),
      // As the selector's own pair: the right source moves to the right channel of a signal that
      // becomes stereo, the left one stays.
      m_left(AsBO(), AudioRegistry(parent), QStringLiteral("Source Left"), 255),
      m_right(AsBO(), AudioRegistry(parent), QStringLiteral("Source Right"), 1)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"SELSOURCE");
    // The state before the write is the storage itself: remembered before, acted on after.
    tacc leftEvents(
        [this](IQuorProperty*, const PD&, const PD&, int phase) {
            if (phase == 1)
                m_leftWasAssigned = m_left.IsAssigned();
        },
        [this](IQuorProperty*, const PD&, const PD&, int phase) {
            if (phase == 2)
                OnLeftSourceSet(m_leftWasAssigned);
        });
    const tpres* audio = GetPresentation(TPresentation::PresAudioID);
    // Storage is the members themselves: a write to SourceLeft lands in m_left, and Pagebreak
    // takes bit 0 of m_flags, the bit HasPagebreak tests. SourceLeft alone carries events, so
    // writing SourceRight from the handler does not start the handler again.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault()},
        {QStringLiteral("SourceLeft"), ttyp(&TAudioID::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(&m_left)), leftEvents, const_cast<tpres*>(audio)},
        {QStringLiteral("SourceRight"), ttyp(&TAudioID::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(&m_right)), taccDirect(), const_cast<tpres*>(audio)},
        {QStringLiteral("Pagebreak"), ttyp(QStringLiteral("ONOFF"), AsBO(), nullptr), tstor(&m_flags, 0, 1),
         taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    m_flags = 0;
}

TSelSource::~TSelSource() = default;

qint16 TSelSource::DoIOObject(TBlockFilter* filter)
{
    const bool reading = filter->GetMode() == bfmRead;
    if (reading && filter->IsFileVersionBelow(ValuesBlockVersion)) {
        // Older entries hold their three values directly and know no page break.
        for (const char* name : {"Label", "SourceLeft", "SourceRight"})
            if (IQuorProperty* property = FindProperty(QString::fromLatin1(name), false))
                filter->DoIOProperty(property);
        return filter->GetIOState();
    }
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    for (const char* name : StoredProperties)
        if (IQuorProperty* property = FindProperty(QString::fromLatin1(name), false))
            values->DoIOProperty(property);
    EndIOBlock(values);
    return state;
}

void TSelSource::OnLeftSourceSet(bool wasAssigned)
{
    // Clearing the left source or replacing one by another changes nothing else, so a right source
    // and label chosen earlier survive.
    if (m_left.IsUnassigned() || wasAssigned)
        return;
    bool paired = false;
    const quint32 format = m_left.GetProviderFormat();
    // A stereo source at channel offset 0 gets the same signal's sub-channel 1 as its right side,
    // and a mono source is used for both sides. Stereo at another offset, or a different format,
    // leaves the right side alone and can only supply the label.
    if (format == AF_STEREO && m_left.GetChannelOffset() == 0) {
        // The sub-channel is changed on a separate object, so m_left keeps its own channel.
        TAudioID right = m_left.Detached();
        right.SetSubChannel(1);
        SetPropObject(QStringLiteral("SourceRight"), &right);
        paired = true;
    } else if (format == AF_MONO) {
        TAudioID right = m_left.Detached();
        SetPropObject(QStringLiteral("SourceRight"), &right);
    }
    if (GetLabelValue()->GetTextRef().isEmpty())
        SetLabel(m_left.GetDisplayName(true, !paired, false, false));
}

void TSelSource::AssignFrom(IQuorEditObject* source)
{
    auto* other = dynamic_cast<TSelSource*>(source);
    if (!other || other == this)
        return;
    GetLabelValue()->SetText(other->GetLabelValue()->GetText());
    m_left.AssignFromEditObject(&other->m_left);
    m_right.AssignFromEditObject(&other->m_right);
}

QString TSelSource::GetDisplayName() const
{
    // The parent is the vector and the vector's parent is the list. An entry "CD" in the list
    // "Main" gives "Main.CD"; without a list the result is ".CD".
    auto* list = dynamic_cast<const TKRObject*>(GetParent() ? GetParent()->GetParent() : nullptr);
    const QString listName = list ? list->AsEditObject()->GetDisplayName() : QString();
    return listName + u'.' + const_cast<TSelSource*>(this)->GetLabelValue()->GetText();
}

} // namespace Krd_ns
