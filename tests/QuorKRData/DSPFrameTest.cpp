// A device's DSP frame: its values as a new frame holds them, its stored
// values, and the clock choices the units of the controller domain offer.
#include "SeedDeviceFixture.h"

#include "DSPFrame.h"
#include "FakeProjectObjects.h"

#include "BlockFilterXML.h"

#include "QuorMemoryStream.h"

#include <QRegularExpression>

namespace {

using namespace krtest;

using DSPFrame = SeedDeviceTest;

QString WriteXML(TDSPFrame* frame)
{
    TQuorMemoryStream stream(4096);
    TXMLFilter writer(&stream, bffNoStreamHeader, nullptr);
    EXPECT_LT(writer.Write(u"FRAME", frame), iosError);
    const QByteArray bytes = stream.ToByteArray();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

void ReadXML(TDSPFrame* frame, const QString& xml)
{
    TQuorMemoryStream stream(4096);
    stream.write(reinterpret_cast<const char*>(xml.utf16()), xml.size() * 2);
    stream.seek(0);
    TXMLFilter reader(&stream, bffNoStreamHeader, nullptr);
    ASSERT_LT(reader.Read(u"FRAME", frame), iosError);
}

// The choices of the list as "value text".
QStringList Choices(TDSPFrame* frame, const char* list, bool* offered = nullptr)
{
    TObjectsList choices(nullptr, QStringLiteral("Choices"));
    const bool result = frame->GetPropertyValueList(QString::fromLatin1(list), &choices);
    if (offered)
        *offered = result;
    QStringList texts;
    for (const TListObject& entry : choices)
        texts << QStringLiteral("%1 %2").arg(entry.GetValue()).arg(entry.Caption());
    return texts;
}

TEST_F(DSPFrame, NewFrameHoldsItsDefaults)
{
    TDSPFrame* frame = device->GetFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetPowerSupply(), 0x10);
    EXPECT_EQ(frame->GetSyncSlot1(), 0);
    EXPECT_EQ(frame->GetSyncSlot2(), 0);
    EXPECT_EQ(frame->GetPropUInt32(QStringLiteral("SyncSlot1")), 0u);
    EXPECT_EQ(frame->GetDisplayText(), QStringLiteral("DSP Frame I/O"));
    TObjectsList search;
    ASSERT_TRUE(frame->GetSearchProperties(search));
    QStringList names;
    for (const TListObject& entry : search)
        names << entry.Caption();
    EXPECT_EQ(names, QStringList({"SyncSource1", "SyncSource2", "Sync44kHz"}));

    // A standard device takes both sources from slot 9.
    TFakeDevice standard(project.get(), 70);
    standard.kind = 2;
    TDSPFrame inStandard(&standard);
    EXPECT_EQ(inStandard.AsBO()->GetID(), 6u);
    EXPECT_EQ(inStandard.GetSyncSlot1(), 9);
    EXPECT_EQ(inStandard.GetSyncSlot2(), 9);
    EXPECT_EQ(inStandard.GetPowerSupply(), 0x10);
}

TEST_F(DSPFrame, OptionPropertiesShareOneStoredByte)
{
    TDSPFrame* frame = device->GetFrame();
    ASSERT_EQ(frame->SetPropUInt32(QStringLiteral("Sync44kHz"), 1), 1);
    EXPECT_EQ(frame->GetSyncOptions(), 0x80);
    const QString xml = WriteXML(frame);
    // The XML form drops the dot of "SyncOptions.Value".
    EXPECT_TRUE(xml.contains(QStringLiteral("<SyncOptionsValue>0x80</SyncOptionsValue>")));
    // Only the option byte carries the options; no property of its own is stored.
    EXPECT_FALSE(xml.contains(QStringLiteral("Sync44kHz")));

    // Read from a stream made by hand from the written one: options 0x05, frame type 4,
    // power supplies 0x31 and 0x02, second option byte 0x40.
    QString edited = xml;
    const auto set = [&edited](const char* name, const QString& value) {
        const QString tag = QString::fromLatin1(name);
        const QRegularExpression element(QStringLiteral("<%1>[^<]*</%1>").arg(QRegularExpression::escape(tag)));
        ASSERT_TRUE(edited.contains(element)) << name;
        edited.replace(element, QStringLiteral("<%1>%2</%1>").arg(tag, value));
    };
    set("SyncOptionsValue", QStringLiteral("0x05"));
    set("DSPFrameType", QStringLiteral("0x00000004"));
    set("PowerSupplyValue", QStringLiteral("0x31"));
    set("PowerSupplyExtraValue", QStringLiteral("0x02"));
    set("SyncOptions2Value", QStringLiteral("0x40"));
    set("SyncSource2", QStringLiteral("0xfffffffe"));
    TDSPFrame back(device, frame->AsBO()->GetID());
    ReadXML(&back, edited);
    EXPECT_EQ(back.GetPropUInt32(QStringLiteral("BNC1_WC_Phase0")), 1u);
    EXPECT_EQ(back.GetPropUInt32(QStringLiteral("BNC1_WC_Termination")), 1u);
    EXPECT_EQ(back.GetPropUInt32(QStringLiteral("BNC2_WC_Phase0")), 0u);
    EXPECT_EQ(back.GetPropUInt32(QStringLiteral("Sync44kHz")), 0u);
    EXPECT_EQ(back.GetDSPFrameType(), 4u);
    EXPECT_EQ(back.GetPowerSupply(), 0x31);
    EXPECT_EQ(back.GetPowerSupplyExtra(), 0x02);
    EXPECT_EQ(back.GetSyncOptions2(), 0x40);
    EXPECT_EQ(back.GetSyncSource2(), -2);
    // Written back unchanged.
    EXPECT_EQ(WriteXML(&back).toStdString(), edited.toStdString());
}

TEST_F(DSPFrame, ChoicesComeFromTheUnitsOfTheControllerDomain)
{
    TDSPFrame* frame = device->GetFrame();
    // The core alone: undefined and missing constants name no choice; negative values and 0 do
    // (its own clock is source 0, what a new device's frame holds).
    EXPECT_EQ(Choices(frame, "SYNC_SOURCE0"), QStringList({"0 Internal", "3 Word clock"}));
    EXPECT_EQ(Choices(frame, "SYNC_SOURCE1"), QStringList({"0 Internal", "-2 Slot below"}));
    EXPECT_EQ(Choices(frame, "SYNC_FREQ"), QStringList({"2 48 kHz", "1 44.1 kHz"}));

    // A card in the domain adds its choices after the core's; a shared one stands twice.
    Card(12, "PT_SEED_DIGITAL_IO", Slot2);
    device->InvalidateHWFitting();
    EXPECT_EQ(Choices(frame, "SYNC_SOURCE0"),
              QStringList({"0 Internal", "3 Word clock", "5 AES input", "3 Word clock"}));

    // A device that cannot be fitted offers nothing and leaves the list alone.
    Card(14, "PT_SEED_ANALOG_IO", Slot4);
    device->InvalidateHWFitting();
    bool offered = true;
    EXPECT_EQ(Choices(frame, "SYNC_SOURCE0", &offered), QStringList());
    EXPECT_FALSE(offered);
}

} // namespace
