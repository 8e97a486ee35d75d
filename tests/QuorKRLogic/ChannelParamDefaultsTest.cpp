// The channel parameter defaults of a virtual mixer made on the seed database: the fixed 68 rows
// and their texts, the parameter editor's set and reset on the selected rows with their undo
// steps, a plug-in that only repeats the device defaults going away, and a picture of the list.
#include "ControllerViewFixture.h"

#include "TEditControllerChParamDefault.h"

#include "DSPPluginVec.h"
#include "DSPFunctionsInfo.h"
#include "IDSPPlugin.h"
#include "IQuorDSPPluginEditor.h"

#include "BOBaseVector.h"

#include <QImage>

#include <stdexcept>

using namespace krlogictest;
using namespace Krd_ns;
using Quordspinfo_ns::IDSPPlugin;

namespace {

const QString kDeviceDefaults = QStringLiteral("(not provided, using device defaults)");

quint32 Key(quint32 type, quint32 number, quint32 parameter)
{
    return ((type * 256 + number) << 8) + parameter;
}

class ChannelParamDefaults : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        mixer = AddVirtualMixer(device);
        ASSERT_NE(mixer, nullptr);
        // The test decides which defaults the mixer holds.
        Plugins()->Clear();
        SetColumns({QStringLiteral("Plugin"), QStringLiteral("Parameters")});
        defaults = Open<TEditControllerChParamDefault>(mixer);
    }
    Bo_ns::TBOBaseVector* Plugins()
    {
        return dynamic_cast<Bo_ns::TBOBaseVector*>(mixer->GetDefaultPlugins());
    }
    IDSPPlugin* Own(quint32 type, quint32 number) { return defaults->GetMixerPlugin(type * 256 + number); }
    QString Text(uint32_t row, int column)
    {
        return controller->GetCellText(controller->GetObject(nullptr, row), column);
    }
    QStringList Names()
    {
        QStringList names;
        for (uint32_t row = 0; row < controller->GetFlatCount(); ++row)
            names << Text(row, 0);
        return names;
    }
    int Steps() { return Undo()->GetObjectCount(true); }

    TNetDevice* device = nullptr;
    TVirtualMixer* mixer = nullptr;
    TEditControllerChParamDefault* defaults = nullptr;
};

TEST_F(ChannelParamDefaults, SixtyEightRowsNamedFromTheTypeTable)
{
    QStringList expected{QStringLiteral("EQ1"),
                         QStringLiteral("EQ2"),
                         QStringLiteral("EQ3"),
                         QStringLiteral("EQ4"),
                         QStringLiteral("VarFilter1"),
                         QStringLiteral("VarFilter2"),
                         QStringLiteral("SubSonic"),
                         QStringLiteral("Lim"),
                         QStringLiteral("NoiseGate"),
                         QStringLiteral("Compressor"),
                         QStringLiteral("Expander"),
                         QStringLiteral("Deesser"),
                         QStringLiteral("Deesser2"),
                         QStringLiteral("AGC"),
                         QStringLiteral("T-Limiter"),
                         QStringLiteral("Delay 1s"),
                         QStringLiteral("Delay 10s"),
                         QStringLiteral("Loudness AGC"),
                         QStringLiteral("Program Buses 1 - 32"),
                         QStringLiteral("Program Buses 33 - 48")};
    for (int n = 1; n <= 48; ++n)
        expected << QStringLiteral("Aux Control%1").arg(n);
    ASSERT_EQ(controller->GetFlatCount(), TEditControllerChParamDefault::kRowCount);
    EXPECT_EQ(Names(), expected);
    // Without plug-ins of its own the mixer leaves every row to the device.
    EXPECT_EQ(Column(1), QStringList(QList<QString>(68, kDeviceDefaults)));
    EXPECT_EQ(RowCount(), 68);
    EXPECT_TRUE(Enabled(52));
    EXPECT_TRUE(Enabled(100));
    EXPECT_TRUE(Actions().empty());
    EXPECT_EQ(defaults->GetControllerTypeID(), 0x01120047u);
}

// A new mixer's defaults take each instance's own words from the DSP function catalogue: the
// four EQ bands start at their own frequencies.
TEST_F(ChannelParamDefaults, ANewMixersEQBandsEachTakeTheirOwnDefaults)
{
    // The catalogue as the program reads it at start; the device's DSP module gives the plug-in
    // mask that makes a mixer take default plug-ins.
    Dspfunctions_ns::GetDSPFunctionsInfo().ReadIniFile();
    struct TForget
    {
        ~TForget() { Dspfunctions_ns::GetDSPFunctionsInfo().Clear(); }
    } forget;
    ASSERT_NE(AddSeedUnit(device, 30, "PT_SEED_DSP_MODULE", QStringLiteral("DSP")), nullptr);
    TVirtualMixer* fresh = AddVirtualMixer(device);
    ASSERT_NE(fresh, nullptr);
    auto* plugins = dynamic_cast<Bo_ns::TBOBaseVector*>(fresh->GetDefaultPlugins());
    ASSERT_NE(plugins, nullptr);
    ASSERT_EQ(plugins->Size(), 6u);
    const quint32 bands[] = {0x100500FA, 0x100501F4, 0x100503E8, 0x100509C4};
    for (quint32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* plugin = dynamic_cast<IDSPPlugin*>(plugins->GetByIndex(i));
        ASSERT_NE(plugin, nullptr);
        EXPECT_EQ(plugin->GetFunctionID(), 10);
        EXPECT_EQ(plugin->GetParamLong(0), bands[i]);
    }
}

TEST_F(ChannelParamDefaults, WithoutMixerNothingIsListedOrSet)
{
    auto* none = Open<TEditControllerChParamDefault>(nullptr);
    EXPECT_EQ(none->GetFlatCount(), 0u);
    Quordspinfo_ns::IQuorDSPPluginEditor* editor = none;
    EXPECT_EQ(editor->GetBusCount(), 0);
    EXPECT_FALSE(editor->SetParam(0, 0));
    EXPECT_FALSE(editor->ResetToDefault());
}

TEST_F(ChannelParamDefaults, BusCountIsTheMixersBusLimit)
{
    // The seed database's core part gives the device 24 buses.
    EXPECT_EQ(static_cast<Quordspinfo_ns::IQuorDSPPluginEditor*>(defaults)->GetBusCount(), 24);
}

TEST_F(ChannelParamDefaults, ParameterZeroOfAnEQRowSwitchesAllFourBands)
{
    SelectRows({2});
    const int before = Steps();
    ASSERT_TRUE(defaults->SetParam(0, 0));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Set FaderCh Default Parameter"))
        << UndoSteps().toStdString();
    EXPECT_GT(Steps(), before);
    for (quint32 band = 1; band <= 4; ++band) {
        SCOPED_TRACE(band);
        ASSERT_NE(Own(10, band), nullptr);
        EXPECT_EQ(Own(10, band)->GetParm(0), 0);
        EXPECT_EQ(Text(band - 1, 1), Own(10, band)->GetParamsText());
        EXPECT_NE(Text(band - 1, 1), kDeviceDefaults);
    }
    EXPECT_EQ(Plugins()->Size(), 4u);
    EXPECT_EQ(Text(4, 1), kDeviceDefaults);
    // The selection is the one the editor worked on.
    TQuorECIndexSet selected;
    controller->GetSelectionIndices(selected);
    EXPECT_EQ(selected, TQuorECIndexSet{2});
}

TEST_F(ChannelParamDefaults, AnotherParameterChangesOneBandAndTheDefaultValueDropsIt)
{
    SelectRows({1});
    ASSERT_TRUE(defaults->SetParam(4, 8));
    ASSERT_NE(Own(10, 2), nullptr);
    EXPECT_EQ(Own(10, 2)->GetParm(4), 8);
    EXPECT_EQ(Own(10, 1), nullptr);
    EXPECT_EQ(Plugins()->Size(), 1u);
    // Back at the default the plug-in only repeats the device: the mixer keeps none.
    EXPECT_TRUE(defaults->SetParam(4, 0));
    EXPECT_EQ(Own(10, 2), nullptr);
    EXPECT_EQ(Text(1, 1), kDeviceDefaults);
    EXPECT_EQ(Plugins()->Size(), 0u);
}

TEST_F(ChannelParamDefaults, SeveralRowsAreSetInOneStepAndOnlyPluginsAtTheirDefaultsGo)
{
    SelectRows({1});
    ASSERT_TRUE(defaults->SetParam(4, 8));
    SelectRows({0, 1, 2, 3});
    ASSERT_TRUE(defaults->SetParam(0, 0));
    EXPECT_EQ(Plugins()->Size(), 4u);
    const int before = Steps();
    ASSERT_TRUE(defaults->SetParam(0, 1));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Set FaderCh Default Parameter"));
    EXPECT_GT(Steps(), before);
    // EQ2 still holds its gain.
    ASSERT_NE(Own(10, 2), nullptr);
    EXPECT_EQ(Own(10, 2)->GetParm(4), 8);
    EXPECT_EQ(Plugins()->Size(), 1u);
    EXPECT_EQ(QStringList({Text(0, 1), Text(2, 1), Text(3, 1)}),
              QStringList(QList<QString>(3, kDeviceDefaults)));
}

TEST_F(ChannelParamDefaults, APluginIsKeptWhileAnyOfItsWordsDiffersFromTheDefaults)
{
    // A plug-in of three words: parameter 7 lies in word 1, parameter 1 in word 0.
    ASSERT_TRUE(defaults->SetPluginParameter(Key(34, 1, 7), 40));
    ASSERT_NE(Own(34, 1), nullptr);
    ASSERT_TRUE(defaults->SetPluginParameter(Key(34, 1, 1), 20));
    defaults->SetPluginParameter(Key(34, 1, 1), 0);
    // Word 0 is back at its default, word 1 is not: the setting of parameter 7 stays.
    ASSERT_NE(Own(34, 1), nullptr);
    EXPECT_EQ(Own(34, 1)->GetParm(7), 40);
    EXPECT_TRUE(defaults->SetPluginParameter(Key(34, 1, 7), 0));
    EXPECT_EQ(Own(34, 1), nullptr);
}

TEST_F(ChannelParamDefaults, ResetTakesTheSelectedRowsBackToTheDeviceDefaults)
{
    SelectRows({0, 1, 2, 3});
    ASSERT_TRUE(defaults->SetParam(0, 0));
    SelectRows({1, 3, 6});
    const int before = Steps();
    ASSERT_TRUE(defaults->ResetToDefault());
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Reset Ch Param to FW Default"));
    EXPECT_GT(Steps(), before);
    EXPECT_NE(Own(10, 1), nullptr);
    EXPECT_EQ(Own(10, 2), nullptr);
    EXPECT_NE(Own(10, 3), nullptr);
    EXPECT_EQ(Own(10, 4), nullptr);
    EXPECT_EQ(Column(1).mid(0, 4), QStringList({Own(10, 1)->GetParamsText(), kDeviceDefaults,
                                                Own(10, 3)->GetParamsText(), kDeviceDefaults}));
    // Nothing of the selection left to reset.
    SelectRows({1, 3});
    EXPECT_FALSE(defaults->ResetToDefault());
    // The undo step brings the reset plug-ins back.
    SelectRows({0});
    Undo()->Undo();
    controller->UpdateObjectsList();
    EXPECT_NE(Own(10, 2), nullptr);
    EXPECT_NE(Own(10, 4), nullptr);
}

// A plug-in store that fails on the second plug-in it is asked to change.
class TFailingDefaults : public TEditControllerChParamDefault
{
public:
    using TEditControllerChParamDefault::TEditControllerChParamDefault;
    bool SetPluginParameter(quint32 key, qint32 value) override
    {
        if (++calls == 2)
            throw std::runtime_error("plug-in store failed");
        return TEditControllerChParamDefault::SetPluginParameter(key, value);
    }
    int calls = 0;
};

TEST_F(ChannelParamDefaults, AFailureLeavesTheViewRebuiltSelectedUnlockedAndTheEditClosed)
{
    auto* failing = Open<TFailingDefaults>(mixer);
    SelectRows({7, 8});
    EXPECT_THROW(failing->SetParam(1, 5), std::runtime_error);
    EXPECT_FALSE(failing->IsGUILocked());
    EXPECT_EQ(failing->GetFlatCount(), 68u);
    TQuorECIndexSet selected;
    failing->GetSelectionIndices(selected);
    EXPECT_EQ(selected, (TQuorECIndexSet{7, 8}));
    EXPECT_TRUE(Undo()->IsIdle());
    // The change made before the failure shows in its row.
    EXPECT_NE(Text(7, 1), kDeviceDefaults);
    // The next edit is a step of its own.
    SelectRows({9});
    ASSERT_TRUE(failing->SetParam(0, 1));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Set FaderCh Default Parameter"));
}

TEST_F(ChannelParamDefaults, EverythingWorksWithoutAnUndoManager)
{
    defaults->SetUndoManager(nullptr);
    const int before = Steps();
    SelectRows({2});
    ASSERT_TRUE(defaults->SetParam(0, 0));
    EXPECT_EQ(Plugins()->Size(), 4u);
    SelectRows({0, 1});
    ASSERT_TRUE(defaults->ResetToDefault());
    EXPECT_EQ(Plugins()->Size(), 2u);
    EXPECT_EQ(Steps(), before);
}

TEST_F(ChannelParamDefaults, Screenshot)
{
    if (!CanTakePicture())
        GTEST_SKIP() << "needs an X server";
    view.resize(720, 420);
    view.setColumnWidth(0, 180);
    const QString emptyPath = SavePicture(QStringLiteral("channel-param-defaults-empty.png"));
    ASSERT_FALSE(emptyPath.isEmpty());
    // The mixer's own EQ bands switched off, one band with gain, and a limiter threshold.
    SelectRows({0});
    ASSERT_TRUE(defaults->SetParam(0, 0));
    SelectRows({1});
    ASSERT_TRUE(defaults->SetParam(4, 12));
    SelectRows({7});
    ASSERT_TRUE(defaults->SetParam(1, 5));
    const QString path = SavePicture(QStringLiteral("channel-param-defaults.png"));
    ASSERT_FALSE(path.isEmpty());
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(720, 420));
    // The mixer's settings show: the picture is not the one of device defaults only.
    EXPECT_NE(picture, QImage(emptyPath));
}

} // namespace
