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
#include "IQuorProperty.h"
#include "QuorMemoryStream.h"

using namespace krtest;
using Quordspinfo_ns::IDSPPlugin;

namespace {

// Adds one vector of switch inserts and one of input pools to the audio fixture, both built on its
// device. The downmix tests create their own vectors inside the test body instead.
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
        // Both vectors were built on the fixture's device, so they are released before the base
        // class takes down its own set-up.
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
    // The fixture's device has number 5, which is also the top byte of the signal values written
    // by hand below, such as 0x05000003.
    EXPECT_EQ(output->GetDeviceID(), 5u);
    EXPECT_EQ(insert->GetTypeName(), QStringLiteral("SI"));
    for (const char* name : {"Label", "Source", "SelectorID"})
        EXPECT_TRUE(insert->HasProperty(QString::fromLatin1(name), false)) << name;

    // Deleting it clears every reference to its output.
    TAudioSink sink(device);
    sink.source.SetFromAudioID(*output);
    // The reference has to hold the output before the delete, or the 0 expected afterwards would
    // prove nothing.
    ASSERT_EQ(sink.source.GetValue(), output->GetValue());
    // Neither insert nor output is used after this call; the result is read from sink, which lives
    // on.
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
    // Label and source travel in the same call. The top byte of 0x05000003 is 5, the number of the
    // target's own device, so the source is accepted.
    to->AssignFrom(from);
    EXPECT_EQ(to->GetLabel(), QStringLiteral("Ins"));
    EXPECT_EQ(to->Source().GetValue(), 0x05000003u);
    // A signal of another device is not taken.
    from->Source().SetValue(0x06000003u);
    // Only the top byte differs now, 6 instead of 5. The target keeps the value of the first copy
    // rather than falling back to 0.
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
    // Text that is too long is cut, not refused: 40 characters go in, the call still returns true
    // and 36 remain.
    EXPECT_TRUE(pool->SetLabel(QString(40, u'p')));
    EXPECT_EQ(pool->GetLabel(), QString(36, u'p'));

    auto* other = dynamic_cast<TInputPool*>(pools->InsertNew(BO_END_POS));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetID(), 2u);
    other->AssignFrom(pool);
    EXPECT_EQ(other->GetLabel(), QString(36, u'p'));

    TQuorMemoryStream stream(4096);
    {
        // The inner scope ends the writing filter before the stream is rewound and read. Writer
        // and reader get the same options, so both agree that the data has no stream header and is
        // not compressed.
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | 0x40), &ProjectFileVersion());
        ASSERT_LT(filter.Write(u"POOL", pool), iosError);
    }
    // Writing left the position behind the data, so the reader needs it back at the start.
    stream.seek(0);
    auto* read = dynamic_cast<TInputPool*>(pools->InsertNew(BO_END_POS));
    {
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | 0x40), &ProjectFileVersion());
        ASSERT_LT(filter.Read(u"POOL", read), iosError);
    }
    EXPECT_EQ(read->GetLabel(), QString(36, u'p'));
    pools->Delete(pool);
    // Three pools were inserted (pool, other and read), so one deletion leaves two.
    EXPECT_EQ(pools->Size(), 2u);
}

TEST_F(InsertsAndPoolsTest, NewDownmixHasSixNamedSourcesAndItsPlugin)
{
    TKRObjectVec downmixes(&TDownmix::ClassID, device, 23, u"Downmix", 128);
    auto* downmix = dynamic_cast<TDownmix*>(downmixes.InsertNew(BO_END_POS));
    ASSERT_NE(downmix, nullptr);
    // InsertNew alone gives the downmix its plug-in; the test adds none.
    ASSERT_EQ(downmix->GetPlugins()->Size(), 1u);
    IDSPPlugin* plugin = (*downmix->GetPlugins())[0];
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->GetFunctionID(), 58);
    // The block ID carries the function ID above the low byte and 1 in it: 58 * 256 + 1 = 14849,
    // or 0x3A01, the form in which the storage test looks for it.
    EXPECT_EQ(plugin->AsBlockObject()->GetID(), 58u * 256 + 1);
    const char* const names[] = {"Left", "Right", "Center", "LFE", "Left Surround", "Right Surround"};
    ASSERT_EQ(downmix->GetMCSources()->Size(), 6u);
    // Label and property follow the same index from 0: source 2 is "Center" and appears as the
    // property MCSOURCE_2.
    for (quint32 i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*downmix->GetMCSources())[i].GetValue(), 0u);
        EXPECT_EQ((*downmix->GetMCSources())[i].GetLabel(), QString::fromLatin1(names[i]));
        EXPECT_TRUE(downmix->HasProperty(QStringLiteral("MCSOURCE_%1").arg(i), false));
    }
    EXPECT_EQ(downmix->CountProperties(QStringLiteral("MC_SOURCES")), 6);
    ASSERT_EQ(downmix->GetProviderCount(), 2u);
    EXPECT_EQ(downmix->GetProvider(0)->GetKind(), quint32(AT_DOWNMIX));
    // Only the low 16 bits are compared; the upper half of the info word is left open.
    EXPECT_EQ(downmix->GetProvider(1)->GetInfoWord() & 0xFFFF, 8u);
    EXPECT_EQ(downmix->GetTypeName(), QStringLiteral("DMX"));

    // A copy within the device takes the sources, into another device it keeps its own.
    (*downmix->GetMCSources())[2].SetValue(0x05000011u);
    downmix->SetLabel(QStringLiteral("Mix"));
    auto* same = dynamic_cast<TDownmix*>(downmixes.InsertNew(BO_END_POS));
    // The word is set after same was created, so 0x12345678 can reach same only through
    // AssignFrom.
    plugin->SetParamLong(0, 0x12345678);
    same->AssignFrom(downmix);
    EXPECT_EQ((*same->GetMCSources())[2].GetValue(), 0x05000011u);
    EXPECT_EQ(same->GetLabel(), QStringLiteral("Mix"));
    ASSERT_EQ(same->GetPlugins()->Size(), 1u);
    EXPECT_EQ((*same->GetPlugins())[0]->GetParamLong(0), 0x12345678u);
    // The parameter values are copied but the plug-in object is not shared, so each downmix can be
    // changed without the other following.
    EXPECT_NE((*same->GetPlugins())[0], plugin);
    auto* elsewhere = AddDevice<TTestDevice>(6);
    TKRObjectVec others(&TDownmix::ClassID, elsewhere, 23, u"Downmix", 128);
    auto* foreign = dynamic_cast<TDownmix*>(others.InsertNew(BO_END_POS));
    ASSERT_NE(foreign, nullptr);
    // Source 2 names a signal of device 5 and the target sits on device 6, so the target's source
    // stays at its initial 0 while the label is still copied.
    foreign->AssignFrom(downmix);
    EXPECT_EQ((*foreign->GetMCSources())[2].GetValue(), 0u);
    EXPECT_EQ(foreign->GetLabel(), QStringLiteral("Mix"));
}

namespace {

// The downmix plug-in's default word: Surround 30 (bits 22-29), LFE 501 (13-21), Center 30 (6-12).
constexpr quint32 DefaultDownmixWord = 30u << 22 | 501u << 13 | 30u << 6;

// Reads four bytes, highest first, so 00 00 3A 01 gives 0x3A01; at + 3 must still lie inside the
// array. Each byte passes through quint8 because char may be signed, and a byte from 0x80 up would
// otherwise fill the higher bits with ones.
quint32 BigEndianWord(const QByteArray& b, qsizetype at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 | quint32(quint8(b[at + 2])) << 8 |
           quint32(quint8(b[at + 3]));
}

} // namespace

TEST_F(InsertsAndPoolsTest, DownmixShowsEachParameterOfItsPlugin)
{
    TKRObjectVec downmixes(&TDownmix::ClassID, device, 23, u"Downmix", 128);
    auto* downmix = dynamic_cast<TDownmix*>(downmixes.InsertNew(BO_END_POS));
    ASSERT_NE(downmix, nullptr);
    IDSPPlugin* plugin = (*downmix->GetPlugins())[0];
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->GetParamLong(0), DefaultDownmixWord);

    // Named by the parameters of "Downmix", with their limits and defaults, in group 5.
    const struct
    {
        const char* name;
        qint32 min, max, def;
    } params[] = {
        {"TotalMix", 0, 1, 0},  {"Surround", 0, 251, 30}, {"LFE", 0, 501, 501},
        {"Center", 0, 121, 30}, {"LR", 0, 61, 0},
    };
    // The expected count comes from the table, so a parameter added to the group fails here until
    // it has a row.
    EXPECT_EQ(downmix->CountProperties(QStringLiteral("PARAMS")), int(std::size(params)));
    EXPECT_EQ(downmix->GetGroupID(QStringLiteral("PARAMS")), TDownmix::ParamsGroup);
    for (const auto& p : params) {
        SCOPED_TRACE(p.name);
        IQuorProperty* property = downmix->FindProperty(QLatin1String(p.name), false);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->GetGroupID(), TDownmix::ParamsGroup);
        const ttyp* type = property->GetDescription().Type;
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->Type, TQuorPropertyData::VT_I4);
        EXPECT_EQ(qint32(type->Minimum), p.min);
        EXPECT_EQ(qint32(type->Maximum), p.max);
        EXPECT_EQ(int(type->Default), p.def);
        // The default in the type description and the value read from a new plug-in come by
        // different ways, and both must match the table.
        EXPECT_EQ(downmix->GetPropInt32(QLatin1String(p.name)), p.def);
    }

    // Written through the property, the parameter's own bits of the word change.
    const struct
    {
        const char* name;
        int value;
        quint32 word;
    } writes[] = {
        {"Center", 100, (DefaultDownmixWord & ~(0x7Fu << 6)) | 100u << 6},
        {"TotalMix", 1, (DefaultDownmixWord & ~(0x7Fu << 6)) | 100u << 6 | 1u << 30},
        {"LR", 70, (DefaultDownmixWord & ~(0x7Fu << 6)) | 100u << 6 | 1u << 30 | 61u}, // clamped to the Max
    };
    // The rows build on each other, as all write to the same plug-in: 0x07BEA780 becomes
    // 0x07BEB900 with Center 100, 0x47BEB900 with TotalMix 1 and 0x47BEB93D with LR 61. Reordering
    // them needs new expected words.
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        downmix->SetPropInt32(QLatin1String(w.name), w.value);
        EXPECT_EQ(plugin->GetParamLong(0), w.word);
    }
    // Reading back gives the clamped 61, not the 70 that was written.
    EXPECT_EQ(downmix->GetPropInt32(QStringLiteral("LR")), 61);
    // The other direction: a value set on the plug-in itself is seen by the property, which
    // therefore keeps no copy of its own. Parameter 1 is Surround, the second row of the table
    // above.
    plugin->SetParm(1, 251, false);
    EXPECT_EQ(downmix->GetPropInt32(QStringLiteral("Surround")), 251);
}

TEST_F(InsertsAndPoolsTest, StoredDownmixKeepsItsPluginAndParameters)
{
    TKRObjectVec downmixes(&TDownmix::ClassID, device, 23, u"Downmix", 128);
    auto* downmix = dynamic_cast<TDownmix*>(downmixes.InsertNew(BO_END_POS));
    ASSERT_NE(downmix, nullptr);
    downmix->SetPropInt32(QStringLiteral("Center"), 100);
    downmix->SetPropInt32(QStringLiteral("LFE"), 7);
    // Both fields are cleared first, since OR alone cannot turn off bits of the defaults. What
    // remains is 0x07800000 for Surround; Center 100 adds 0x1900 and LFE 7 adds 0xE000, giving
    // 0x0780F900.
    const quint32 word = (DefaultDownmixWord & ~(0x7Fu << 6) & ~(0x1FFu << 13)) | 100u << 6 | 7u << 13;
    ASSERT_EQ((*downmix->GetPlugins())[0]->GetParamLong(0), word);

    TQuorMemoryStream stream(4096);
    {
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression), &ProjectFileVersion());
        ASSERT_LT(filter.Write(u"DMX", downmix), iosError);
    }
    const QByteArray bytes(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));

    // By hand from the 32-bit block layout (ID, options, size, content): "&Plugins" (2) holds the
    // plug-in under its ID 58 * 256 + 1, with its empty values block and its one word.
    const QByteArray plugins = QByteArray::fromHex("00000002 00000000 00000028"
                                                   "00003a01 00000000 0000001c"
                                                   "00000001 00000000 00000000"
                                                   "00000002 00000000 00000004" +
                                                   QByteArray::number(word, 16).rightJustified(8, '0'));
    const qsizetype at = bytes.indexOf(plugins);
    EXPECT_GE(at, 0) << bytes.toHex().toStdString();
    // The expected run is 52 bytes long and ends with the parameter word, so the word starts 48
    // bytes after the match.
    EXPECT_EQ(BigEndianWord(bytes, at + plugins.size() - 4), word);

    stream.seek(0);
    auto* read = dynamic_cast<TDownmix*>(downmixes.InsertNew(BO_END_POS));
    ASSERT_NE(read, nullptr);
    {
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression), &ProjectFileVersion());
        ASSERT_LT(filter.Read(u"DMX", read), iosError);
    }
    // The new downmix already had a plug-in before the read. A size of 1 shows that the stored one
    // does not end up beside it as a second.
    ASSERT_EQ(read->GetPlugins()->Size(), 1u);
    IDSPPlugin* plugin = (*read->GetPlugins())[0];
    EXPECT_EQ(plugin->AsBlockObject()->GetID(), 0x3A01u);
    EXPECT_EQ(plugin->GetParamLong(0), word);
    EXPECT_EQ(read->GetPropInt32(QStringLiteral("Center")), 100);
    EXPECT_EQ(read->GetPropInt32(QStringLiteral("LFE")), 7);
    EXPECT_EQ(read->CountProperties(QStringLiteral("PARAMS")), 5);
    // The read downmix's properties reach its own plug-in.
    read->SetPropInt32(QStringLiteral("Surround"), 0);
    EXPECT_EQ(plugin->GetParm(1), 0);
    // The downmix that was written still has its default Surround of 30, so the two share no
    // plug-in.
    EXPECT_EQ((*downmix->GetPlugins())[0]->GetParm(1), 30);
}
