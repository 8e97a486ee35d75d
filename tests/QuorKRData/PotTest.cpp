// Pots and soft pots: a pot's provider, type, limits and XML class from its
// address, the balance pots of the audio system with their partner rule, the
// soft pot's stored properties and its values bound to its pot, the pot
// clean-up after loading, the fader channel's and the layer's pots, and a
// project with pots that saves and loads back equal.
#include "PotFixture.h"

#include "Fader.h"
#include "FaderCh.h"
#include "Layer.h"

#include "HexBytes.h"

#include "BlockFilterBinary32.h"
#include "QuorMemoryStream.h"

using namespace krtest;

namespace {

QByteArray WriteObject(IBlockObject* object, const char16_t* name)
{
    TQuorMemoryStream stream(8192);
    {
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | 0x40),
                               &ProjectFileVersion());
        EXPECT_LT(filter.Write(name, object), iosError);
    }
    return QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
}

qint16 ReadObject(IBlockObject* object, const char16_t* name, const QByteArray& bytes)
{
    TQuorMemoryStream stream(8192);
    stream.write(bytes);
    stream.seek(0);
    TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | 0x40),
                           &ProjectFileVersion());
    return filter.Read(name, object);
}

// One block of the 32-bit binary format: ID, options 0, size, content.
QByteArray Block(quint32 id, const QByteArray& content)
{
    QByteArray block = QByteArray::fromHex(QByteArray::number(id, 16).rightJustified(8, '0'));
    block += QByteArray(4, '\0');
    block += QByteArray::fromHex(QByteArray::number(content.size(), 16).rightJustified(8, '0'));
    return block + content;
}

qint8 Int8(TKRObject* object, const char* name)
{
    return qint8(object->GetPropInt8(QString::fromLatin1(name)));
}

} // namespace

TEST_F(PotTest, APotTakesItsProviderTypeAndLimitsFromItsAddress)
{
    const struct Case
    {
        quint32 kind;
        qint8 min, max, def;
        const char* xmlClass;
    } cases[] = {
        {1, -101, 0, 0, "ENCODERTYPE.ETNONE"},  {3, -101, 0, 0, "ENCODERTYPE.ETNONE"},
        {4, -30, 10, 0, "ENCODERTYPE.ETNONE"},  {6, -101, 0, 0, "ENCODERTYPE.ETSOFTWAREPROVIDER"},
        {25, -101, 0, 0, "ENCODERTYPE.ETNONE"}, {20, -5, 3, 1, "ENCODERTYPE.ETNONE"},
        // A fader encoder's pot takes the fader encoders' class, which keeps a pot's label and limits.
        {22, -5, 3, 1, "ENCODERTYPE.ETFADERENCODER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TPotOwner* owner = AddOwner(device);
        TPotProviderID provider(owner, c.kind, 1, true, nullptr);
        auto* pot = dynamic_cast<TPot*>(audio->InsertPot());
        ASSERT_NE(pot, nullptr);
        EXPECT_EQ(pot->GetXMLClassName().toUpper(), QStringLiteral("ENCODERTYPE.ETNONE"));
        // Values a type without limits keeps.
        pot->SetPropInt8(QStringLiteral("Min"), -5);
        pot->SetPropInt8(QStringLiteral("Max"), 3);
        pot->SetPropInt8(QStringLiteral("Default"), 1);
        pot->SetID(provider.GetAddress(), sidNormal);
        EXPECT_EQ(pot->GetPotProvider(), &provider);
        EXPECT_EQ(pot->GetPotType(), c.kind);
        EXPECT_EQ(pot->GetPropUInt32(QStringLiteral("Type")), c.kind);
        EXPECT_EQ(pot->GetXMLClassName().toUpper(), QLatin1String(c.xmlClass));
        EXPECT_EQ(Int8(pot, "Min"), c.min);
        EXPECT_EQ(Int8(pot, "Max"), c.max);
        EXPECT_EQ(Int8(pot, "Default"), c.def);
        EXPECT_EQ(pot->GetAddrOffset(), 0u);
        audio->GetPots()->Delete(pot);
    }

    // A pot with no provider at its address.
    auto* orphan = dynamic_cast<TPot*>(audio->InsertPot());
    ASSERT_NE(orphan, nullptr);
    orphan->SetID(0x1FF, sidNormal);
    EXPECT_EQ(orphan->GetPotProvider(), nullptr);
    EXPECT_EQ(orphan->GetAddrOffset(), 0u);
    EXPECT_EQ(orphan->GetPotType(), 0u);
    EXPECT_EQ(orphan->GetLocalNumber(1), 0u);
    EXPECT_EQ(orphan->GetIOUnit(true), nullptr);
    // In the list the element is named after its class; its own element name is "POT".
    EXPECT_EQ(QString::fromUtf16(TPot(nullptr).GetElemName()), QStringLiteral("POT"));
    EXPECT_EQ(orphan->GetTypeName(), QStringLiteral("Pot"));
    EXPECT_EQ(orphan->AsEncoder(), static_cast<IEncoder*>(orphan));
}

TEST_F(PotTest, APotsClassFollowsEveryTypeItIsGivenAndTwoPotsKeepTheirOwn)
{
    auto* pot = dynamic_cast<TPot*>(audio->InsertPot());
    auto* other = dynamic_cast<TPot*>(audio->InsertPot());
    ASSERT_NE(pot, nullptr);
    ASSERT_NE(other, nullptr);
    other->SetPropUInt32(QStringLiteral("Type"), 22);
    // Back and forth between types with and without a class of their own, an undefined type
    // among them: each step names the class of the type just set, never that of an earlier one.
    const struct Step
    {
        quint32 type;
        const char* xmlClass;
    } steps[] = {
        {6, "ENCODERTYPE.ETSOFTWAREPROVIDER"}, {22, "ENCODERTYPE.ETFADERENCODER"},
        {6, "ENCODERTYPE.ETSOFTWAREPROVIDER"}, {1, "ENCODERTYPE.ETNONE"},
        {6, "ENCODERTYPE.ETSOFTWAREPROVIDER"}, {99, "ENCODERTYPE.ETNONE"},
        {22, "ENCODERTYPE.ETFADERENCODER"},    {0, "ENCODERTYPE.ETNONE"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.type);
        pot->SetPropUInt32(QStringLiteral("Type"), step.type);
        EXPECT_EQ(pot->GetXMLClassName().toUpper(), QLatin1String(step.xmlClass));
        EXPECT_EQ(pot->HasProperty(QStringLiteral("Function"), false), step.type == 22);
        EXPECT_EQ(other->GetXMLClassName().toUpper(), QStringLiteral("ENCODERTYPE.ETFADERENCODER"));
    }
    // A pot read over another takes the stream's type and class.
    pot->SetPropUInt32(QStringLiteral("Type"), 6);
    const QByteArray bytes = WriteObject(pot, u"Pot");
    ASSERT_LT(ReadObject(other, u"Pot", bytes), iosError);
    EXPECT_EQ(other->GetPropUInt32(QStringLiteral("Type")), 6u);
    EXPECT_EQ(other->GetXMLClassName().toUpper(), QStringLiteral("ENCODERTYPE.ETSOFTWAREPROVIDER"));
    EXPECT_FALSE(other->HasProperty(QStringLiteral("Function"), false));
}

// The type property is looked up once while the set stays as it is; taken away and made again,
// the one there now is read.
TEST_F(PotTest, APotWhoseTypePropertyWasTakenAwayFollowsTheOneMadeAgain)
{
    auto* pot = dynamic_cast<TPot*>(audio->InsertPot());
    ASSERT_NE(pot, nullptr);
    pot->SetPropUInt32(QStringLiteral("Type"), 22);
    ASSERT_EQ(pot->GetXMLClassName().toUpper(), QStringLiteral("ENCODERTYPE.ETFADERENCODER"));
    ASSERT_TRUE(pot->DeleteProperty(QStringLiteral("Type")));
    // The next change finds no type: the plain pot's class, whose set makes the type again.
    pot->SetPropInt32(QStringLiteral("Min"), -20);
    EXPECT_EQ(pot->GetXMLClassName().toUpper(), QStringLiteral("ENCODERTYPE.ETNONE"));
    ASSERT_TRUE(pot->HasProperty(QStringLiteral("Type"), false));
    EXPECT_FALSE(pot->HasProperty(QStringLiteral("Function"), false));
    pot->SetPropUInt32(QStringLiteral("Type"), 6);
    EXPECT_EQ(pot->GetXMLClassName().toUpper(), QStringLiteral("ENCODERTYPE.ETSOFTWAREPROVIDER"));
    pot->SetPropUInt32(QStringLiteral("Type"), 22);
    EXPECT_EQ(pot->GetXMLClassName().toUpper(), QStringLiteral("ENCODERTYPE.ETFADERENCODER"));
    EXPECT_EQ(Int8(pot, "Min"), -20);
}

TEST_F(PotTest, APotWithoutOwnLabelShowsItsSourceAndKeepsItsStoredLabel)
{
    TPotOwner* owner = AddOwner(device);
    owner->SetLabel(QStringLiteral("Host"));
    TPotProviderID provider(owner, 3, 1, true, nullptr);
    auto* pot = dynamic_cast<TPot*>(provider.GetOrCreateEncoder(QString(), false));
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(pot->GetLabel(), QStringLiteral("Ch Pot. Host"));
    ASSERT_TRUE(pot->SetLabel(QStringLiteral("Gain")));
    EXPECT_EQ(pot->GetPropertyText(QStringLiteral("Label"), nullptr, QString()), QStringLiteral("Gain"));

    // Stored in the XML-defined values; the copy's label is the stored one.
    const QByteArray bytes = WriteObject(pot, u"POT");
    TPot copy(audio->GetPots());
    ASSERT_LT(ReadObject(&copy, u"POT", bytes), iosError);
    EXPECT_EQ(copy.GetID(), pot->GetID());
    EXPECT_EQ(copy.GetLabel(), QStringLiteral("Gain"));
    EXPECT_EQ(copy.GetPropUInt32(QStringLiteral("Type")), 3u);
    EXPECT_EQ(Int8(&copy, "Min"), -101);
    // Emptied again, it shows its source.
    EXPECT_TRUE(copy.SetLabel(QString()));
    EXPECT_EQ(copy.GetLabel(), QStringLiteral("Ch Pot. Host"));
}

TEST_F(PotTest, BalancePotsAreCreatedLabelledAndRenamedInPairs)
{
    const quint32 kinds[] = {16, 18, 17, 19};
    const char* labels[] = {"Balance 1", "Balance 1", "Balance 2", "Balance 2"};
    audio->CreateBalancePots();
    ASSERT_EQ(audio->GetPots()->Size(), 4u);
    TPot* pots[4] = {};
    for (quint32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        TPotProviderID* provider = audio->GetBalancePotProvider(i);
        ASSERT_NE(provider, nullptr);
        EXPECT_EQ(provider->GetKind(), kinds[i]);
        pots[i] = PotAt(provider->GetAddress());
        ASSERT_NE(pots[i], nullptr);
        EXPECT_EQ(pots[i]->GetPotType(), kinds[i]);
        EXPECT_EQ(pots[i]->GetLabel(), QLatin1String(labels[i]));
        EXPECT_EQ(audio->GetPot(pots[i]->GetID()), static_cast<IEncoder*>(pots[i]));
    }
    // The pair's right pot is the next address.
    EXPECT_EQ(pots[1]->GetID(), pots[0]->GetID() + 1);
    EXPECT_EQ(pots[0]->GetEncoderLabel(true), QStringLiteral("Balance 1L"));
    EXPECT_EQ(pots[1]->GetEncoderLabel(true), QStringLiteral("Balance 1R"));
    EXPECT_EQ(pots[0]->GetEncoderLabel(false), QStringLiteral("Balance 1"));

    EXPECT_TRUE(pots[0]->SetLabel(QStringLiteral("Pan A")));
    EXPECT_EQ(pots[1]->GetLabel(), QStringLiteral("Pan A"));
    EXPECT_EQ(pots[2]->GetLabel(), QStringLiteral("Balance 2"));
    // The right one alone does not rename its partner.
    EXPECT_TRUE(pots[1]->SetLabel(QStringLiteral("Pan B")));
    EXPECT_EQ(pots[0]->GetLabel(), QStringLiteral("Pan A"));
    EXPECT_TRUE(pots[2]->SetLabel(QStringLiteral("Pan C")));
    EXPECT_EQ(pots[3]->GetLabel(), QStringLiteral("Pan C"));
    EXPECT_EQ(pots[1]->GetLabel(), QStringLiteral("Pan B"));

    // Made again, they are the same pots.
    audio->CreateBalancePots();
    EXPECT_EQ(audio->GetPots()->Size(), 4u);
    EXPECT_EQ(pots[0]->GetLabel(), QStringLiteral("Balance 1"));

    // Deleting the audio system gives the addresses back and deletes the pots.
    TPotHolder* reference = AddHolder(DeviceRef(pots[3]->GetID()));
    const std::size_t ranges = device->GetAllocatedPotRanges().size();
    audio->BeforeDelete();
    EXPECT_EQ(device->GetAllocatedPotRanges().size(), ranges - 4);
    EXPECT_EQ(audio->GetPots()->Size(), 0u);
    EXPECT_EQ(reference->pot.GetValue(), 0u);
}

TEST_F(PotTest, ADeviceReadOverItselfKeepsItsBalancePots)
{
    audio->CreateBalancePots();
    std::vector<quint16> addresses;
    for (quint32 i = 0; i < TAudio::BalancePotCount; ++i)
        addresses.push_back(audio->GetBalancePotProvider(i)->GetAddress());
    // A copy reads into the live device after its children's BeforeDelete, as a device
    // replacement does; the audio system is one of those children.
    device->CopyFrom(device, nullptr);
    project->RunAfterLoadProcs();
    ASSERT_EQ(audio->GetPots()->Size(), 4u);
    for (quint32 i = 0; i < TAudio::BalancePotCount; ++i) {
        SCOPED_TRACE(i);
        TPotProviderID* provider = audio->GetBalancePotProvider(i);
        EXPECT_EQ(provider->GetCount(), 1u);
        EXPECT_EQ(provider->GetAddress(), addresses[i]);
        ASSERT_NE(PotAt(addresses[i]), nullptr);
        EXPECT_EQ(PotAt(addresses[i])->GetPotProvider(), provider);
    }
}

TEST_F(PotTest, ASoftPotFollowsItsProviderAndSharesItsPotsValues)
{
    auto* soft = dynamic_cast<TSoftPot*>(audio->InsertSoftPot());
    ASSERT_NE(soft, nullptr);
    TPotProviderID* provider = soft->GetProvider();
    EXPECT_EQ(provider->GetKind(), 6u);
    EXPECT_EQ(provider->GetCount(), 1u);
    EXPECT_EQ(soft->GetID(), provider->GetAddress());
    EXPECT_EQ(soft->GetPotType(), 6u);
    EXPECT_EQ(soft->GetPotProviderCount(), 1u);
    EXPECT_EQ(soft->GetPotProvider(false), provider);
    EXPECT_EQ(QString::fromUtf16(TSoftPot(nullptr).GetElemName()), QStringLiteral("SOFTPOT"));
    TPot* pot = PotAt(soft->GetID());
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(pot->GetLabel(), QStringLiteral("Soft Pot."));
    EXPECT_EQ(pot->GetXMLClassName().toUpper(), QStringLiteral("ENCODERTYPE.ETSOFTWAREPROVIDER"));
    EXPECT_EQ(soft->GetLabel(), QStringLiteral("Soft Pot."));
    EXPECT_EQ(Int8(soft, "Min"), -101);

    // Changes of the pot reach the soft pot, and the other way round.
    pot->SetLabel(QStringLiteral("Level"));
    pot->SetPropInt8(QStringLiteral("Max"), 6);
    EXPECT_EQ(soft->GetLabel(), QStringLiteral("Level"));
    EXPECT_EQ(soft->GetPropertyText(QStringLiteral("Label"), nullptr, QString()), QStringLiteral("Level"));
    EXPECT_EQ(Int8(soft, "Max"), 6);
    soft->SetPropInt8(QStringLiteral("Default"), -20);
    EXPECT_EQ(Int8(pot, "Default"), -20);
    EXPECT_EQ(soft->SetPropText(QStringLiteral("Label"), QStringLiteral("Phones")), 1);
    EXPECT_EQ(pot->GetLabel(), QStringLiteral("Phones"));
    EXPECT_TRUE(soft->SetLabel(QStringLiteral("Talk")));
    EXPECT_EQ(pot->GetLabel(), QStringLiteral("Talk"));

    // Deleted, it takes its pot and the references to it along.
    TPotHolder* reference = AddHolder(DeviceRef(soft->GetID()));
    const quint32 id = soft->GetID();
    ASSERT_TRUE(audio->DeleteSoftPot(id));
    EXPECT_EQ(PotAt(id), nullptr);
    EXPECT_EQ(reference->pot.GetValue(), 0u);
    EXPECT_FALSE(audio->DeleteSoftPot(id));
}

TEST_F(PotTest, ASoftPotStoresItsAddressMixerAndStore)
{
    auto* soft = dynamic_cast<TSoftPot*>(audio->InsertSoftPot());
    ASSERT_NE(soft, nullptr);
    ASSERT_EQ(soft->GetID(), 5u); // after the four balance pot addresses
    soft->SetPropUInt8(QStringLiteral("MixerID"), 2);
    soft->SetPropUInt8(QStringLiteral("Store"), 7);
    // No "Values" block, no XML-defined values: the provider's base, "MixerID", "Store".
    const QByteArray fixture = Hex("00000005 00000000 00000004  0005 02 07");
    EXPECT_EQ(WriteObject(soft, u"SOFTPOT").toHex(), fixture.toHex());
    EXPECT_EQ(WriteObject(soft, u"SOFTPOT").toHex(), fixture.toHex());

    // Read into another soft pot: it takes the stored address as its sibling ID.
    TSoftPot copy(audio->GetVector(TAudio::SoftPots));
    ASSERT_LT(ReadObject(&copy, u"SOFTPOT", Hex("00000005 00000000 00000004  0009 03 01")), iosError);
    EXPECT_EQ(copy.GetProvider()->GetAddress(), 9u);
    EXPECT_EQ(copy.GetID(), 9u);
    EXPECT_EQ(copy.GetPropUInt8(QStringLiteral("MixerID")), 3u);
    EXPECT_EQ(copy.GetPropUInt8(QStringLiteral("Store")), 1u);
    // "PotProviderID" is read only.
    copy.SetPropUInt32(QStringLiteral("PotProviderID"), 44);
    EXPECT_EQ(copy.GetProvider()->GetAddress(), 9u);
}

TEST_F(PotTest, PotsWithoutIDOrProviderAndSoftPotsWithoutPotGoAfterLoading)
{
    // An audio system by hand: the balance providers at 1 to 4; pots 0 (no ID), 0x30 (no
    // provider) and 2 (balance 1 right); soft pots 2 (it has its pot) and 9 (it has none).
    const QByteArray values = Block(1, Hex("0001 0002 0003 0004"));
    const QByteArray pots = Block(7, Block(0, {}) + Block(0x30, {}) + Block(2, {}));
    const QByteArray softPots = Block(22, Block(2, Hex("0002 FF 00")) + Block(9, Hex("0009 FF 00")));
    const QByteArray stream = Block(8, values + pots + softPots);

    TNetDevice* loaded = AddDevice<TNetDevice>(7);
    TAudio* target = loaded->GetAudioSystem();
    ASSERT_LT(ReadObject(target, u"AUDIO", stream), iosError);
    ASSERT_EQ(target->GetPots()->Size(), 3u);
    ASSERT_EQ(target->GetVector(TAudio::SoftPots)->Size(), 2u);
    EXPECT_EQ(target->GetBalancePotProvider(1)->GetAddress(), 2u);

    TraceRecorder trace;
    project->RunAfterLoadProcs();
    EXPECT_EQ(TraceTexts(trace, TAudio::TracePotCleanUp),
              (QStringList{QStringLiteral("Pot (Pot 1) had no ID. Deleted."),
                           QStringLiteral("Pot 48 had no provider. Deleted."),
                           QStringLiteral("SoftPot 9 had no provider. Deleted.")}));
    ASSERT_EQ(target->GetPots()->Size(), 1u);
    EXPECT_NE(target->GetPot(2), nullptr);
    ASSERT_EQ(target->GetVector(TAudio::SoftPots)->Size(), 1u);
    EXPECT_EQ(target->GetVector(TAudio::SoftPots)->GetByIndex(0)->GetID(), 2u);
}

TEST_F(PotTest, APotIsKeptOnlyForAnAddressItsOwnDeviceProvides)
{
    // Two audio systems by hand, balance providers at 1 to 4 and at 5 to 8. The second holds pots
    // at 6 (its own), 3 (the first's only), 0x30 (none's) and 7 (its own, after a deletion).
    const auto audio = [](const QByteArray& balance, const QByteArray& pots) {
        return Block(8, Block(1, balance) + Block(7, pots) + Block(22, {}));
    };
    TAudio* first = AddDevice<TNetDevice>(7)->GetAudioSystem();
    TAudio* second = AddDevice<TNetDevice>(8)->GetAudioSystem();
    ASSERT_LT(ReadObject(first, u"AUDIO", audio(Hex("0001 0002 0003 0004"), Block(3, {}))), iosError);
    ASSERT_LT(ReadObject(second, u"AUDIO",
                         audio(Hex("0005 0006 0007 0008"), Block(6, {}) + Block(3, {}) + Block(0x30, {}) + Block(7, {}))),
              iosError);
    ASSERT_EQ(second->GetPots()->Size(), 4u);

    TraceRecorder trace;
    project->RunAfterLoadProcs();
    EXPECT_EQ(TraceTexts(trace, TAudio::TracePotCleanUp),
              (QStringList{QStringLiteral("Pot 3 had no provider. Deleted."),
                           QStringLiteral("Pot 48 had no provider. Deleted.")}));
    EXPECT_NE(first->GetPot(3), nullptr);
    ASSERT_EQ(second->GetPots()->Size(), 2u);
    EXPECT_NE(second->GetPot(6), nullptr);
    EXPECT_NE(second->GetPot(7), nullptr);
}

TEST_F(PotTest, AFaderChannelsPotComesWithTheChannelAndFollowsItsLabel)
{
    TFaderCh* channel = audio->InsertFaderCh(0);
    ASSERT_NE(channel, nullptr);
    TPotProviderID* provider = channel->GetChannelPotProvider();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->GetKind(), 3u);
    EXPECT_EQ(provider->GetCount(), 1u);
    EXPECT_EQ(channel->GetPotProviderCount(), 1u);
    EXPECT_EQ(channel->GetPotProvider(true), nullptr);
    EXPECT_EQ(channel->GetPotProvider(false), provider);
    EXPECT_EQ(channel->AsPotIDProviding(), static_cast<IPotIDProviding*>(channel));
    EXPECT_EQ(channel->GetPropUInt32(QStringLiteral("ChannelPotProviderID")), provider->GetAddress());
    TPot* pot = PotAt(provider->GetAddress());
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(pot->GetPotType(), 3u);
    EXPECT_EQ(Int8(pot, "Min"), -101);
    // Without a label of its own the pot shows the channel.
    EXPECT_EQ(pot->GetLabel(), QStringLiteral("Ch Pot. %1").arg(channel->GetID()));

    channel->SetPropText(QStringLiteral("Label"), QStringLiteral("Host"));
    EXPECT_EQ(pot->GetLabel(), QStringLiteral("Pot. Host"));
    channel->SetPropText(QStringLiteral("Label"), QStringLiteral("Guest"));
    EXPECT_EQ(pot->GetLabel(), QStringLiteral("Pot. Guest"));
    // A name of the user's stays.
    pot->SetLabel(QStringLiteral("Gain"));
    channel->SetPropText(QStringLiteral("Label"), QStringLiteral("Band"));
    EXPECT_EQ(pot->GetLabel(), QStringLiteral("Gain"));

    // Deleted, the channel gives its address back and its pot goes.
    const quint16 address = provider->GetAddress();
    const std::size_t ranges = device->GetAllocatedPotRanges().size();
    ASSERT_TRUE(audio->DeleteFaderCh(channel->GetID()));
    EXPECT_EQ(PotAt(address), nullptr);
    EXPECT_EQ(device->GetAllocatedPotRanges().size(), ranges - 1);
}

TEST_F(PotTest, ALayerOwnsOnePotAddressNamedAfterItsFaderAndLetter)
{
    auto* fader = dynamic_cast<TFader*>(audio->GetVector(TAudio::Faders)->InsertNew(BO_END_POS));
    ASSERT_NE(fader, nullptr);
    fader->SetLabel(QStringLiteral("F3"));
    TFaderCh* channel = audio->InsertFaderCh(0);
    ASSERT_NE(channel, nullptr);
    ASSERT_TRUE(fader->SetChannel(1, channel, nullptr));
    auto* layer = dynamic_cast<TLayer*>(fader->GetLayers()->GetByID(1));
    ASSERT_NE(layer, nullptr);
    TPotProviderID* provider = layer->GetLayerPotProvider();
    EXPECT_EQ(provider->GetKind(), 25u);
    EXPECT_EQ(provider->GetCount(), 1u);
    EXPECT_EQ(layer->GetPotProvider(false), provider);
    TPot* pot = PotAt(provider->GetAddress());
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(pot->GetLabel(), QStringLiteral("F3B"));

    // A new letter renames the pot, as one undo step.
    Undo()->BeginEditOperation();
    layer->SetID(0, sidNormal);
    Undo()->EndEditOperation(QStringLiteral("Move"));
    EXPECT_EQ(pot->GetLabel(), QStringLiteral("F3A"));
    ASSERT_NE(Undo()->GetLastStep(), nullptr);
    EXPECT_GE(Undo()->GetLastStep()->CountSaved(pot), 1);

    // Stored with the layer: the copy owns the same address.
    const QByteArray bytes = WriteObject(layer, u"LAYER");
    TLayer copy(fader->GetLayers()->GetBlockObject());
    ASSERT_LT(ReadObject(&copy, u"LAYER", bytes), iosError);
    EXPECT_EQ(copy.GetLayerPotProvider()->GetAddress(), provider->GetAddress());
    EXPECT_EQ(copy.GetLayerPotProvider()->GetCount(), 1u);

    // Removed from the fader, the layer gives its address up and its pot goes.
    const quint16 address = provider->GetAddress();
    ASSERT_TRUE(fader->SetChannel(0, nullptr, nullptr));
    EXPECT_EQ(PotAt(address), nullptr);
}

TEST_F(PotTest, AProjectWithPotsSavesAndLoadsBackEqual)
{
    auto* net = dynamic_cast<TNetDevice*>(project->GetNetDevices()->InsertNew(BO_END_POS));
    ASSERT_NE(net, nullptr);
    // The snapshot positions every device has once it was set up or read.
    net->InitSnapshotChannelPositions();
    TAudio* a = net->GetAudioSystem();
    a->CreateBalancePots();
    for (int i = 0; i < 3; ++i) {
        TFaderCh* channel = a->InsertFaderCh(0);
        ASSERT_NE(channel, nullptr);
        channel->SetPropText(QStringLiteral("Label"), QStringLiteral("Mic %1").arg(i));
    }
    auto* soft = dynamic_cast<TSoftPot*>(a->InsertSoftPot());
    ASSERT_NE(soft, nullptr);
    soft->SetLabel(QStringLiteral("Monitor"));
    // The project's own pots: a global pot.
    project->GetGlobalData()->AddGlobalPot(2)->AsEditObject()->SetName(QStringLiteral("Studio"));

    QByteArray bytes;
    ASSERT_LT(TKRProjectFile::Write(*project, TKRProjectFile::KindDVB, bytes), iosError);
    TKRProject copy(nullptr, 0, nullptr);
    ASSERT_LT(TKRProjectFile::Read(bytes, copy), iosError);
    copy.RunAfterLoadProcs();

    auto* read = dynamic_cast<TNetDevice*>(copy.GetNetDevices()->GetByID(net->GetID()));
    ASSERT_NE(read, nullptr);
    TAudio* b = read->GetAudioSystem();
    // Every pot survived the clean-up: its provider is found at its address.
    ASSERT_EQ(b->GetPots()->Size(), a->GetPots()->Size());
    for (quint32 i = 0; i < a->GetPots()->Size(); ++i) {
        auto* mine = dynamic_cast<TPot*>(a->GetPots()->GetByIndex(i));
        auto* theirs = dynamic_cast<TPot*>(b->GetPots()->GetByIndex(i));
        ASSERT_TRUE(mine && theirs);
        SCOPED_TRACE(mine->GetLabel().toStdString());
        EXPECT_EQ(theirs->GetID(), mine->GetID());
        EXPECT_EQ(theirs->GetLabel(), mine->GetLabel());
        EXPECT_EQ(theirs->GetPotType(), mine->GetPotType());
        EXPECT_NE(theirs->GetPotProvider(), nullptr);
    }
    for (quint32 i = 0; i < TAudio::BalancePotCount; ++i)
        EXPECT_EQ(b->GetBalancePotProvider(i)->GetAddress(), a->GetBalancePotProvider(i)->GetAddress());
    TKRObjectVec* channels = b->GetVector(TAudio::FaderChs);
    ASSERT_EQ(channels->Size(), 3u);
    for (quint32 i = 0; i < 3; ++i) {
        auto* mine = dynamic_cast<TFaderCh*>(a->GetVector(TAudio::FaderChs)->GetByIndex(i));
        auto* theirs = dynamic_cast<TFaderCh*>(channels->GetByIndex(i));
        ASSERT_TRUE(mine && theirs);
        EXPECT_EQ(theirs->GetChannelPotProvider()->GetAddress(), mine->GetChannelPotProvider()->GetAddress());
        EXPECT_EQ(b->GetPot(theirs->GetChannelPotProvider()->GetAddress())->GetEncoderLabel(false),
                  QStringLiteral("Pot. Mic %1").arg(i));
    }
    ASSERT_EQ(b->GetVector(TAudio::SoftPots)->Size(), 1u);
    auto* readSoft = dynamic_cast<TSoftPot*>(b->GetVector(TAudio::SoftPots)->GetByIndex(0));
    ASSERT_NE(readSoft, nullptr);
    EXPECT_EQ(readSoft->GetID(), soft->GetID());
    EXPECT_EQ(readSoft->GetLabel(), QStringLiteral("Monitor"));
    EXPECT_EQ(Int8(readSoft, "Min"), -101);

    auto* global = dynamic_cast<TKRObject*>(copy.GetGlobalData()->GetGlobalPots()->GetByID(2));
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->GetLabel(), QStringLiteral("Studio"));

    // Stored again, the loaded device and global pots give the same bytes as the originals.
    EXPECT_EQ(WriteObject(read, u"DEVICE").toHex(), WriteObject(net, u"DEVICE").toHex());
    EXPECT_EQ(WriteObject(copy.GetGlobalData()->GetGlobalPots(), u"GLOBALPOTS").toHex(),
              WriteObject(project->GetGlobalData()->GetGlobalPots(), u"GLOBALPOTS").toHex());
}
