// The device's virtual key carriers: one list for all mixers, the collectors that show it whole
// and per mixer, and the block that stores it between the snapshot positions and the IO units.
#include "BigBinaryReader.h"
#include "SeedDeviceFixture.h"
#include "StreamForms.h"

#include "Consts.h"
#include "IKey.h"
#include "KRObjectVec.h"
#include "Key.h"
#include "KeyCarrierCollector.h"
#include "NetDevice.h"
#include "VirtualKeysCarrier.h"
#include "VirtualMixer.h"

#include "BlockFilterBigBinary.h"
#include "QuorMemoryStream.h"

#include <gtest/gtest.h>

using namespace Krd_ns;
using namespace Bo_ns;

namespace krtest {
namespace {

class DeviceVirtualKeys : public SeedDeviceTest
{
protected:
    void SetUp() override
    {
        SeedDeviceTest::SetUp();
        TConstants::SetValue(QStringLiteral("Default"), QStringLiteral("MAX_VIRTUAL_KEYS"), 8);
        first = dynamic_cast<TVirtualMixer*>(device->AddVirtualMixer());
        second = dynamic_cast<TVirtualMixer*>(device->AddVirtualMixer());
        ASSERT_TRUE(first && second);
        ASSERT_EQ(first->GetID(), 0u);
        ASSERT_EQ(second->GetID(), 1u);
        first->SetLabel(QStringLiteral("Main"));
        second->SetLabel(QStringLiteral("Sub"));
    }
    void TearDown() override
    {
        SeedDeviceTest::TearDown();
        TConstants::Reload();
    }

    static TKeyCarrierCollector* Keys(IVirtualMixer* mixer)
    {
        return dynamic_cast<TKeyCarrierCollector*>(mixer ? mixer->GetKeyCarriers() : nullptr);
    }
    // A virtual key of the mixer whose key is named by the label.
    TVirtualKeysCarrier* AddKey(TVirtualMixer* mixer, const QString& label, quint32 accessGroup = 0)
    {
        auto* carrier = dynamic_cast<TVirtualKeysCarrier*>(Keys(mixer)->AddCarrier());
        if (!carrier || !carrier->GetOrAddKey(1, 0))
            return nullptr;
        carrier->SetLabel(label);
        carrier->SetPropUInt32(QStringLiteral("AccessGroup"), accessGroup);
        return carrier;
    }
    // Each carrier of the list as "ID mixer label access-group logic-address".
    static QStringList Describe(TKRObjectVec* list)
    {
        QStringList lines;
        for (quint32 i = 0; list && i < list->Size(); ++i) {
            auto* carrier = dynamic_cast<TVirtualKeysCarrier*>(list->GetKRObject(i));
            if (!carrier) {
                lines << QStringLiteral("not a carrier");
                continue;
            }
            lines << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(carrier->GetID())
                         .arg(carrier->GetMixerKey())
                         .arg(carrier->GetLabel())
                         .arg(carrier->GetPropUInt32(QStringLiteral("AccessGroup")))
                         .arg(carrier->GetLogicProvider(0, false)->GetBase());
        }
        return lines;
    }
    static QStringList Units(TNetDevice* net)
    {
        QStringList units;
        for (IIOUnit* unit : net->GetIOUnits())
            units << QStringLiteral("%1 %2").arg(unit->AsKRO()->AsBO()->GetID()).arg(unit->AsKRO()->GetLabelValue()->GetText());
        return units;
    }
    // A fresh device of another project, read from the bytes by the filter.
    TNetDevice* ReadDevice(TKRProject& other, TBlockFilter& reader)
    {
        TNetDevice* read = NewReadDevice(other, 64);
        if (!read)
            return nullptr;
        EXPECT_LT(reader.Read(u"DEV", read), iosError);
        return read;
    }
    // The keys of Main ("Air", "Talk", "Cue") and of Sub ("Mute", "Page") in the order made.
    void AddFiveKeys()
    {
        for (const char* label : {"Air", "Talk"})
            ASSERT_NE(AddKey(first, QString::fromLatin1(label), 1), nullptr);
        ASSERT_NE(AddKey(second, QStringLiteral("Mute"), 3), nullptr);
        ASSERT_NE(AddKey(first, QStringLiteral("Cue"), 2), nullptr);
        ASSERT_NE(AddKey(second, QStringLiteral("Page")), nullptr);
    }

    TVirtualMixer* first = nullptr;
    TVirtualMixer* second = nullptr;
};

TEST_F(DeviceVirtualKeys, EveryCollectorOfTheDeviceLooksThroughItsOneList)
{
    TKRObjectVec* list = device->GetVirtualKeyCarrierList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetID(), 22u);
    EXPECT_EQ(device->GetVirtualKeyCarriers(), static_cast<IBOBaseVector*>(list));
    // The list makes virtual key carriers.
    IKRObject* made = list->InsertNewKRObject(BO_END_POS);
    EXPECT_NE(dynamic_cast<TVirtualKeysCarrier*>(made), nullptr);
    list->Delete(made->AsBO());

    AddFiveKeys();
    EXPECT_EQ(Describe(list).size(), 5);
    IKeyCarrierCollector* whole = device->GetVirtualKeyCollector();
    ASSERT_NE(whole, nullptr);
    ASSERT_TRUE(Keys(first) && Keys(second));
    const struct
    {
        const char* name;
        IKeyCarrierCollector* collector;
        QStringList labels;
    } cases[] = {
        {"device", whole, {"Air", "Talk", "Mute", "Cue", "Page"}},
        {"Main", Keys(first), {"Air", "Talk", "Cue"}},
        {"Sub", Keys(second), {"Mute", "Page"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.collector->GetCarriers(), list);
        IKeyCarrier* keys = c.collector->AsKeyCarrier();
        ASSERT_EQ(keys->GetKeyCount(), c.labels.size());
        for (qsizetype i = 0; i < c.labels.size(); ++i) {
            auto* key = dynamic_cast<TKey*>(keys->GetKeyAt(qint32(i)));
            ASSERT_NE(key, nullptr) << i;
            EXPECT_EQ(key->GetLabel(), c.labels[i]);
            EXPECT_EQ(keys->IndexOfKey(key), qint32(i));
        }
        EXPECT_EQ(keys->GetKeyAt(qint32(c.labels.size())), nullptr);
        // The editors' list is a mixer's.
        if (c.collector != whole) {
            EXPECT_EQ(c.collector->AsRedirector()->GetCount(), quint32(c.labels.size()));
        }
    }

    // Each carrier finds its mixer through the device by its mixer key.
    for (quint32 i = 0; i < list->Size(); ++i) {
        auto* carrier = dynamic_cast<TVirtualKeysCarrier*>(list->GetKRObject(i));
        ASSERT_NE(carrier, nullptr);
        EXPECT_EQ(carrier->GetVirtualMixer(), carrier->GetMixerKey() == 0 ? static_cast<IVirtualMixer*>(first)
                                                                           : static_cast<IVirtualMixer*>(second))
            << i;
    }

    // Removing through a mixer's collector takes the carrier out of the device's list.
    IKey* mute = Keys(second)->GetKeyAt(0);
    ASSERT_TRUE(Keys(second)->DeleteKey(&mute));
    EXPECT_EQ(mute, nullptr);
    EXPECT_EQ(Keys(second)->GetKeyCount(), 1);
    EXPECT_EQ(Keys(first)->GetKeyCount(), 3);
    EXPECT_EQ(whole->AsKeyCarrier()->GetKeyCount(), 4);
    EXPECT_EQ(list->Size(), 4u);
    EXPECT_EQ(list->GetByID(3), nullptr);
}

// On a device with several mixers a key's path begins with its mixer's name (the device's too
// with the flag); on a device with one mixer it names none.
TEST_F(DeviceVirtualKeys, KeyPathsNameTheMixerOnlyOnADeviceWithSeveral)
{
    TVirtualKeysCarrier* talk = AddKey(second, QStringLiteral("Talk"));
    ASSERT_NE(talk, nullptr);
    IKey* key = talk->GetKey(1);
    const QString number = QString::number(talk->GetID());
    EXPECT_EQ(talk->GetKeyPath(key, 0), QStringLiteral("Sub.VKey ") + number);
    EXPECT_EQ(talk->GetKeyPath(key, 1), QStringLiteral("Studio.Sub.VKey ") + number);

    ASSERT_TRUE(core->SetMixerKey(1));
    auto* unitKey = dynamic_cast<TKey*>(core->GetKeys()->InsertNewKRObject(quint32(-1)));
    ASSERT_NE(unitKey, nullptr);
    unitKey->SetID(2, sidNormal);
    EXPECT_EQ(core->GetKeyPath(unitKey, 0), QStringLiteral("Sub.") + core->GetLabel() + QStringLiteral(".Key 2"));

    TNetDevice* single = AddDevice<TNetDevice>(65);
    ASSERT_NE(single, nullptr);
    auto* only = dynamic_cast<TVirtualMixer*>(single->AddVirtualMixer());
    ASSERT_NE(only, nullptr);
    only->SetLabel(QStringLiteral("Only"));
    TVirtualKeysCarrier* alone = AddKey(only, QStringLiteral("Alone"));
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->GetKeyPath(alone->GetKey(1), 1), QStringLiteral("VKey ") + QString::number(alone->GetID()));
}

// A mounted desk unit (the IO box) types its keys by no fader test: it carries none of its own kind.
TEST_F(DeviceVirtualKeys, AMountedDeskUnitIsNoCarrierByItsFader)
{
    TIOUnit* box = device->AddUnit(2);
    ASSERT_NE(box, nullptr);
    SetType(box, "PT_SEED_IO_BOX");
    ASSERT_EQ(box->GetStripKind(), TIOUnit::MountedDeskUnit);
    ASSERT_EQ(core->GetPropUInt8(QStringLiteral("PFader")), box->GetPropUInt8(QStringLiteral("PFader")));
    EXPECT_EQ(box->GetKeyCarrierType(), kctNone);
    EXPECT_EQ(core->GetKeyCarrierType(), kctFader);
}

TEST_F(DeviceVirtualKeys, AMixerThatIsDeletedTakesOnlyItsOwnVirtualKeys)
{
    AddFiveKeys();
    TKRObjectVec* list = device->GetVirtualKeyCarrierList();
    const QStringList before = Describe(list);
    ASSERT_EQ(before.size(), 5);
    ASSERT_TRUE(before[2].startsWith(QStringLiteral("3 1 Mute")) && before[4].startsWith(QStringLiteral("5 1 Page")));
    device->GetMixerList()->Delete(second->AsBO());
    second = nullptr;
    EXPECT_EQ(Describe(list), QStringList({before[0], before[1], before[3]}));
    EXPECT_EQ(Keys(first)->GetKeyCount(), 3);
}

TEST_F(DeviceVirtualKeys, TheCarriersOfEveryMixerReadBackInEveryStreamForm)
{
    AddFiveKeys();
    const QStringList before = Describe(device->GetVirtualKeyCarrierList());
    // Every carrier took a logic address of its own.
    QSet<QString> addresses;
    for (const QString& line : before)
        addresses.insert(line.section(' ', 4));
    EXPECT_EQ(addresses.size(), 5);
    EXPECT_FALSE(addresses.contains(QStringLiteral("0")));
    const QStringList units = Units(device);
    ASSERT_FALSE(units.isEmpty());

    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        TQuorMemoryStream stream(1 << 16);
        {
            auto writer = c.make(&stream);
            ASSERT_LT(writer->Write(u"DEV", device), iosError);
        }
        if (QByteArrayView(c.form) == "XML") {
            const QByteArray bytes = stream.ToByteArray();
            const QString xml =
                QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
            EXPECT_EQ(xml.count(QStringLiteral("<VIRTUALKEY>")), 5);
        }
        stream.seek(0);
        TKRProject other(nullptr, 0, nullptr);
        auto reader = c.make(&stream);
        TNetDevice* read = ReadDevice(other, *reader);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(Describe(read->GetVirtualKeyCarrierList()), before);
        EXPECT_EQ(Units(read), units);
        const std::vector<IVirtualMixer*> mixers = read->GetVirtualMixers();
        ASSERT_EQ(mixers.size(), 2u);
        EXPECT_EQ(Keys(mixers[0])->GetKeyCount(), 3);
        EXPECT_EQ(Keys(mixers[1])->GetKeyCount(), 2);
        EXPECT_EQ(read->GetVirtualKeyCollector()->AsKeyCarrier()->GetKeyCount(), 5);
    }
}

// A device file of a program that kept no virtual keys: the same big-binary stream with the
// carriers' block taken out (blocks walked by the hand-written reader of the format).
TEST_F(DeviceVirtualKeys, ADeviceStoredWithoutVirtualKeysOpensWithItsIOUnits)
{
    AddFiveKeys();
    TQuorMemoryStream stream(1 << 16);
    {
        TBigBinaryFilter writer(&stream, bffCRC, &ProjectFileVersion());
        ASSERT_LT(writer.Write(u"DEV", device), iosError);
    }
    const QByteArray written = stream.ToByteArray();
    const auto sections = TBigBinaryReader::Sections(written);
    ASSERT_TRUE(sections.has_value());
    ASSERT_EQ(sections->size(), 1u);
    const TBigBinarySection& section = (*sections)[0];

    // The device's blocks as they stand, with the carriers' block cut out.
    QByteArray older;
    std::vector<quint16> ids;
    for (qsizetype at = 0; at < section.Content.size();) {
        ASSERT_GE(section.Content.size() - at, 6);
        const quint16 id = TBigBinaryReader::BE16(section.Content, at);
        const qsizetype span = 6 + qsizetype(TBigBinaryReader::BE32(section.Content, at + 2) & 0xFFFFFF);
        ASSERT_LE(at + span, section.Content.size());
        ids.push_back(id);
        if (id != 22)
            older += section.Content.mid(at, span);
        at += span;
    }
    // The carriers are stored right before the IO units, after every block below their ID.
    const auto carriers = std::find(ids.begin(), ids.end(), quint16(22));
    ASSERT_NE(carriers, ids.end());
    ASSERT_NE(carriers + 1, ids.end());
    EXPECT_EQ(*(carriers + 1), 23);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), quint16(21)), std::count(ids.begin(), carriers, quint16(21)));

    // The stream again: header, root block (compressed as it was) and the CRC.
    const QByteArray content = (section.RootOptions & 2) ? qCompress(older) : older;
    QByteArray file = written.left(20);
    const auto be = [&file](quint32 value, int bytes) {
        for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
            file.append(char((value >> shift) & 0xFF));
    };
    be(section.RootID, 2);
    be(quint32(section.RootOptions) << 24 | quint32(content.size()), 4);
    file += content;
    be(TBigBinaryReader::Crc32(file.constData(), file.size()), 4);
    ASSERT_TRUE(TBigBinaryReader::Sections(file).has_value());

    const QStringList units = Units(device);
    const struct
    {
        const char* name;
        QByteArray bytes;
        qsizetype carriers;
    } cases[] = {{"as written", written, 5}, {"without the carriers", file, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TQuorMemoryStream in(1 << 16);
        in.write(c.bytes);
        in.seek(0);
        TKRProject other(nullptr, 0, nullptr);
        TBigBinaryFilter reader(&in, bffCRC, &ProjectFileVersion());
        TNetDevice* read = ReadDevice(other, reader);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(Units(read), units);
        EXPECT_EQ(Describe(read->GetVirtualKeyCarrierList()).size(), c.carriers);
        EXPECT_EQ(read->GetVirtualMixers().size(), 2u);
    }
}

} // namespace
} // namespace krtest
