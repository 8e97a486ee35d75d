// Selectors and selector source lists of a device's audio system: what an entry fills in when it
// gets its first left source, how a list finds an entry, copying, the selector's output pair and
// flag bits, entries of data older than the page break, and a device with selectors and lists
// written and read back in every stream form.
#include "IOChannelFixture.h"
#include "StreamForms.h"

#include "HexBytes.h"
#include "QuorMemoryStream.h"

#include "IAudioIDProvider.h"
#include "SelSource.h"
#include "SelSourceList.h"
#include "Selector.h"

#include "LogicID.h"

#include "IItemIDProvider.h"

namespace krtest {
namespace {

class SelectorTest : public IOChannelTest
{
protected:
    void SetUp() override
    {
        IOChannelTest::SetUp();
        // Inputs 0 and 1 a pair, input 2 a single channel.
        pair = AddChannel(unit, Inputs, 0, AF_STEREO);
        mono = AddChannel(unit, Inputs, 2, AF_MONO);
        ASSERT_TRUE(pair && mono);
        pair->GetLabelValue()->SetText(QStringLiteral("Player"));
        mono->GetLabelValue()->SetText(QStringLiteral("Mic"));
    }

    TKRObjectVec* Lists() { return Audio()->GetVector(TAudio::SelSourceLists); }
    TKRObjectVec* Selectors() { return Audio()->GetVector(TAudio::Selectors); }
    TSelSourceList* NewList() { return dynamic_cast<TSelSourceList*>(Lists()->InsertNew(BO_END_POS)); }
    static TSelSource* NewEntry(TSelSourceList* list)
    {
        return dynamic_cast<TSelSource*>(list->GetSources()->InsertNew(BO_END_POS));
    }
    static TSelSource* Entry(TSelSourceList* list, quint32 index)
    {
        return dynamic_cast<TSelSource*>(list->GetSources()->GetByIndex(index));
    }
    static int SetLeft(TSelSource* entry, TAudioID id)
    {
        return entry->SetPropObject(QStringLiteral("SourceLeft"), &id);
    }

    TIOChannel* pair = nullptr;
    TIOChannel* mono = nullptr;
};

TEST_F(SelectorTest, TheFirstLeftSourceFillsInTheRightSourceAndTheLabel)
{
    TSelSourceList* list = NewList();
    ASSERT_NE(list, nullptr);
    const TAudioID first = pair->GetAudioID(0);
    const TAudioID second = pair->GetAudioID(1);
    const TAudioID single = mono->GetAudioID(0);
    struct Case
    {
        const char* name;
        TAudioID left;
        const char* label; // the entry's label before
        quint32 right;     // the right source after
        QString labelAfter;
    };
    const Case cases[] = {
        // The pair's first channel: the pair's second on the right, the pair's name as label.
        {"first of a pair", first, "", second.GetValue(), first.GetDisplayName(true, false, false, false)},
        {"first of a pair, labelled", first, "Own", second.GetValue(), QStringLiteral("Own")},
        // A single channel: on both sides; its name with the channel.
        {"single channel", single, "", single.GetValue(), single.GetDisplayName(true, true, false, false)},
        // The pair's second channel is no pair's start: the right side stays empty.
        {"second of a pair", second, "", 0, second.GetDisplayName(true, true, false, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSelSource* entry = NewEntry(list);
        ASSERT_NE(entry, nullptr);
        entry->GetLabelValue()->SetText(QLatin1String(c.label));
        ASSERT_GT(SetLeft(entry, c.left), 0);
        EXPECT_EQ(entry->GetSourceLeft().GetValue(), c.left.GetValue());
        EXPECT_EQ(entry->GetSourceRight().GetValue(), c.right);
        EXPECT_EQ(entry->GetLabelValue()->GetText(), c.labelAfter);
    }
    // A pair is named without its channel, a single channel with it.
    EXPECT_NE(first.GetDisplayName(true, false, false, false),
              first.GetDisplayName(true, true, false, false));
}

TEST_F(SelectorTest, ChangingAnAssignedLeftSourceKeepsTheRestAndClearingFillsNothing)
{
    TSelSourceList* list = NewList();
    TSelSource* entry = NewEntry(list);
    ASSERT_NE(entry, nullptr);
    ASSERT_GT(SetLeft(entry, pair->GetAudioID(0)), 0);
    const QString label = entry->GetLabelValue()->GetText();
    ASSERT_FALSE(label.isEmpty());
    entry->GetLabelValue()->SetText(QString());
    ASSERT_GT(SetLeft(entry, mono->GetAudioID(0)), 0);
    EXPECT_EQ(entry->GetSourceLeft().GetValue(), mono->GetAudioID(0).GetValue());
    EXPECT_EQ(entry->GetSourceRight().GetValue(), pair->GetAudioID(1).GetValue());
    EXPECT_TRUE(entry->GetLabelValue()->GetText().isEmpty());

    // An empty left source fills in nothing.
    TSelSource* empty = NewEntry(list);
    SetLeft(empty, TAudioID(0u, 0u));
    EXPECT_TRUE(empty->GetSourceRight().IsUnassigned());
    EXPECT_TRUE(empty->GetLabelValue()->GetText().isEmpty());
}

TEST_F(SelectorTest, AListFindsTheEntryOfASourceByBothSides)
{
    TSelSourceList* list = NewList();
    const TAudioID first = pair->GetAudioID(0);
    const TAudioID second = pair->GetAudioID(1);
    const TAudioID single = mono->GetAudioID(0);
    // Set directly: no side is filled in.
    const std::pair<TAudioID, TAudioID> entries[] = {
        {single, first},  // 0: a single channel with something else on the right
        {first, second},  // 1: the pair
        {single, single}, // 2: the single channel on both sides
        {first, second},  // 3: the pair once more
    };
    for (const auto& [left, right] : entries) {
        TSelSource* entry = NewEntry(list);
        ASSERT_NE(entry, nullptr);
        entry->GetSourceLeft().SetFromAudioID(left);
        entry->GetSourceRight().SetFromAudioID(right);
    }
    struct Case
    {
        const char* name;
        IKRObject* found;
        int expected; // index of the entry, -1 for none
    };
    const Case cases[] = {
        {"single: only the entry with it on both sides", list->FindSourceEntry(single), 2},
        {"pair: the first entry with its second on the right", list->FindSourceEntry(first), 1},
        {"the pair's second channel: none", list->FindSourceEntry(second), -1},
        {"exact pair", list->FindSourcePairEntry(single, first), 0},
        {"exact pair, first of two", list->FindSourcePairEntry(first, second), 1},
        {"exact pair, sides swapped", list->FindSourcePairEntry(second, first), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.found,
                  c.expected < 0 ? nullptr : static_cast<IKRObject*>(Entry(list, quint32(c.expected))));
    }
}

TEST_F(SelectorTest, AssigningAListAppendsCopiesBehindItsOwnEntries)
{
    TSelSourceList* from = NewList();
    TSelSourceList* to = NewList();
    ASSERT_TRUE(from && to);
    from->GetLabelValue()->SetText(QStringLiteral("Studio"));
    for (TIOChannel* channel : {pair, mono}) {
        TSelSource* entry = NewEntry(from);
        ASSERT_GT(SetLeft(entry, channel->GetAudioID(0)), 0);
    }
    TSelSource* own = NewEntry(to);
    own->GetLabelValue()->SetText(QStringLiteral("Own"));
    to->AssignFrom(from);
    EXPECT_EQ(to->GetLabelValue()->GetText(), QStringLiteral("Studio"));
    ASSERT_EQ(to->GetSources()->Size(), 3u);
    EXPECT_EQ(Entry(to, 0), own);
    for (quint32 i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Entry(to, i + 1)->GetLabelValue()->GetText(), Entry(from, i)->GetLabelValue()->GetText());
        EXPECT_EQ(Entry(to, i + 1)->GetSourceLeft().GetValue(), Entry(from, i)->GetSourceLeft().GetValue());
        EXPECT_EQ(Entry(to, i + 1)->GetSourceRight().GetValue(), Entry(from, i)->GetSourceRight().GetValue());
    }
    EXPECT_EQ(from->GetSources()->Size(), 2u);
    // An entry's display name: its list's, a dot, its label.
    EXPECT_EQ(own->AsEditObject()->GetDisplayName(),
              to->AsEditObject()->GetDisplayName() + QStringLiteral(".Own"));
}

TEST_F(SelectorTest, ASelectorOwnsAnOutputPairAndANumberUntilDeleted)
{
    auto* selector = dynamic_cast<TSelector*>(Selectors()->InsertNew(BO_END_POS));
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->GetProviderCount(), 1u);
    IAudioIDProvider* output = selector->GetProvider(0);
    EXPECT_EQ(output->GetKind(), quint32(AT_SELECTOR));
    EXPECT_EQ(output->GetChannelCount(), 2u);
    EXPECT_FALSE(output->IsOutput());
    EXPECT_NE(selector->GetItemIDProvider()->GetID(), 0u);
    EXPECT_EQ(selector->AsSignalProvidingObject(), static_cast<ISignalProvidingObject*>(selector));
    EXPECT_EQ(selector->GetDefaultLabel(), QStringLiteral("(Sel %1)").arg(selector->GetID()));
    // "device.selector" only when asked with the device.
    EXPECT_EQ(selector->GetLongDisplayName(true),
              device->AsEditObject()->GetName() + u'.' + selector->AsEditObject()->GetDisplayName());
    EXPECT_EQ(selector->GetLongDisplayName(false), selector->AsEditObject()->GetDisplayName());
    // The lock logic is named after the selector and its own label.
    auto* lock = dynamic_cast<TLogicID*>(selector->GetPropObject(QStringLiteral("LockLogic")));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->GetReferenceName(), static_cast<IKRObject*>(selector)->GetDisplayName() + ".Lock Logic");

    // The two switches are two bits of one byte.
    struct Step
    {
        const char* name;
        quint8 value;
        quint8 store, accept;
    };
    const Step steps[] = {
        {"Store", 1, 1, 0}, {"AcceptExternal", 1, 1, 1}, {"Store", 0, 0, 1}, {"AcceptExternal", 0, 0, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        selector->SetPropUInt8(QLatin1String(s.name), s.value);
        EXPECT_EQ(selector->GetPropUInt8(QStringLiteral("Store")), s.store);
        EXPECT_EQ(selector->GetPropUInt8(QStringLiteral("AcceptExternal")), s.accept);
    }

    const quint32 providersBefore = Audio()->GetProviderCount();
    Selectors()->Delete(selector);
    EXPECT_EQ(Selectors()->Size(), 0u);
    EXPECT_EQ(Audio()->GetProviderCount(), providersBefore);
}

// The source pairs of a selector and of a list entry are named as their parts name them, and on a
// mono signal that becomes stereo the left source stays on the first channel while the right one
// moves to the right channel.
TEST_F(SelectorTest, ASourcePairOnASignalThatBecomesStereoSplitsOntoItsTwoChannels)
{
    auto* selector = dynamic_cast<TSelector*>(Selectors()->InsertNew(BO_END_POS));
    TSelSourceList* list = NewList();
    ASSERT_TRUE(selector && list);
    TSelSource* entry = NewEntry(list);
    ASSERT_NE(entry, nullptr);
    TAudioSource bus(device, {TAudioIDCreationInfo(AT_PGMBUS, AF_MONO, 2, false)}, 40);
    const TAudioID single = *bus.GetAudioID(0, 0);
    const struct
    {
        TKRObject* owner;
        const char* property;
        const char* name;
        quint8 channel; // after the signal became stereo
    } cases[] = {{selector, "LeftSource", "Left Source", 0},
                 {selector, "RightSource", "Right Source", 1},
                 {entry, "SourceLeft", "Source Left", 0},
                 {entry, "SourceRight", "Source Right", 1}};
    const auto reference = [](TKRObject* owner, const char* property) {
        return dynamic_cast<TAudioID*>(owner->GetPropObject(QLatin1String(property)));
    };
    for (const auto& c : cases) {
        TAudioID id = single;
        ASSERT_GE(c.owner->SetPropObject(QLatin1String(c.property), &id), 0) << c.property;
    }
    ASSERT_TRUE(bus.GetProvider(0)->SetFormat(AF_STEREO));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        TAudioID* id = reference(c.owner, c.property);
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(id->GetValue(), bus.GetAudioID(0, c.channel)->GetValue());
        EXPECT_TRUE(id->GetOwnerText().endsWith(QLatin1Char('.') + QLatin1String(c.name))) << id->GetOwnerText().toStdString();
    }
}

TEST_F(SelectorTest, AssigningASelectorCopiesItsSettings)
{
    auto* from = dynamic_cast<TSelector*>(Selectors()->InsertNew(BO_END_POS));
    auto* to = dynamic_cast<TSelector*>(Selectors()->InsertNew(BO_END_POS));
    ASSERT_TRUE(from && to);
    from->GetLabelValue()->SetText(QStringLiteral("Desk"));
    from->GetLeftSource().SetFromAudioID(pair->GetAudioID(0));
    from->GetRightSource().SetFromAudioID(pair->GetAudioID(1));
    from->SetPropUInt8(QStringLiteral("MixerID"), 0);
    from->SetPropUInt8(QStringLiteral("Store"), 1);
    from->SetPropUInt8(QStringLiteral("AcceptExternal"), 1);
    to->AssignFrom(from);
    EXPECT_EQ(to->GetLabelValue()->GetText(), QStringLiteral("Desk"));
    EXPECT_EQ(to->GetLeftSource().GetValue(), pair->GetAudioID(0).GetValue());
    EXPECT_EQ(to->GetRightSource().GetValue(), pair->GetAudioID(1).GetValue());
    EXPECT_EQ(to->GetPropUInt8(QStringLiteral("MixerID")), 0);
    EXPECT_EQ(to->GetPropUInt8(QStringLiteral("Store")), 1);
    EXPECT_EQ(to->GetPropUInt8(QStringLiteral("AcceptExternal")), 1);
}

// ---- the stored form --------------------------------------------------------------------------

// A device's audio system with a list of three entries (one with a page break) and a selector on it.
struct TWritten
{
    quint32 listID, selectorID;
    quint32 left[3], right[3];
    QString labels[3];
};

TWritten Fill(TAudio* audio, TIOChannel* pair, TIOChannel* mono)
{
    TWritten w{};
    auto* list =
        dynamic_cast<TSelSourceList*>(audio->GetVector(TAudio::SelSourceLists)->InsertNew(BO_END_POS));
    list->GetLabelValue()->SetText(QStringLiteral("Studio"));
    const TAudioID sources[] = {pair->GetAudioID(0), mono->GetAudioID(0), pair->GetAudioID(1)};
    for (quint32 i = 0; i < 3; ++i) {
        auto* entry = dynamic_cast<TSelSource*>(list->GetSources()->InsertNew(BO_END_POS));
        TAudioID left = sources[i];
        entry->SetPropObject(QStringLiteral("SourceLeft"), &left);
        if (i == 1)
            entry->SetPropUInt8(QStringLiteral("Pagebreak"), 1);
        w.left[i] = entry->GetSourceLeft().GetValue();
        w.right[i] = entry->GetSourceRight().GetValue();
        w.labels[i] = entry->GetLabelValue()->GetText();
    }
    list->GetSources()->RecalcIDs(0);
    auto* selector = dynamic_cast<TSelector*>(audio->GetVector(TAudio::Selectors)->InsertNew(BO_END_POS));
    selector->GetLabelValue()->SetText(QStringLiteral("Desk"));
    selector->GetLeftSource().SetFromAudioID(pair->GetAudioID(0));
    selector->GetRightSource().SetFromAudioID(pair->GetAudioID(1));
    selector->SetPropUInt32(QStringLiteral("SelectorList"), list->GetItemIDProvider()->GetID());
    selector->SetPropUInt8(QStringLiteral("AcceptExternal"), 1);
    w.listID = list->GetItemIDProvider()->GetID();
    w.selectorID = selector->GetID();
    return w;
}

TEST_F(SelectorTest, SelectorsAndListsComeBackInEveryStreamForm)
{
    const TWritten w = Fill(Audio(), pair, mono);
    ASSERT_NE(w.listID, 0u);
    EXPECT_EQ(w.left[0], pair->GetAudioID(0).GetValue());
    EXPECT_EQ(w.right[0], pair->GetAudioID(1).GetValue());
    for (const TStreamForm& form : StreamForms) {
        SCOPED_TRACE(form.form);
        TKRProject other(nullptr, 0, nullptr);
        WriteAndReadBack(form, project.get(), &other);
        auto* back = dynamic_cast<TNetDevice*>(other.GetNetDevices()->GetByID(9));
        ASSERT_NE(back, nullptr);
        TAudio* audio = back->GetAudioSystem();
        auto* list = dynamic_cast<TSelSourceList*>(audio->GetVector(TAudio::SelSourceLists)->GetByIndex(0));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetLabelValue()->GetText(), QStringLiteral("Studio"));
        EXPECT_EQ(list->GetItemIDProvider()->GetID(), w.listID);
        // The numbers read are found by their references.
        EXPECT_EQ(other.AsIR()->FindProvider(&TSelSourceList::Schema(), nullptr, w.listID),
                  list->GetItemIDProvider());
        ASSERT_EQ(list->GetSources()->Size(), 3u);
        for (quint32 i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            TSelSource* entry = Entry(list, i);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->GetID(), i);
            EXPECT_EQ(entry->GetSourceLeft().GetValue(), w.left[i]);
            EXPECT_EQ(entry->GetSourceRight().GetValue(), w.right[i]);
            EXPECT_EQ(entry->GetLabelValue()->GetText(), w.labels[i]);
            EXPECT_EQ(entry->HasPagebreak(), i == 1);
        }
        auto* selector = dynamic_cast<TSelector*>(audio->GetVector(TAudio::Selectors)->GetByID(w.selectorID));
        ASSERT_NE(selector, nullptr);
        EXPECT_EQ(selector->GetLabelValue()->GetText(), QStringLiteral("Desk"));
        EXPECT_EQ(selector->GetLeftSource().GetValue(), pair->GetAudioID(0).GetValue());
        EXPECT_EQ(selector->GetRightSource().GetValue(), pair->GetAudioID(1).GetValue());
        EXPECT_EQ(selector->GetPropUInt32(QStringLiteral("SelectorList")), w.listID);
        EXPECT_EQ(selector->GetPropUInt8(QStringLiteral("Store")), 0);
        EXPECT_EQ(selector->GetPropUInt8(QStringLiteral("AcceptExternal")), 1);
        ASSERT_EQ(selector->GetProviderCount(), 1u);
        EXPECT_EQ(selector->GetProvider(0)->GetKind(), quint32(AT_SELECTOR));
        const quint32 number = selector->GetItemIDProvider()->GetID();
        EXPECT_EQ(other.AsIR()->FindProvider(&TSelector::Schema(), nullptr, number),
                  selector->GetItemIDProvider());
    }
}

// One entry block, written by hand from the block layout (each block: 1-byte ID, 1-byte options,
// 2-byte content size, big-endian; values without names): the stream header "RI" with the file
// version, write time 0, lowest software 7.0.0.0 and lowest firmware 0; then the entry (ID 5).
// Before 8.0.0.66 it holds its values directly: Label (1-byte length, then its characters),
// SourceLeft and SourceRight (4 bytes each). From 8.0.0.66 on they stand in "Values" (ID 1), followed by
// Pagebreak (1 byte).
QByteArray HandMadeEntry(quint32 fileVersion, const QByteArray& body)
{
    const QByteArray version = QByteArray::number(fileVersion, 16).rightJustified(8, '0');
    return Hex("52490000") + Hex(version.constData()) + Hex("00000000 07000000 00000000") +
           Hex(body.constData());
}

TEST_F(SelectorTest, HandMadeEntriesReadWithAndWithoutAPageBreak)
{
    const quint32 left = pair->GetAudioID(0).GetValue();
    const quint32 right = pair->GetAudioID(1).GetValue();
    const QByteArray sources = QByteArray::number(left, 16).rightJustified(8, '0') +
                               QByteArray::number(right, 16).rightJustified(8, '0');
    const QByteArray label = "03 446573"; // "Des"
    const struct
    {
        quint32 version;
        QByteArray body;
        bool pagebreak;
    } cases[] = {
        {0x08000042, "05 00 0011  01 00 000d" + label + sources + "01", true},
        {0x08000800, "05 00 0011  01 00 000d" + label + sources + "00", false},
        {0x08000041, "05 00 000c" + label + sources, false},
    };
    TSelSourceList* list = NewList();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        TQuorMemoryStream stream(1 << 12);
        stream.write(HandMadeEntry(c.version, c.body));
        stream.seek(0);
        TSelSource entry(list->GetSources());
        entry.SetPropUInt8(QStringLiteral("Pagebreak"), c.pagebreak ? 0 : 1);
        const TOldDataVersions versions = OldDataVersions(c.version);
        TBinaryFilter reader(&stream, 0, &versions.reading);
        ASSERT_LT(reader.Read(u"RI", &entry), iosError);
        EXPECT_EQ(entry.GetLabelValue()->GetText(), QStringLiteral("Des"));
        EXPECT_EQ(entry.GetSourceLeft().GetValue(), left);
        EXPECT_EQ(entry.GetSourceRight().GetValue(), right);
        // Old data knows no page break: the entry keeps what it had.
        if (c.version < 0x08000042)
            EXPECT_TRUE(entry.HasPagebreak());
        else
            EXPECT_EQ(entry.HasPagebreak(), c.pagebreak);
    }
}

TEST_F(SelectorTest, OurEntryAlwaysWritesItsValuesBlockWithThePageBreak)
{
    TSelSourceList* list = NewList();
    TSelSource* entry = NewEntry(list);
    entry->GetLabelValue()->SetText(QStringLiteral("Des"));
    entry->GetSourceLeft().SetFromAudioID(pair->GetAudioID(0));
    entry->GetSourceRight().SetFromAudioID(pair->GetAudioID(1));
    entry->SetID(5, sidNormal);
    TQuorMemoryStream stream(1 << 12);
    {
        TBinaryFilter writer(&stream, 0, &ProjectFileVersion());
        ASSERT_LT(writer.Write(u"RI", entry), iosError);
    }
    const QByteArray bytes = stream.ToByteArray();
    const QByteArray expected =
        QByteArray::fromHex("050000110100000d03446573") +
        QByteArray::fromHex(QByteArray::number(pair->GetAudioID(0).GetValue(), 16).rightJustified(8, '0') +
                            QByteArray::number(pair->GetAudioID(1).GetValue(), 16).rightJustified(8, '0')) +
        QByteArray(1, '\0');
    EXPECT_TRUE(bytes.endsWith(expected)) << bytes.toHex(' ').constData() << " size " << bytes.size();
}

} // namespace
} // namespace krtest
