// A device whose fader module sits in a mixer holds the mixer's default unit at the top of the
// unit numbers (the meta range). Written and read back in every stream form, the device keeps
// every unit under its own number, and the header of a default unit's block carries the number
// in the width of the form.
#include "IOUnitFixture.h"
#include "MixerHelpers.h"

#include "QuorMemoryStream.h"

// The stream forms' helpers name the data core's classes as the other tests do.
using namespace Bo_ns;
#include "StreamForms.h"

#include <map>

namespace krtest {
namespace {

class MixerUnitStreamForms : public IOUnitTest
{
protected:
    void SetUp() override
    {
        IOUnitTest::SetUp();
        ASSERT_NE(AddMixer(device, 0), nullptr);
        module = Unit(5, "PT_SEED_FADER_MODULE", QStringLiteral("Faders"));
        ASSERT_NE(module, nullptr);
        ASSERT_EQ(module->SetPropUInt8(QStringLiteral("PFader"), 0), 1);
        ASSERT_TRUE(module->SetMixerKey(0));
        // Mounted on a desk of the mixer, as a module of a mixer must be to stay when read.
        desk = device->AddUnit(2);
        ASSERT_NE(desk, nullptr);
        desk->SetTypeAndMode(PartType("PT_CONSOLE_DUMMY"), 0);
        desk->SetPropUInt8(QStringLiteral("MixerID"), 0);
        ASSERT_TRUE(module->ConnectPart(2, desk, 1, false));
        meta = dynamic_cast<TIOUnit*>(module->GetDefaultUnit());
        ASSERT_NE(meta, nullptr);
        ASSERT_GE(meta->GetID(), 0xFF00u);
    }
    // Every unit of the device by number: type, mixer and its "DefaultUnitId".
    static std::map<quint32, std::tuple<quint32, int, int>> Units(TNetDevice* of)
    {
        std::map<quint32, std::tuple<quint32, int, int>> units;
        for (IIOUnit* entry : of->GetIOUnits())
            if (auto* unit = dynamic_cast<TIOUnit*>(entry))
                units[unit->GetID()] = {unit->GetPartType(), unit->GetMixerKey(),
                                        int(unit->GetPropUInt16(QStringLiteral("DefaultUnitId")))};
        return units;
    }

    TIOUnit* module = nullptr;
    TIOUnit* desk = nullptr;
    TIOUnit* meta = nullptr;
};

// The plain binary form's block header has one byte for the ID, so it keeps only the low byte of
// a default unit's number; the other forms carry the whole number. The header bytes are made by
// hand from the three binary block layouts (big-endian): plain binary ID byte, option byte, 16-bit
// size; 32-bit binary 32-bit ID, 32-bit options, 32-bit size; big binary 16-bit ID, then a size
// word whose top byte holds the options. The unit writes no block options (0).
const struct
{
    const char* form;
    quint32 defaultUnitRead;
    QByteArray headerStart;
} FormCases[] = {
    {"binary", 0xFF, QByteArray::fromHex("ff00")},
    {"32-bit binary", 0xFFFF, QByteArray::fromHex("0000ffff00000000")},
    {"big binary", 0xFFFF, QByteArray::fromHex("ffff00")},
    {"XML", 0xFFFF, QByteArray()},
};

TEST_F(MixerUnitStreamForms, TheDeviceReadsBackEveryUnitUnderItsNumberInEveryForm)
{
    const auto written = Units(device);
    ASSERT_EQ(meta->GetID(), 0xFFFFu);
    ASSERT_EQ(written.size(), 3u);
    ASSERT_EQ(std::get<2>(written.at(5)), 0xFFFF);
    for (const auto& c : FormCases) {
        SCOPED_TRACE(c.form);
        const TStreamForm* form = nullptr;
        for (const TStreamForm& f : StreamForms)
            if (QByteArray(f.form) == c.form)
                form = &f;
        ASSERT_NE(form, nullptr);
        TKRProject other(nullptr, 0, nullptr);
        ASSERT_NO_FATAL_FAILURE(WriteAndReadBack(*form, project.get(), &other));
        auto* read = dynamic_cast<TNetDevice*>(other.GetNetDevices()->GetByID(9));
        ASSERT_NE(read, nullptr);
        auto expected = written;
        expected.erase(0xFFFF);
        // Read back under its low byte, the default unit is an ordinary module of the mixer that is
        // mounted nowhere, and the check of the read device removes it.
        if (c.defaultUnitRead == 0xFFFF)
            expected[c.defaultUnitRead] = written.at(0xFFFF);
        EXPECT_EQ(Units(read), expected);
        if (c.defaultUnitRead != 0xFFFF)
            continue;
        // The module finds the default unit that was read, and no second one is made.
        auto* readModule = dynamic_cast<TIOUnit*>(read->GetUnit(5));
        ASSERT_NE(readModule, nullptr);
        EXPECT_EQ(readModule->GetDefaultUnit(), read->GetUnit(0xFFFF));
        EXPECT_EQ(read->GetIOUnits().size(), 3u);
    }
}

// The default unit written alone as the first block of a stream without stream header: its
// block header carries its number in the width of the form.
TEST_F(MixerUnitStreamForms, TheDefaultUnitsBlockHeaderCarriesItsNumber)
{
    for (const auto& c : FormCases) {
        if (c.headerStart.isEmpty())
            continue;
        SCOPED_TRACE(c.form);
        TQuorMemoryStream stream(1 << 16);
        {
            std::unique_ptr<TBlockFilter> writer;
            if (QByteArray(c.form) == "binary")
                writer = std::make_unique<TBinaryFilter>(&stream, bffNoStreamHeader, &ProjectFileVersion());
            else if (QByteArray(c.form) == "32-bit binary")
                writer = std::make_unique<TBinaryFilter32>(&stream, bffNoStreamHeader, &ProjectFileVersion());
            else
                writer = std::make_unique<TBigBinaryFilter>(&stream, bffNoStreamHeader, &ProjectFileVersion());
            ASSERT_LT(writer->Write(u"IOUNIT", meta), iosError);
        }
        EXPECT_EQ(stream.ToByteArray().left(c.headerStart.size()).toHex(), c.headerStart.toHex());
    }
}

} // namespace
} // namespace krtest
