// Switch inserts (one stereo signal of their own, cleared from every
// reference when deleted, copied with the source the target accepts), input
// pools (a label of up to 36 characters and an item ID) and downmixes (their
// sources, their plug-in and its parameters as properties).
#include "AudioSideFixture.h"

#include "Downmix.h"
#include "InputPool.h"
#include "SwitchInsert.h"

#include "DSPPlugin.h"

#include "BlockFilterBinary32.h"
#include "QuorMemoryStream.h"

using namespace krtest;
using Quordspinfo_ns::IDSPPlugin;

namespace {

class InsertsAndPoolsTest : public AudioSideTest
{
protected:
    void SetUp() override
    {
        AudioSideTest::SetUp();
        inserts = std::make_unique<TKRObjectVec>(&TSwitchInsert::ClassID, device, 16, u"SwitchInsert", 0);
        pools = std::make_unique<TKRObjectVec>(&TInputPool::ClassID, device, 4, u"InputPool", 128);
    }
    void TearDown() override
    {
        inserts.reset();
        pools.reset();
        AudioSideTest::TearDown();
    }
    std::unique_ptr<TKRObjectVec> inserts;
    std::unique_ptr<TKRObjectVec> pools;
};

} // namespace

TEST_F(InsertsAndPoolsTest, SwitchInsertProvidesOneStereoSignal)
{
    auto* insert = dynamic_cast<TSwitchInsert*>(inserts->InsertNew(BO_END_POS));
    ASSERT_NE(insert, nullptr);
    ASSERT_EQ(insert->GetProviderCount(), 1u);
    EXPECT_EQ(insert->GetProvider(0)->GetKind(), quint32(AT_SWITCH_INS));
    const TAudioID* output = insert->GetAudioID(0, 0);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->GetProviderFormat(), quint32(AF_STEREO));
    EXPECT_EQ(output->GetDeviceID(), 5u);
    EXPECT_EQ(insert->GetTypeName(), QStringLiteral("SI"));
    for (const char* name : {"Label", "Source", "SelectorID"})
        EXPECT_TRUE(insert->HasProperty(QString::fromLatin1(name), false)) << name;

    // Deleting it clears every reference to its output.
    TAudioSink sink(device);
    sink.source.SetFromAudioID(*output);
    ASSERT_EQ(sink.source.GetValue(), output->GetValue());
    inserts->Delete(insert);
    EXPECT_EQ(sink.source.GetValue(), 0u);
}

TEST_F(InsertsAndPoolsTest, SwitchInsertCopyTakesAnAcceptedSource)
{
    auto* from = dynamic_cast<TSwitchInsert*>(inserts->InsertNew(BO_END_POS));
    auto* to = dynamic_cast<TSwitchInsert*>(inserts->InsertNew(BO_END_POS));
    ASSERT_TRUE(from && to);
    from->SetLabel(QStringLiteral("Ins"));
    from->Source().SetFromAudioID(TAudioID(project.get(), 0x05000003u));
    to->AssignFrom(from);
    EXPECT_EQ(to->GetLabel(), QStringLiteral("Ins"));
    EXPECT_EQ(to->Source().GetValue(), 0x05000003u);
    // A signal of another device is not taken.
    from->Source().SetValue(0x06000003u);
    to->AssignFrom(from);
    EXPECT_EQ(to->Source().GetValue(), 0x05000003u);
}

TEST_F(InsertsAndPoolsTest, InputPoolLabelIDAndStoredForm)
{
    auto* pool = dynamic_cast<TInputPool*>(pools->InsertNew(BO_END_POS));
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetID(), 1u);
    EXPECT_EQ(pool->GetItemIDProvider()->GetID(), 1u);
    EXPECT_EQ(pool->GetTypeName(), QStringLiteral("Pool"));
    EXPECT_TRUE(pool->SetLabel(QString(40, u'p')));
    EXPECT_EQ(pool->GetLabel(), QString(36, u'p'));

    auto* other = dynamic_cast<TInputPool*>(pools->InsertNew(BO_END_POS));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetID(), 2u);
    other->AssignFrom(pool);
    EXPECT_EQ(other->GetLabel(), QString(36, u'p'));

    TQuorMemoryStream stream(4096);
    {
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | 0x40), &ProjectFileVersion());
        ASSERT_LT(filter.Write(u"POOL", pool), iosError);
    }
    stream.seek(0);
    auto* read = dynamic_cast<TInputPool*>(pools->InsertNew(BO_END_POS));
    {
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | 0x40), &ProjectFileVersion());
        ASSERT_LT(filter.Read(u"POOL", read), iosError);
    }
    EXPECT_EQ(read->GetLabel(), QString(36, u'p'));
    pools->Delete(pool);
    EXPECT_EQ(pools->Size(), 2u);
}

TEST_F(InsertsAndPoolsTest, NewDownmixHasSixNamedSourcesAndItsPlugin)
{
    TKRObjectVec downmixes(&TDownmix::ClassID, device, 23, u"Downmix", 128);
    auto* downmix = dynamic_cast<TDownmix*>(downmixes.InsertNew(BO_END_POS));
    ASSERT_NE(downmix, nullptr);
    ASSERT_EQ(downmix->GetPlugins()->Size(), 1u);
    IDSPPlugin* plugin = (*downmix->GetPlugins())[0];
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->GetFunctionID(), 58);
    EXPECT_EQ(plugin->AsBlockObject()->GetID(), 58u * 256 + 1);
    const char* const names[] = {"Left", "Right", "Center", "LFE", "Left Surround", "Right Surround"};
    ASSERT_EQ(downmix->GetMCSources()->Size(), 6u);
    for (quint32 i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*downmix->GetMCSources())[i].GetValue(), 0u);
        EXPECT_EQ((*downmix->GetMCSources())[i].GetLabel(), QString::fromLatin1(names[i]));
        EXPECT_TRUE(downmix->HasProperty(QStringLiteral("MCSOURCE_%1").arg(i), false));
    }
    EXPECT_EQ(downmix->CountProperties(QStringLiteral("MC_SOURCES")), 6);
    ASSERT_EQ(downmix->GetProviderCount(), 2u);
    EXPECT_EQ(downmix->GetProvider(0)->GetKind(), quint32(AT_DOWNMIX));
    EXPECT_EQ(downmix->GetProvider(1)->GetInfoWord() & 0xFFFF, 8u);
    EXPECT_EQ(downmix->GetTypeName(), QStringLiteral("DMX"));

    // A copy within the device takes the sources, into another device it keeps its own.
    (*downmix->GetMCSources())[2].SetValue(0x05000011u);
    downmix->SetLabel(QStringLiteral("Mix"));
    auto* same = dynamic_cast<TDownmix*>(downmixes.InsertNew(BO_END_POS));
    plugin->SetParamLong(0, 0x12345678);
    same->AssignFrom(downmix);
    EXPECT_EQ((*same->GetMCSources())[2].GetValue(), 0x05000011u);
    EXPECT_EQ(same->GetLabel(), QStringLiteral("Mix"));
    ASSERT_EQ(same->GetPlugins()->Size(), 1u);
    EXPECT_EQ((*same->GetPlugins())[0]->GetParamLong(0), 0x12345678u);
    EXPECT_NE((*same->GetPlugins())[0], plugin);
    auto* elsewhere = AddDevice<TTestDevice>(6);
    TKRObjectVec others(&TDownmix::ClassID, elsewhere, 23, u"Downmix", 128);
    auto* foreign = dynamic_cast<TDownmix*>(others.InsertNew(BO_END_POS));
    ASSERT_NE(foreign, nullptr);
    foreign->AssignFrom(downmix);
    EXPECT_EQ((*foreign->GetMCSources())[2].GetValue(), 0u);
    EXPECT_EQ(foreign->GetLabel(), QStringLiteral("Mix"));
}
