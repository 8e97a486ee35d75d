// Devices of the guided set-up made from the seed database: they carry the structure the set-up
// looks for, read back whole in every stream form, and their "Load to Device" stream reads with
// the suite's own big-binary reader.
#include "BigBinaryReader.h"
#include "WizardSeedFixture.h"

#include "QuorMemoryStream.h"

// The stream forms' helpers name the data core's classes as the other tests do.
using namespace Bo_ns;
#include "StreamForms.h"

#include "KRProject.h"

#include "BOBaseVector.h"
#include "BlockFilterBase.h"

#include <QBuffer>

#include <map>
#include <set>

using namespace krtest;

namespace {

// What one unit of a device is and where it hangs: part type, label and its links as
// (own port, other unit, other port).
struct TUnitPicture
{
    quint32 type = 0;
    QString label;
    std::set<std::tuple<quint32, quint32, quint32>> links;
    bool operator==(const TUnitPicture&) const = default;
};

class WizardDeviceRoundTrip : public WizardSeedTest
{
protected:
    static constexpr quint32 FixedTime = 0x5F5E1000;

    void SetUp() override
    {
        WizardSeedTest::SetUp();
        Bo_ns::TBlockFilterBase::SetWriteClock([] { return FixedTime; });
    }
    void TearDown() override
    {
        Bo_ns::TBlockFilterBase::SetWriteClock({});
        WizardSeedTest::TearDown();
    }

    // Every unit of the device by number. The ports looked at are those the set-up uses.
    static std::map<quint32, TUnitPicture> Picture(Krd_ns::IBaseDevice* device)
    {
        static const quint32 ports[] = {1, 2, 10, 11, 17, 25, 31, 32, 33, 34, 41, 42, 55, 57, 100, 101, 102, 254, 255, 500};
        std::map<quint32, TUnitPicture> picture;
        for (Krd_ns::IIOUnit* unit : device->GetIOUnits()) {
            TUnitPicture& entry = picture[NumberOf(device, unit)];
            entry.type = unit->GetPartType();
            if (auto* object = dynamic_cast<Krd_ns::IKRObject*>(unit))
                entry.label = object->GetLabelValue()->GetText();
            for (quint32 port : ports)
                if (Krd_ns::IIOUnit* other = unit->GetConnectedUnit(port))
                    entry.links.insert({port, NumberOf(device, other), other->GetPortOf(unit)});
        }
        return picture;
    }
    static quint32 NumberOf(Krd_ns::IBaseDevice*, Krd_ns::IIOUnit* unit)
    {
        auto* object = unit ? dynamic_cast<Krd_ns::IKRObject*>(unit) : nullptr;
        return object ? object->AsBO()->GetID() : 0;
    }
    static std::string Describe(const std::map<quint32, TUnitPicture>& picture)
    {
        std::string text;
        for (const auto& [number, unit] : picture) {
            text += std::to_string(number) + " " + std::to_string(unit.type) + " " + unit.label.toStdString() + ":";
            for (const auto& [port, other, otherPort] : unit.links)
                text += " " + std::to_string(port) + ">" + std::to_string(other) + "/" + std::to_string(otherPort);
            text += "\n";
        }
        return text;
    }
    static Krd_ns::IBaseDevice* DeviceLabelled(Krd_ns::TKRProject& project, const QString& label)
    {
        for (quint32 i = 0; i < project.GetNetDevices()->Size(); ++i) {
            auto* device = dynamic_cast<Krd_ns::IBaseDevice*>(project.GetNetDevices()->GetByIndex(i));
            if (device && device->AsKRO()->GetLabelValue()->GetText() == label)
                return device;
        }
        return nullptr;
    }
    static quint16 CentralKeyFunction(Krd_ns::IBaseDevice* device)
    {
        Krd_ns::IIOUnit* central = device ? device->GetUnit(CentralUnitID) : nullptr;
        // A unit in a mixer shares the keys of its type's default unit; the stored key list answers
        // for the others.
        auto* carrier = dynamic_cast<Krd_ns::IKeyCarrier*>(central);
        if (Krd_ns::IKey* shared = carrier ? carrier->GetKey(CentralViewKey) : nullptr)
            return shared->GetFunctionID();
        Bo_ns::IBOBaseVector* keys = carrier && carrier->GetKeyVector() ? carrier->GetKeyVector()->GetBOBaseVector() : nullptr;
        for (quint32 i = 0; keys && i < keys->Size(); ++i)
            if (IBlockObject* key = keys->GetByIndex(i); key && key->GetID() == CentralViewKey)
                if (auto* asKey = dynamic_cast<Krd_ns::IKey*>(key))
                    return asKey->GetFunctionID();
        return 0;
    }
};

TEST_F(WizardDeviceRoundTrip, TheSeedDevicesHaveTheStructureTheSetUpLooksFor)
{
    for (quint32 mode : {3u, 4u}) {
        SCOPED_TRACE(mode);
        const TWizardDeviceUnits units = MakeWizardDevice(mode, mode == 4 ? 1 : 2);
        ASSERT_NE(units.core, nullptr);
        Krd_ns::IIOUnit* core = units.core;
        // The core is the unit of the mode's core ID, and a type the mode lists.
        EXPECT_EQ(units.device->GetUnit(CoreIDOf(mode)), core);
        EXPECT_EQ(core->GetPartType(), mode == 4 ? 2944u : 2962u);
        // The slot module of a current core sits at port 17 of the small core.
        if (mode == 3) {
            EXPECT_EQ(core->GetConnectedUnit(17), units.slot);
        }
        EXPECT_EQ(core->GetConnectedUnit(25), nullptr);
        // The TFT is a display unit (kind 2) at the TFT place.
        ASSERT_NE(units.tft, nullptr);
        EXPECT_EQ(core->GetConnectedUnit(PortOf(mode, QStringLiteral("TFT"))), units.tft);
        EXPECT_EQ(units.tft->GetPartClassCode(), 2);
        EXPECT_EQ(core->GetConnectedUnit(PortOf(mode, QStringLiteral("ModFader_1"))), units.console);
        EXPECT_EQ(core->GetConnectedUnit(PortOf(mode, QStringLiteral("USB16ChsAudioModule"))), units.usb);
        // Fader modules with faders at the console's ports 100 and up.
        ASSERT_EQ(units.faderModules.size(), 2u);
        for (quint32 i = 0; i < units.faderModules.size(); ++i) {
            Krd_ns::IIOUnit* module = units.faderModules[i];
            ASSERT_NE(module, nullptr);
            EXPECT_EQ(units.console->GetConnectedUnit(100 + i), module);
            EXPECT_TRUE(module->AsKRO()->AsPropertyManager()->GetPropBool(QStringLiteral("HasFader")));
        }
        // Power modules at the two ports named for them.
        for (Krd_ns::IIOUnit* power : units.powerModules) {
            ASSERT_NE(power, nullptr);
            EXPECT_NE(core->GetPortOf(power), 0u);
        }
        // Boxes at their places, each in a frame at its port 255; the core in the first frame.
        ASSERT_FALSE(units.frames.empty());
        EXPECT_EQ(core->GetConnectedUnit(255), units.frames[0]);
        EXPECT_EQ(units.frames[0]->GetConnectedUnit(1), core);
        for (quint32 n = 1; n <= units.boxes.size(); ++n) {
            Krd_ns::IIOUnit* box = units.boxes[n - 1];
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(core->GetConnectedUnit(PortOf(mode, QStringLiteral("ModIO_%1").arg(n))), box);
            Krd_ns::IIOUnit* frame = box->GetConnectedUnit(255);
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->GetPartType(), 3044u);
        }
        if (mode == 4) {
            EXPECT_EQ(core->GetConnectedUnit(PortOf(mode, QStringLiteral("ModCentral"))), units.central);
        } else {
            // The core and box 1 fill the first frame; box 2 opens the second.
            ASSERT_EQ(units.frames.size(), 2u);
            EXPECT_EQ(units.boxes[0]->GetConnectedUnit(255), units.frames[0]);
            EXPECT_EQ(units.boxes[1]->GetConnectedUnit(255), units.frames[1]);
        }
    }
}

// Read back, every unit keeps its type, label and links, and the device its wizard settings.
// Units in a mixer bring the mixer's default units (numbers 65534 and up): the plain binary form's
// one-byte block IDs keep only their low byte, so the devices with mixer are read back from the
// other three forms and those without from every form.
TEST_F(WizardDeviceRoundTrip, AWizardDeviceReadsBackWholeInEveryForm)
{
    for (bool inMixer : {false, true}) {
        SCOPED_TRACE(inMixer ? "in mixer" : "no mixer");
        TearDown();
        SetUp();
        const TWizardDeviceUnits three = MakeWizardDevice(3, 2, 2, inMixer);
        const TWizardDeviceUnits four = MakeWizardDevice(4, 1, 2, inMixer);
        ASSERT_TRUE(three.device && four.device);
        const std::map<quint32, TUnitPicture> threePicture = Picture(three.device);
        const std::map<quint32, TUnitPicture> fourPicture = Picture(four.device);
        // Core, slot, TFT, console, two fader modules, two power modules, USB, two boxes, two frames,
        // and in a mixer its default units.
        EXPECT_EQ(threePicture.size(), inMixer ? 15u : 13u) << Describe(threePicture);
        if (inMixer) {
            EXPECT_EQ(CentralKeyFunction(four.device),
                      quint16(db->GetConstByName(QStringLiteral("KeyFunction.TFTView.ShowViewNr")).Value));
        }

        for (const TStreamForm& c : StreamForms) {
            if (inMixer && QByteArray(c.form) == "binary")
                continue;
            SCOPED_TRACE(c.form);
            Krd_ns::TKRProject other(nullptr, 0, nullptr);
            ASSERT_NO_FATAL_FAILURE(WriteAndReadBack(c, manager->GetActive(), &other));
            const struct
            {
                quint8 mode;
                const std::map<quint32, TUnitPicture>* picture;
            } devices[] = {{3, &threePicture}, {4, &fourPicture}};
            ASSERT_EQ(other.GetNetDevices()->Size(), 2u);
            for (const auto& d : devices) {
                SCOPED_TRACE(int(d.mode));
                Krd_ns::IBaseDevice* read = DeviceLabelled(other, QStringLiteral("Wizard %1").arg(d.mode));
                ASSERT_NE(read, nullptr);
                Bo_ns::IQuorPropertyManager* properties = read->AsKRO()->AsPropertyManager();
                EXPECT_EQ(properties->GetPropUInt8(QStringLiteral("WizMode")), d.mode);
                EXPECT_EQ(properties->GetPropUInt8(QStringLiteral("WizType")), 1u);
                EXPECT_EQ(properties->GetPropUInt32(QStringLiteral("WizardsConfigVersion")), CurrentConfigVersion);
                std::map<quint32, TUnitPicture> readPicture = Picture(read);
                if (!inMixer) {
                    // Reading checks the units: the console, in no mixer, joins the first one and
                    // takes the modules mounted on its places along, which then bring the mixer's
                    // default unit of their type. That is all reading adds.
                    for (auto entry = readPicture.begin(); entry != readPicture.end();) {
                        if (entry->first < 0xFF00 || d.picture->count(entry->first)) {
                            ++entry;
                            continue;
                        }
                        EXPECT_EQ(entry->second.type, TypeOf("PT_WIZ_FADER4")) << entry->first;
                        entry = readPicture.erase(entry);
                    }
                }
                EXPECT_EQ(Describe(readPicture), Describe(*d.picture));
            }
            EXPECT_EQ(CentralKeyFunction(DeviceLabelled(other, QStringLiteral("Wizard 4"))),
                      CentralKeyFunction(four.device));
        }
    }
}

TEST_F(WizardDeviceRoundTrip, TheLoadToDeviceStreamOfAWizardDeviceReadsWithTheIndependentReader)
{
    const TWizardDeviceUnits units = MakeWizardDevice(3, 2);
    ASSERT_NE(units.device, nullptr);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(units.device->GetConfiguration(&buffer, nullptr, nullptr));
    const auto sections = TBigBinaryReader::Sections(buffer.data());
    ASSERT_TRUE(sections.has_value());
    ASSERT_EQ(sections->size(), 2u);
    EXPECT_EQ((*sections)[0].Kind, QStringLiteral("QG6"));
    EXPECT_EQ((*sections)[1].Kind, QStringLiteral("QX6"));
    EXPECT_EQ((*sections)[1].RootID, quint16(units.device->AsKRO()->AsBO()->GetID()));
    for (const TBigBinarySection& section : *sections) {
        EXPECT_EQ(section.FileVersion, Krd_ns::ProjectFileVersion().FileVersion);
        EXPECT_EQ(section.WriteTime, FixedTime);
    }
    // The device's blocks: its IO units (23) among them, one block per unit.
    const auto blocks = TBigBinaryReader::Blocks((*sections)[1].Content);
    ASSERT_TRUE(blocks.has_value());
    const TBigBinaryBlock* unitsBlock = nullptr;
    for (const TBigBinaryBlock& block : *blocks)
        if (block.ID == 23)
            unitsBlock = &block;
    ASSERT_NE(unitsBlock, nullptr);
    const auto unitBlocks = TBigBinaryReader::Blocks(unitsBlock->Content);
    ASSERT_TRUE(unitBlocks.has_value());
    std::set<quint16> numbers;
    for (const TBigBinaryBlock& block : *unitBlocks)
        numbers.insert(block.ID);
    std::set<quint16> expected;
    for (const auto& [number, unit] : Picture(units.device))
        expected.insert(quint16(number));
    EXPECT_EQ(numbers, expected);
}

} // namespace
