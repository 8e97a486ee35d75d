// Fader layers: the name and letter (and the pot that follows them), the three
// consecutive logic addresses behind one stored base, the stored layout, the
// insert point, the DSP plug-in list shared across an input pool of a mixer
// with its undo steps, and which plug-ins the device excludes.
#include "AudioIDFixture.h"
#include "FakeHWDB.h"
#include "TraceRecorder.h"

#include "Audio.h"
#include "DSPFunctionsInfo.h"
#include "DSPPluginIDs.h"
#include "Fader.h"
#include "FaderCh.h"
#include "IEncoder.h"
#include "InputPool.h"
#include "Layer.h"
#include "LogicProviderID.h"
#include "Pot.h"
#include "PotProviderID.h"
#include "StringIniFile.h"

#include "MixerHelpers.h"

#include "BlockFilterBinary32.h"
#include "BlockFilterXML.h"
#include "HexBytes.h"
#include "IUndoManager.h"
#include "QuorMemoryStream.h"
#include "IItemIDProvider.h"

#include <QDomDocument>

using namespace krtest;
using Quordspinfo_ns::TDSPPluginID;

namespace {

// Texts of the undo records saved while the trace recorder listened.
QStringList SavedRecords(const TraceRecorder& trace)
{
    // The result keeps the order in which the records were traced and drops their IDs. Tests
    // narrow it further by the bracketed reason inside the text, such as "(Insert DSP Plugin", and
    // count the hits.
    QStringList saved;
    for (const auto& [id, text] : trace.lines)
        if (text.startsWith(QStringLiteral("Saving object ")))
            saved << text;
    return saved;
}

// DSP functions under the device's mask 4 (and one under mask 2 only).
const char Catalogue[] = "[EQNet]\r\nLabel = EQ\r\nFunctionID = 10\r\nDSPMask = 0x04\r\n\r\n"
                         "[AGCNet]\r\nLabel = AGC\r\nFunctionID = 12\r\nDSPMask = 0x04\r\n\r\n"
                         "[CompNet]\r\nLabel = Comp\r\nFunctionID = 13\r\nDSPMask = 0x04\r\n\r\n"
                         "[GateNet]\r\nLabel = Gate\r\nFunctionID = 14\r\nDSPMask = 0x02\r\n";

// Returns the object's bare block bytes. With the stream header and compression turned off, the
// block starts at byte 0, so tests can compare fixed offsets. Extra flags such as bffValuesOnly
// are merged into the options. ReadBinary must use the same base options to read the result.
QByteArray WriteBinary(IBlockObject* object, quint32 flags = 0)
{
    TQuorMemoryStream stream(8192);
    {
        // The filter lives in its own scope, so it is destroyed before the stream's memory is
        // copied out below.
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | 0x40 | flags),
                               &ProjectFileVersion());
        EXPECT_LT(filter.Write(u"LAYER", object), iosError);
    }
    // The bytes are deep-copied because the stream, and the memory it holds, ends with this
    // function.
    return QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
}

// Counterpart of WriteBinary. It hands back the filter's result instead of checking it, and
// callers assert that it is below iosError.
qint16 ReadBinary(IBlockObject* object, const QByteArray& bytes)
{
    TQuorMemoryStream stream(8192);
    stream.write(bytes);
    // Writing leaves the position at the end of the data, so the filter would find nothing to read
    // without going back to the start.
    stream.seek(0);
    TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | 0x40),
                           &ProjectFileVersion());
    return filter.Read(u"LAYER", object);
}

// The XML filter writes UTF-16 text, so the byte count is halved to get the number of characters
// passed to fromUtf16.
QString WriteXML(IBlockObject* object, quint32 flags = 0)
{
    TQuorMemoryStream stream(8192);
    TXMLFilter writer(&stream, bffNoStreamHeader | flags, nullptr);
    EXPECT_LT(writer.Write(u"LAYER", object), iosError);
    const QByteArray bytes = stream.ToByteArray();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

// The tags directly under the element, without block information.
QStringList ChildTags(const QDomElement& element)
{
    // Tags are listed in document order and repeats are kept, so two plug-ins show up as two equal
    // entries. That lets a comparison check order and count at once.
    QStringList tags;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.tagName() != QStringLiteral("BlockInfo"))
            tags << e.tagName();
    return tags;
}

// Plug-in types in list order, duplicates included. Tests compare whole lists with it, so a wrong
// position fails as well as a missing entry.
std::vector<quint8> Types(TLayer* layer)
{
    std::vector<quint8> types;
    for (quint32 i = 0; i < layer->Plugins().Size(); ++i)
        types.push_back(layer->Plugins()[i].GetValue());
    return types;
}

// Gives each test one device, two mixers with keys 0 and 1, and two input pools. Faders and
// channels are made by the tests through the helpers, because the mixer key and pool of each
// decide which layers share plug-ins.
class LayerTest : public AudioIDTest
{
protected:
    void SetUp() override
    {
        AudioIDTest::SetUp();
        db = std::make_unique<TFakeHWDB>();
        // The device offers functions whose DSPMask shares a bit with 4. EQ, AGC and Comp (0x04)
        // match, while Gate (0x02) gives 4 & 2 = 0 and stays out.
        db->partDefines[QStringLiteral("RESOURCE.DSP_PLUGIN_MASK")] = Hwinfo_ns::TResourceValue(4, 4);
        // The catalogue lives in a shared object that outlasts the fixture, which is why TearDown
        // clears it again.
        Dspfunctions_ns::GetDSPFunctionsInfo().Read(
            TStringIniFile(Catalogue, int(qstrlen(Catalogue)), false));
        // The device key 5 comes back as the top byte of the logic IDs built in the removal test,
        // so the two must change together.
        device = AddDevice<TNetDevice>(5);
        device->AddUnit(1);
        audio = device->GetAudioSystem();
        // Mixers are added in key order, so mixers[k] is the mixer with key k.
        for (quint8 key : {0, 1}) {
            mixers.push_back(AddMixer(device, key));
        }
        TKRObjectVec* pools = audio->GetVector(TAudio::InputPools);
        for (int i = 0; i < 2; ++i) {
            auto* pool = dynamic_cast<TInputPool*>(pools->InsertNew(BO_END_POS));
            ASSERT_NE(pool, nullptr);
            // The IDs are kept because the channel's "Pool" property takes an ID, with 0 meaning
            // no pool.
            poolIDs.push_back(pool->GetID());
        }
    }
    void TearDown() override
    {
        // The plain pointers are dropped before the base fixture tears down what they point to.
        // The fake hardware database goes last, so it still exists during that teardown and while
        // the catalogue is cleared.
        mixers.clear();
        audio = nullptr;
        device = nullptr;
        AudioIDTest::TearDown();
        Dspfunctions_ns::GetDSPFunctionsInfo().Clear();
        db.reset();
    }

    // Appends a fader and binds it to a mixer. Its layers take their mixer from it, so the key is
    // set before any channel is carried. An empty label leaves the fader's label untouched.
    TFader* NewFader(quint8 key, const QString& label = QString())
    {
        auto* fader = dynamic_cast<TFader*>(audio->GetVector(TAudio::Faders)->InsertNew(BO_END_POS));
        EXPECT_NE(fader, nullptr);
        fader->SetMixerKey(key);
        if (!label.isEmpty())
            fader->SetLabel(label);
        return fader;
    }
    // A channel of the mixer in the pool (0: none).
    TFaderCh* NewChannel(quint8 key, quint32 pool)
    {
        TFaderCh* channel = audio->InsertFaderCh(0);
        EXPECT_NE(channel, nullptr);
        channel->SetMixerKey(key);
        channel->SetPropUInt32(QStringLiteral("Pool"), pool);
        return channel;
    }
    // The layer of the slot that carries the channel.
    TLayer* Carry(TFader* fader, quint32 slot, TFaderCh* channel)
    {
        // Giving a slot a channel creates its layer if there is none, and the slot number is the
        // layer's ID: slot 0 has the letter A, slot 1 the letter B. On an occupied slot the
        // existing layer stays and only its channel changes.
        EXPECT_TRUE(fader->SetChannel(slot, channel, nullptr));
        auto* layer = dynamic_cast<TLayer*>(fader->GetLayers()->GetByID(slot));
        EXPECT_NE(layer, nullptr);
        return layer;
    }
    IUndoManager* Undo() { return project->GetUndoManager(); }
    // Address of a provider, after checking that it really has an offset. Without that check, a
    // provider with no address could slip into the sums below.
    quint16 First(ILogicProviderID* provider)
    {
        EXPECT_NE(provider->GetOffset(), TLogicProviderID::NoOffset);
        return provider->GetAddress();
    }

    std::unique_ptr<TFakeHWDB> db;
    TNetDevice* device = nullptr;
    TAudio* audio = nullptr;
    std::vector<TVirtualMixer*> mixers;
    std::vector<quint32> poolIDs;
};

} // namespace

// ---- names, mixer and insert point ---------------------------------------------------------------

TEST_F(LayerTest, NamedAfterItsFaderAndLetterAndItsPotFollowsARenumbering)
{
    // Slot 1 of fader "F3" gives the letter B, hence "F3B" for the layer and for the pot behind
    // it.
    TFader* fader = NewFader(1, QStringLiteral("F3"));
    TLayer* layer = Carry(fader, 1, NewChannel(1, 0));
    EXPECT_EQ(layer->GetTypeName(), QStringLiteral("Layer"));
    EXPECT_EQ(layer->GetDisplayName(), QStringLiteral("F3B"));
    EXPECT_EQ(layer->GetLabel(), QStringLiteral("F3B"));
    IEncoder* encoder = layer->GetLayerPotProvider()->GetEncoder();
    ASSERT_NE(encoder, nullptr);
    auto* pot = dynamic_cast<TPot*>(encoder->AsKRO());
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(pot->GetLabel(), QStringLiteral("F3B"));

    // The recorder starts only after the setup, so the records counted below come from the
    // renumbering alone.
    TraceRecorder trace;
    Undo()->BeginEditOperation();
    // Going from ID 1 to 0 turns the letter B into A. The pot keeps a label of its own, so it has
    // to be updated along with the ID, and that update must be saved exactly once.
    layer->SetID(0, sidNormal);
    Undo()->EndEditOperation(QStringLiteral("Move"));
    EXPECT_EQ(layer->GetDisplayName(), QStringLiteral("F3A"));
    EXPECT_EQ(pot->GetLabel(), QStringLiteral("F3A"));
    const QStringList saved = SavedRecords(trace);
    EXPECT_EQ(saved.filter(QStringLiteral("(Update Fader Pot. Label")).size(), 1)
        << saved.join(u'\n').toStdString();

    // A stored label wins over the display name.
    layer->SetLabel(QStringLiteral("Mine"));
    EXPECT_EQ(layer->GetLabel(), QStringLiteral("Mine"));
    EXPECT_EQ(layer->GetDisplayName(), QStringLiteral("F3A"));

    // The search looks at exactly these two properties.
    TObjectsList names;
    names.Add(TListObject(QStringLiteral("Label")));
    // The list starts with a "Label" entry and must end with two other names, so the call has to
    // replace the content and not append to it.
    EXPECT_TRUE(layer->GetSearchProperties(names));
    ASSERT_EQ(names.Size(), 2);
    EXPECT_EQ(names[0].Caption(), QStringLiteral("FaderChID"));
    EXPECT_EQ(names[1].Caption(), QStringLiteral("InsertSource"));
}

TEST_F(LayerTest, BelongsToItsFadersMixer)
{
    TFader* fader = NewFader(1);
    TLayer* layer = Carry(fader, 0, NewChannel(1, 0));
    EXPECT_EQ(layer->GetMixerKey(), 1u);
    EXPECT_EQ(layer->GetVirtualMixer(), static_cast<IVirtualMixer*>(mixers[1]));
    // The key is derived from the fader, so a layer refuses to have it set directly and keeps
    // reporting 1.
    EXPECT_FALSE(layer->SetMixerKey(0));
    EXPECT_EQ(layer->GetMixerKey(), 1u);

    // Without a fader: no mixer, and the letter alone.
    TLayer loose(audio);
    EXPECT_EQ(loose.GetOwningFader(), nullptr);
    EXPECT_EQ(loose.GetMixerKey(), 255u);
    EXPECT_EQ(loose.GetVirtualMixer(), nullptr);
    EXPECT_EQ(loose.GetDisplayName(), QStringLiteral("A"));
}

TEST_F(LayerTest, ANewLayerOwnsAStereoInsertPointAndOnePot)
{
    TLayer* layer = Carry(NewFader(0, QStringLiteral("F")), 2, NewChannel(0, 0));
    ASSERT_EQ(layer->GetProviderCount(), 1u);
    IAudioIDProvider* provider = layer->GetProvider(0);
    EXPECT_EQ(provider->GetKind(), 15u);
    // Only the low 16 bits of the info word are compared; whatever the upper half holds does not
    // matter here.
    EXPECT_EQ(provider->GetInfoWord() & 0xFFFF, 2u);
    TAudioID* left = layer->GetAudioID(0, 0);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetProviderFormat(), 1u);
    EXPECT_EQ(layer->InsertSource().GetValue(), left->GetValue());
    EXPECT_EQ(layer->GetPotProviderCount(), 1u);
    EXPECT_EQ(layer->GetPotProvider(true), layer->GetLayerPotProvider());
    EXPECT_EQ(layer->GetLayerPotProvider()->GetKind(), 25u);
    EXPECT_EQ(layer->GetLayerPotProvider()->GetCount(), 1u);

    // An insert source is always the first channel of its pair.
    TAudioID right = left->Detached();
    right.SetSubChannel(1);
    ASSERT_NE(right.GetValue(), left->GetValue());
    // The assignment reports success although the value is not taken as given: the right channel
    // is turned back into the left one, so the stored source stays the same.
    EXPECT_GT(layer->SetPropObject(QStringLiteral("InsertSource"), &right), 0);
    EXPECT_EQ(layer->InsertSource().GetValue(), left->GetValue());
}

// ---- logic addresses and stored form -----------------------------------------------------------

TEST_F(LayerTest, ThreeConsecutiveLogicAddressesBehindOneStoredBase)
{
    TFader* fader = NewFader(0);
    TLayer* layer = Carry(fader, 0, NewChannel(0, 0));
    TLayer* other = Carry(fader, 1, NewChannel(0, 0));
    ILogicIDProviding* logic = layer->AsLogicIDProviding();
    // With true, the call yields the one stored base provider whatever the index, here 7. With
    // false, indices 0 to 2 select the derived providers, and 3 yields null.
    ILogicProviderID* base = logic->GetLogicProvider(7, true);
    ASSERT_EQ(base, layer->GetLogicProviderID());
    EXPECT_EQ(base->GetKind(), 19u);
    EXPECT_EQ(base->GetCount(), 3u);
    EXPECT_EQ(logic->GetLogicProviderCount(true), 1u);
    EXPECT_EQ(logic->GetLogicProviderCount(false), 3u);
    const quint16 address = base->GetBase();
    struct Case
    {
        quint32 kind;
        quint8 type;
        const char* property;
    } const cases[] = {{0, 19, "FS_ProviderID"}, {1, 7, "PFLProviderID"}, {2, 8, "FaderFctProviderID"}};
    // Each derived address is the base plus its index. With a base of 100, FS_ProviderID is 100,
    // PFLProviderID 101 and FaderFctProviderID 102.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        ILogicProviderID* provider = logic->GetLogicProvider(c.kind, false);
        ASSERT_NE(provider, nullptr);
        EXPECT_EQ(provider->GetKind(), c.type);
        EXPECT_EQ(First(provider), address + c.kind);
        EXPECT_EQ(layer->GetPropUInt16(QLatin1String(c.property)), address + c.kind);
    }
    EXPECT_EQ(logic->GetLogicProvider(3, false), nullptr);
    EXPECT_EQ(layer->GetPropUInt16(QStringLiteral("BaseLogicProviderID")), address);
    // Another layer's block lies apart.
    const quint16 second = other->GetLogicProviderID()->GetBase();
    // Two blocks of three are apart when their bases differ by at least 3. Against a base of 100,
    // 103 passes, while 102 would share one address.
    EXPECT_TRUE(second >= address + 3 || second + 3 <= address);

    // Read back: the derived three follow the stored base again.
    const QByteArray bytes = WriteBinary(layer);
    // The copy gets the same parent as the original, so it belongs to the same fader while it is
    // read.
    TLayer copy(fader->GetLayers()->GetBlockObject());
    ASSERT_LT(ReadBinary(&copy, bytes), iosError);
    ILogicIDProviding* read = copy.AsLogicIDProviding();
    EXPECT_EQ(copy.GetLogicProviderID()->GetBase(), address);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        EXPECT_EQ(First(read->GetLogicProvider(c.kind, false)), address + c.kind);
    }
}

// By hand from the 32-bit block layout (ID, options, size, content): the layer's block, its values
// "BaseLogicProviderID" (16 bits), "FaderChID" (the fader channel's 16-bit item ID), "InsertSource"
// (32 bits) and "PotProviderID" (16 bits), then its plug-ins (block 2, a byte each) and its audio
// providers (block 128). With flag 0x800, the values alone.
TEST_F(LayerTest, StoredValuesInTheirOrderThenPluginsAndProviders)
{
    TFader* fader = NewFader(0);
    TFaderCh* channel = NewChannel(0, 0);
    TLayer* layer = Carry(fader, 1, channel);
    layer->AddDSPPlugin(TDSPPluginID(10));
    layer->AddDSPPlugin(TDSPPluginID(13));
    const auto hex = [](quint32 value, int digits) {
        return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0'));
    };
    // Block 1 with no options and a size of 0x0a: 2 + 2 + 4 + 2 = 10 bytes for the four values.
    // The digit counts passed to hex pad each value to its stored width.
    const QString values =
        QStringLiteral("00000001 00000000 0000000a %1 %2 %3 %4")
            .arg(hex(layer->GetLogicProviderID()->GetBase(), 4),
                 hex(channel->GetItemIDProvider()->GetID(), 4), hex(layer->InsertSource().GetValue(), 8),
                 hex(layer->GetLayerPotProvider()->GetAddress(), 4));
    const QByteArray bytes = WriteBinary(layer);
    // The outer size is taken from the output itself, since it also covers the audio providers,
    // whose content this test does not spell out.
    const QByteArray head = Hex("00000001 00000000") + bytes.mid(8, 4);
    // 12 bytes of layer header, 22 for the values block (12 + 10) and 14 for the plug-ins (12 +
    // 2). The bytes 0a and 0d are the plug-ins 10 and 13.
    EXPECT_EQ(bytes.left(12 + 22 + 14).toHex().toStdString(),
              (head + Hex(values.toLatin1().constData()) + Hex("00000002 00000000 00000002 0a0d"))
                  .toHex()
                  .toStdString());
    // 12 + 22 + 14 = 48, so the next block's ID starts here, and 0x80 is block 128.
    EXPECT_EQ(bytes.mid(48, 4).toHex().toStdString(), "00000080");

    const QByteArray only = WriteBinary(layer, bffValuesOnly);
    // With the values alone the outer size is known: 0x16 = 22, the values block with its own
    // 12-byte header.
    EXPECT_EQ(only.toHex().toStdString(),
              (Hex("00000001 00000000 00000016") + Hex(values.toLatin1().constData())).toHex().toStdString());

    // The names, in the XML form.
    QDomDocument document;
    ASSERT_TRUE(bool(document.setContent(WriteXML(layer))));
    const QDomElement root = document.elementsByTagName(QStringLiteral("LAYER")).item(0).toElement();
    EXPECT_EQ(ChildTags(root),
              (QStringList{QStringLiteral("Values"), QStringLiteral("DSPFcts"), QStringLiteral("APIDs")}));
    EXPECT_EQ(ChildTags(root.firstChildElement(QStringLiteral("Values"))),
              (QStringList{QStringLiteral("BaseLogicProviderID"), QStringLiteral("FaderChID"),
                           QStringLiteral("InsertSource"), QStringLiteral("PotProviderID")}));
    EXPECT_EQ(ChildTags(root.firstChildElement(QStringLiteral("DSPFcts"))),
              (QStringList{QStringLiteral("DSPFct"), QStringLiteral("DSPFct")}));
    ASSERT_TRUE(bool(document.setContent(WriteXML(layer, bffValuesOnly))));
    EXPECT_EQ(ChildTags(document.elementsByTagName(QStringLiteral("LAYER")).item(0).toElement()),
              QStringList{QStringLiteral("Values")});

    // Read back into a layer of the same fader.
    TLayer copy(fader->GetLayers()->GetBlockObject());
    ASSERT_LT(ReadBinary(&copy, bytes), iosError);
    // Only the channel's item ID is stored. The pointer check that follows shows that the copy
    // resolves it to the very same channel object.
    EXPECT_EQ(copy.GetPropUInt32(QStringLiteral("FaderChID")), channel->GetItemIDProvider()->GetID());
    EXPECT_EQ(copy.GetFaderChannel(), static_cast<IFaderCh*>(channel));
    EXPECT_EQ(copy.InsertSource().GetValue(), layer->InsertSource().GetValue());
    EXPECT_EQ(Types(&copy), (std::vector<quint8>{10, 13}));
    EXPECT_EQ(copy.GetLayerPotProvider()->GetCount(), 1u);
}

TEST_F(LayerTest, ATemplateGivesItsSettingsButNotItsAddresses)
{
    TFader* first = NewFader(0);
    TFader* second = NewFader(0);
    TLayer* model = Carry(first, 0, NewChannel(0, 0));
    // Type 21 is not in the test catalogue. AddDSPPlugin takes it all the same, so the list can
    // hold types that the catalogue does not know.
    model->AddDSPPlugin(TDSPPluginID(21));
    ASSERT_TRUE(second->SetChannel(2, NewChannel(0, 0), model));
    auto* copy = dynamic_cast<TLayer*>(second->GetLayers()->GetByID(2));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetID(), 2u);
    EXPECT_EQ(Types(copy), std::vector<quint8>{21});
    // The insert source is a setting and is copied as it stands. The audio ID of the copy's own
    // insert point is an address and must be new, as must its logic base and pot address.
    EXPECT_EQ(copy->InsertSource().GetValue(), model->InsertSource().GetValue());
    EXPECT_NE(copy->GetLogicProviderID()->GetBase(), model->GetLogicProviderID()->GetBase());
    EXPECT_NE(copy->GetLayerPotProvider()->GetAddress(), model->GetLayerPotProvider()->GetAddress());
    EXPECT_NE(copy->GetAudioID(0, 0)->GetValue(), model->GetAudioID(0, 0)->GetValue());
    // The new pot is named after the copy's own fader and letter, not after the model's.
    EXPECT_EQ(copy->GetLayerPotProvider()->GetEncoder()->AsKRO()->AsEditObject()->GetName(),
              copy->GetDisplayName());
}

TEST_F(LayerTest, ARemovedLayerLeavesNoReferencesToItsAddresses)
{
    TFader* fader = NewFader(0);
    TLayer* layer = Carry(fader, 0, NewChannel(0, 0));
    TLayer* other = Carry(fader, 1, NewChannel(0, 0));
    // A full logic ID carries the device key in its top byte and the address below it: address
    // 0x0123 on device 5 is 0x05000123.
    const quint32 deviceBits = 5u << 24;
    TLogicID pfl(device, project->GetRegisteredValues(1), QStringLiteral("Ref"), 0);
    pfl.SetValue(deviceBits | First(layer->GetLogicProvider(1, false)));
    // The control case: a reference to the neighbouring layer on the same fader must survive the
    // removal.
    TLogicID kept(device, project->GetRegisteredValues(1), QStringLiteral("Kept"), 0);
    kept.SetValue(deviceBits | First(other->GetLogicProvider(1, false)));
    TAudioSink insert(device, 30);
    insert.source.SetFromAudioID(*layer->GetAudioID(0, 0));
    // The address is noted beforehand because the layer must not be used once its slot has been
    // emptied.
    const quint16 pot = layer->GetLayerPotProvider()->GetAddress();
    ASSERT_NE(audio->GetPot(pot), nullptr);

    // A null channel removes the layer from the slot. References to its PFL address and insert
    // point are cleared with it, and its pot disappears from the audio system.
    ASSERT_TRUE(fader->SetChannel(0, nullptr, nullptr));
    EXPECT_EQ(pfl.GetValue(), 0u);
    EXPECT_NE(kept.GetValue(), 0u);
    EXPECT_FALSE(insert.source.IsAssigned());
    EXPECT_EQ(audio->GetPot(pot), nullptr);
}

// ---- DSP plug-ins and input pools --------------------------------------------------------------

TEST_F(LayerTest, ClearingTheFaderChannelEmptiesThePlugins)
{
    TLayer* layer = Carry(NewFader(0), 0, NewChannel(0, poolIDs[0]));
    layer->AddDSPPlugin(TDSPPluginID(10));
    ASSERT_NE(layer->GetFaderChannel(), nullptr);
    layer->SetPropUInt32(QStringLiteral("FaderChID"), 0);
    EXPECT_EQ(layer->GetFaderChannel(), nullptr);
    EXPECT_EQ(layer->GetDSPPlugins()->Size(), 0u);
}

TEST_F(LayerTest, AddAndRemoveTouchOnlyTheLayer)
{
    TLayer* layer = Carry(NewFader(0), 0, NewChannel(0, poolIDs[0]));
    // Same mixer and same pool as the first layer, so any spreading of AddDSPPlugin or
    // RemoveDSPPluginOfType would show up here.
    TLayer* mate = Carry(NewFader(0), 0, NewChannel(0, poolIDs[0]));
    Undo()->BeginEditOperation();
    ASSERT_NE(layer->AddDSPPlugin(TDSPPluginID(10)), nullptr);
    layer->AddDSPPlugin(TDSPPluginID(12));
    layer->AddDSPPlugin(TDSPPluginID(10));
    EXPECT_EQ(layer->GetDSPPluginCount(10), 2u);
    EXPECT_EQ(layer->GetDSPPluginCount(13), 0u);
    // One call removes one entry, the first of its type: {10, 12, 10} becomes {12, 10}.
    EXPECT_TRUE(layer->RemoveDSPPluginOfType(TDSPPluginID(10)));
    EXPECT_FALSE(layer->RemoveDSPPluginOfType(TDSPPluginID(13)));
    Undo()->EndEditOperation(QStringLiteral("Plain"));
    EXPECT_EQ(Types(layer), (std::vector<quint8>{12, 10}));
    EXPECT_TRUE(Types(mate).empty());
    // Even inside an edit operation, these two methods save nothing, so no undo step arises. Edits
    // that must be undoable go through InsertDSPPlugin, MoveDSPPlugin and DeleteDSPPlugin.
    EXPECT_EQ(Undo()->GetLastStep(), nullptr);
    // Another object is no layer: nothing to take over.
    layer->CopyDSPPluginsFrom(nullptr);
    EXPECT_EQ(Types(layer), (std::vector<quint8>{12, 10}));
}

// Pool P of mixer 0 on two faders; another pool and no pool in mixer 0; pool P in mixer 1.
TEST_F(LayerTest, EditsReachEveryLayerOfThePoolInTheMixer)
{
    const quint32 p = poolIDs[0];
    TLayer* a = Carry(NewFader(0), 0, NewChannel(0, p));
    TLayer* b = Carry(NewFader(0), 1, NewChannel(0, p));
    TLayer* otherPool = Carry(NewFader(0), 0, NewChannel(0, poolIDs[1]));
    TLayer* noPool = Carry(NewFader(0), 0, NewChannel(0, 0));
    TLayer* otherMixer = Carry(NewFader(1), 0, NewChannel(1, p));
    // Same pool but another mixer. The distinct entry 21 reveals both a list that was overwritten
    // and one that was added to.
    otherMixer->AddDSPPlugin(TDSPPluginID(21));

    TraceRecorder trace;
    Undo()->BeginEditOperation();
    // The list grows from {10} to {10, 13} by appending, then to {10, 12, 13} by inserting at
    // index 1.
    EXPECT_TRUE(a->InsertDSPPlugin(0, TDSPPluginID(10)));
    EXPECT_TRUE(a->InsertDSPPlugin(BO_END_POS, TDSPPluginID(13)));
    EXPECT_TRUE(a->InsertDSPPlugin(1, TDSPPluginID(12)));
    Undo()->EndEditOperation(QStringLiteral("Insert"));
    const std::vector<quint8> inserted{10, 12, 13};
    EXPECT_EQ(Types(a), inserted);
    EXPECT_EQ(Types(b), inserted);
    EXPECT_TRUE(Types(otherPool).empty());
    EXPECT_TRUE(Types(noPool).empty());
    EXPECT_EQ(Types(otherMixer), std::vector<quint8>{21});
    const QStringList saved = SavedRecords(trace);
    EXPECT_EQ(saved.filter(QStringLiteral("(Insert DSP Plugin")).size(), 3)
        << saved.join(u'\n').toStdString();
    // The edited layer is saved under the insert and the pool's other layer under the update. With
    // one other layer in the pool, three inserts give three records of each.
    EXPECT_EQ(saved.filter(QStringLiteral("(UpdatePoolProcessings")).size(), 3);

    // Moving and deleting on the other layer of the pool.
    EXPECT_TRUE(b->MoveDSPPlugin(0, 2));
    EXPECT_EQ(Types(a), (std::vector<quint8>{12, 13, 10}));
    EXPECT_TRUE(b->DeleteDSPPlugin(1));
    EXPECT_EQ(Types(a), (std::vector<quint8>{12, 10}));
    EXPECT_EQ(Types(b), (std::vector<quint8>{12, 10}));

    // A layer without pool keeps its edits.
    EXPECT_TRUE(noPool->InsertDSPPlugin(0, TDSPPluginID(14)));
    EXPECT_EQ(Types(noPool), std::vector<quint8>{14});
    EXPECT_EQ(Types(a), (std::vector<quint8>{12, 10}));
    EXPECT_EQ(Types(otherMixer), std::vector<quint8>{21});

    // One undo step gives every layer of the pool its list back.
    Undo()->BeginEditOperation();
    EXPECT_TRUE(a->DeleteDSPPlugin(0));
    Undo()->EndEditOperation(QStringLiteral("Delete"));
    EXPECT_EQ(Types(b), std::vector<quint8>{10});
    Undo()->Undo();
    EXPECT_EQ(Types(a), (std::vector<quint8>{12, 10}));
    EXPECT_EQ(Types(b), (std::vector<quint8>{12, 10}));
}

TEST_F(LayerTest, ALayerThatJoinsAPoolTakesItsPlugins)
{
    const quint32 p = poolIDs[0];
    TLayer* member = Carry(NewFader(0), 0, NewChannel(0, p));
    EXPECT_TRUE(member->InsertDSPPlugin(0, TDSPPluginID(10)));
    // The pool's list reaches a new layer, whatever it held before.
    TFader* fader = NewFader(0);
    TLayer* joining = Carry(fader, 3, NewChannel(0, 0));
    joining->AddDSPPlugin(TDSPPluginID(21));
    // The slot is already occupied, so the layer object stays and the pointer remains valid.
    // Joining the pool replaces its 21 with the pool's list and does not merge the two.
    ASSERT_TRUE(fader->SetChannel(3, NewChannel(0, p), nullptr));
    EXPECT_EQ(Types(joining), std::vector<quint8>{10});
    // A channel of no pool, or of the pool in another mixer, brings nothing.
    ASSERT_TRUE(fader->SetChannel(3, NewChannel(0, 0), nullptr));
    // Leaving the pool does not empty the layer; it keeps the list it last had.
    EXPECT_EQ(Types(joining), std::vector<quint8>{10});
    TFader* elsewhere = NewFader(1);
    TLayer* alone = Carry(elsewhere, 0, NewChannel(1, p));
    EXPECT_TRUE(Types(alone).empty());

    // The pool update of a channel that is on no layer does nothing.
    audio->SyncPoolProcessings(NewChannel(0, p));
    EXPECT_EQ(Types(member), std::vector<quint8>{10});
}

TEST_F(LayerTest, EditsOutsideTheListChangeNothing)
{
    TLayer* layer = Carry(NewFader(0), 0, NewChannel(0, poolIDs[0]));
    layer->AddDSPPlugin(TDSPPluginID(10));
    layer->AddDSPPlugin(TDSPPluginID(12));
    Undo()->BeginEditOperation();
    // With two entries, an insert may go to index 0, 1 or 2, where 2 appends. Deleting and both
    // ends of a move need an existing entry, so 2 is already outside for them.
    EXPECT_FALSE(layer->InsertDSPPlugin(3, TDSPPluginID(13)));
    EXPECT_FALSE(layer->DeleteDSPPlugin(2));
    EXPECT_FALSE(layer->MoveDSPPlugin(0, 2));
    EXPECT_FALSE(layer->MoveDSPPlugin(5, 0));
    // A move onto its own place counts as success but saves nothing, which is why there is still
    // no undo step afterwards.
    EXPECT_TRUE(layer->MoveDSPPlugin(1, 1));
    Undo()->EndEditOperation(QStringLiteral("Nothing"));
    EXPECT_EQ(Types(layer), (std::vector<quint8>{10, 12}));
    EXPECT_EQ(Undo()->GetLastStep(), nullptr);
    EXPECT_TRUE(layer->InsertDSPPlugin(2, TDSPPluginID(13)));
    EXPECT_EQ(Types(layer), (std::vector<quint8>{10, 12, 13}));
}

TEST_F(LayerTest, ExcludedPluginsByTheDeviceMaskAndTheCatalogueTerms)
{
    // Compression excludes the AGC.
    db->keyTerms[QStringLiteral("ExclFaderProcAGCNet")] = {{13, QStringLiteral("13")},
                                                           {0x7FFFFFFA, QStringLiteral("NONE")}};
    // The term is stored under the section name of the plug-in that gets excluded: the AGCNet
    // entry lists 13, so AGC is barred while the layer holds Comp. The reverse does not follow.
    TLayer* layer = Carry(NewFader(0), 0, NewChannel(0, 0));
    struct Case
    {
        quint8 type;
        // Whether the layer holds plug-in 13 while the question is asked.
        bool held;
        bool excluded;
        const char* why;
    } const cases[] = {
        {10, false, false, "offered, no terms"},
        {12, false, false, "offered, nothing it names is held"},
        {12, true, true, "offered, a held plug-in excludes it"},
        {13, true, false, "offered, held itself"},
        {14, false, true, "only under another mask"},
        {99, false, true, "not in the catalogue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The list is emptied for each case, so a 13 from an earlier round cannot exclude the AGC
        // in a later one.
        layer->Plugins().Clear();
        if (c.held)
            layer->AddDSPPlugin(TDSPPluginID(13));
        EXPECT_EQ(layer->IsDSPPluginExcluded(c.type), c.excluded);
    }
    // A device that offers no plug-ins excludes them all.
    db->partDefines[QStringLiteral("RESOURCE.DSP_PLUGIN_MASK")] = Hwinfo_ns::TResourceValue(0, 4);
    // With an empty layer no term can apply, so the mask of 0 alone excludes type 10. The same
    // type was allowed above, so the changed mask takes effect on the next query.
    layer->Plugins().Clear();
    EXPECT_TRUE(layer->IsDSPPluginExcluded(10));
}
