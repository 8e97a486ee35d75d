// The channel processing chain of a fader layer on a device made on the seed database: the rows
// with their catalogue texts, Assign, Unassign and the reorder by dragging inside the list, a DSP
// function dropped from a palette, and the undo steps the layer records for each.
#include "ControllerViewFixture.h"

#include "TDSPFunctionDragItem.h"
#include "TEditControllerDSPPluginsLayer.h"

#include "Audio.h"
#include "DSPFunctionsInfo.h"
#include "Fader.h"
#include "FaderCh.h"
#include "Layer.h"
#include "StringIniFile.h"

#include "DSPPluginID.h"
#include "DSPPluginIDs.h"

#include "BOBaseVector.h"

using namespace krlogictest;
using namespace Krd_ns;
using Dspfunctions_ns::TDSPFunction;

namespace {

// The KV, NH and RB cores' part of the catalogue, whatever fitting the device has had.
class TCoreLayerPlugins : public TEditControllerDSPPluginsLayer
{
public:
    using TEditControllerDSPPluginsLayer::TEditControllerDSPPluginsLayer;

protected:
    // The fixture's Function() looks up the catalogue with the same 4, so rows and lookups agree
    // on one mask. Without a layer the mask is 0, which the last test reads back through
    // GetDSPMask().
    quint32 ReadDSPMask(ILayer* layer) override { return layer ? 4 : 0; }
};

// The controller is opened on the plugin list of a real layer. Tests act through the controller
// and then read the layer itself, so a passing test shows that the data changed and not just the
// displayed rows.
class LayerPlugins : public ControllerViewFixture<>
{
protected:
    // A fatal ASSERT here makes the test framework skip the test body but still run TearDown, so
    // the tests can use the members without checking them for null.
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        const QByteArray text = Dspfunctions_ns::TDSPFunctionsInfo::DefaultText();
        // The reader gets a pointer and a length into text, so the byte array has to stay a named
        // local that lives through the Read call.
        Dspfunctions_ns::GetDSPFunctionsInfo().Read(
            TStringIniFile(text.constData(), int(text.size()), false));
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        mixer = AddVirtualMixer(device);
        ASSERT_NE(mixer, nullptr);
        TAudio* audio = device->GetAudioSystem();
        auto* fader = dynamic_cast<TFader*>(audio->GetVector(TAudio::Faders)->InsertNew(Bo_ns::BO_END_POS));
        ASSERT_NE(fader, nullptr);
        // The fader and, below, its channel get the same mixer number before the channel is put
        // into the fader, a step whose success is asserted.
        fader->SetMixerKey(mixer->GetMixerNumber());
        TFaderCh* channel = audio->InsertFaderCh(0);
        ASSERT_NE(channel, nullptr);
        channel->SetMixerKey(mixer->GetMixerNumber());
        ASSERT_TRUE(fader->SetChannel(0, channel, nullptr));
        layer = dynamic_cast<TLayer*>(fader->GetLayers()->GetByID(0));
        ASSERT_NE(layer, nullptr);
        // Emptied first so that the chain is exactly the three entries added next, and row numbers
        // and sizes in the tests can be written as constants.
        layer->Plugins().Clear();
        // EQ, Limiter, Compressor: the chain the tests rearrange.
        for (unsigned char type : {10, 12, 14})
            layer->AddDSPPlugin(Quordspinfo_ns::TDSPPluginID(type));
        // The position in this list is the column number used by Text() and Row(): 0 for the
        // position, 1 for the name, 2 for the ticks. Column 3 is already outside.
        SetColumns({QStringLiteral("#"), QStringLiteral("Function"), QStringLiteral("Ticks")});
        plugins = Open<TCoreLayerPlugins>(&layer->Plugins());
    }
    // The controller goes first, while the layer it was opened on and the catalogue still exist.
    // The catalogue is reached through a global accessor, so it is cleared here to keep its
    // contents out of later tests.
    void TearDown() override
    {
        controller.reset();
        Dspfunctions_ns::GetDSPFunctionsInfo().Clear();
        ControllerViewFixture::TearDown();
    }
    // Reads the function types straight from the layer in chain order, independent of the
    // controller's rows and of whether they were refreshed.
    std::vector<int> Chain()
    {
        std::vector<int> types;
        for (quint32 i = 0; i < layer->Plugins().Size(); ++i)
            types.push_back(layer->Plugins()[i].GetValue());
        return types;
    }
    QString Text(uint32_t row, int column)
    {
        return controller->GetCellText(controller->GetObject(nullptr, row), column);
    }
    // The type has to be one the catalogue holds under mask 4, as 16 and 19 are, because the
    // pointer is dereferenced for the result. ASSERT_NE cannot be used in a function that returns
    // a value.
    const TDSPFunction& Function(quint32 type)
    {
        const TDSPFunction* function = Dspfunctions_ns::GetDSPFunctionsInfo().GetFunctionPtr(type, 4);
        EXPECT_NE(function, nullptr) << type;
        return *function;
    }

    TNetDevice* device = nullptr;
    TVirtualMixer* mixer = nullptr;
    TLayer* layer = nullptr;
    TCoreLayerPlugins* plugins = nullptr;
};

TEST_F(LayerPlugins, RowsShowPositionCatalogueNameTicksAndIcon)
{
    ASSERT_EQ(controller->GetFlatCount(), 3u);
    // The position shown counts from one while rows count from zero: row 0 shows "1" and row 2
    // shows "3".
    EXPECT_EQ(Row(0, 3), QStringList({QStringLiteral("1"), QStringLiteral("EQNet"), QStringLiteral("12")}));
    EXPECT_EQ(Row(2, 3), QStringList({QStringLiteral("3"), QStringLiteral("CompNet"), QStringLiteral("37")}));
    // The icon number is not the function type: row 1 holds type 12 and its icon is 10. The name
    // column of the same row has no icon, which is -1.
    EXPECT_EQ(controller->GetImageIndex(controller->GetObject(nullptr, 1), 0), 10);
    EXPECT_EQ(controller->GetImageIndex(controller->GetObject(nullptr, 1), 1), -1);
    // A function whose record carries flag 4 is marked; one the catalogue lacks is unknown.
    layer->AddDSPPlugin(Quordspinfo_ns::TDSPPluginID(23));
    // Type 200 has no catalogue record, yet it keeps its row: position 5, the unknown text, 0
    // ticks and no icon.
    layer->AddDSPPlugin(Quordspinfo_ns::TDSPPluginID(200));
    // The two entries were added to the layer directly, past the controller, so the rows are
    // rebuilt by hand before they are read.
    controller->UpdateObjectsList();
    EXPECT_EQ(Text(3, 1), QStringLiteral("Delay10sNet(*)"));
    EXPECT_EQ(Row(4, 3),
              QStringList({QStringLiteral("5"), QStringLiteral("(unknown)"), QStringLiteral("0")}));
    EXPECT_EQ(controller->GetImageIndex(controller->GetObject(nullptr, 4), 0), -1);
    EXPECT_EQ(Text(0, 3), QString());
    EXPECT_EQ(controller->GetElementName(), QStringLiteral("DSPPlugin"));
    EXPECT_EQ(controller->GetControllerTypeID(), 0x0112004Cu);
}

TEST_F(LayerPlugins, RegisteredActionsAndTheirNames)
{
    EXPECT_EQ(
        Actions(),
        (std::vector<TRegisteredAction>{
            {100, QStringLiteral("ECA_LAYER_PLUGIN_ASSIGN"), QStringLiteral("ECA_LAYER_PLUGIN_ASSIGN"), {}},
            {101,
             QStringLiteral("ECA_LAYER_PLUGIN_UNASSIGN"),
             QStringLiteral("ECA_LAYER_PLUGIN_UNASSIGN"),
             {}}}));
    EXPECT_EQ(controller->GetActionName(100), QStringLiteral("Add Ch Processing"));
    EXPECT_EQ(controller->GetActionName(101), QStringLiteral("Remove Ch Processing"));
    // The reorder action has a name although the registered list above holds just 100 and 101. The
    // drag test finds this name again in the undo caption.
    EXPECT_EQ(controller->GetActionName(102), QStringLiteral("Change Ch Processing Order"));
}

TEST_F(LayerPlugins, AssignNeedsTheHostsCheckAndAppendsWithoutSelection)
{
    plugins->SetAssignPluginID(19);
    // A known function, but nobody to ask whether it may join.
    EXPECT_FALSE(Enabled(100));
    EXPECT_FALSE(Trigger(100));
    std::vector<quint32> asked;
    bool allow = false;
    // The callback captures allow by reference, so changing the variable later changes the answer
    // without installing another callback.
    plugins->SetOnCheckAssign([&](const TDSPFunction& function, bool& enabled) {
        asked.push_back(function.FunctionID);
        enabled = allow;
    });
    EXPECT_FALSE(Enabled(100));
    allow = true;
    EXPECT_TRUE(Enabled(100));
    // One question per Enabled() call: the refused one and the allowed one give {19, 19}. The
    // calls made before the callback was installed left no entry.
    EXPECT_EQ(asked, (std::vector<quint32>{19, 19}));
    // A type the catalogue lacks is never offered.
    plugins->SetAssignPluginID(200);
    EXPECT_FALSE(Enabled(100));
    plugins->SetAssignPluginID(19);

    // With no row selected there is no insert position, so 19 is appended: {10, 12, 14} becomes
    // {10, 12, 14, 19}.
    controller->ClearSelection(true);
    ASSERT_TRUE(Trigger(100));
    EXPECT_EQ(Chain(), (std::vector<int>{10, 12, 14, 19}));
    // The caption joins the action's name and the controller's element name, "DSPPlugin".
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Add Ch Processing DSPPlugin")) << UndoSteps().toStdString();
    EXPECT_EQ(controller->GetFlatCount(), 4u);
    // With a row selected the function goes in at that row.
    SelectRows({1});
    // Row 1 held type 12, which moves down behind the new 19. The chain already ends in a 19, so
    // this also shows that the same function may occur twice.
    ASSERT_TRUE(Trigger(100));
    EXPECT_EQ(Chain(), (std::vector<int>{10, 19, 12, 14, 19}));
}

TEST_F(LayerPlugins, UnassignTakesTheSelectedRowAndNothingWithoutSelection)
{
    controller->ClearSelection(true);
    EXPECT_FALSE(Enabled(101));
    // Calls the handler directly, past the enabled check, to show that the handler itself leaves
    // the chain alone when nothing is selected.
    plugins->OnUnassign(nullptr);
    EXPECT_EQ(Chain(), (std::vector<int>{10, 12, 14}));
    SelectRows({1});
    EXPECT_TRUE(Enabled(101));
    ASSERT_TRUE(Trigger(101));
    EXPECT_EQ(Chain(), (std::vector<int>{10, 14}));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Remove Ch Processing DSPPlugin"));
    EXPECT_EQ(controller->GetFlatCount(), 2u);
    EXPECT_EQ(Text(1, 1), QStringLiteral("CompNet"));
    // Undo puts type 12 back between 10 and 14, at its old position and not at the end.
    Undo()->Undo();
    EXPECT_EQ(Chain(), (std::vector<int>{10, 12, 14}));
}

TEST_F(LayerPlugins, DraggingARowInsideTheListIsOneReorderStep)
{
    SelectRows({2});
    TQuorEditCtrlDragObject* drag = controller->GetDragObject(&view, 53, true, true);
    ASSERT_NE(drag, nullptr);
    ASSERT_EQ(drag->GetSourceController(), controller.get());
    drag->SetHitIndex(0);
    ASSERT_TRUE(controller->OnDragOver(drag));
    EXPECT_TRUE(drag->GetAccepted());
    int reorders = 0;
    std::vector<std::pair<int, int>> indices;
    // Counting just the begin state of action 102 gives one count per run, whatever other states
    // are reported. The indices are read at that moment, before the move is carried out.
    controller->SetOnNotifyActionState([&](TQuorEditControllerBase*, TQuorEditControllerBase*,
                                           TQuorEditCtrlDragObject* params, int32_t state,
                                           TQuorEditControllerAction action) {
        if (action == 102 && state == eatActionBegin) {
            ++reorders;
            indices.emplace_back(GetActionParam<int>(params, QStringLiteral("IndexFrom")),
                                 GetActionParam<int>(params, QStringLiteral("IndexTo")));
        }
    });
    const QString before = UndoSteps();
    controller->OnDragDrop(drag);
    EXPECT_EQ(reorders, 1);
    EXPECT_EQ(indices, (std::vector<std::pair<int, int>>{{2, 0}}));
    // Taking index 2 out of {10, 12, 14} and putting it at 0 gives {14, 10, 12}.
    EXPECT_EQ(Chain(), (std::vector<int>{14, 10, 12}));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Change Ch Processing Order DSPPlugin"))
        << UndoSteps().toStdString();
    EXPECT_NE(UndoSteps(), before);
    EXPECT_EQ(Column(1),
              QStringList({QStringLiteral("CompNet"), QStringLiteral("EQNet"), QStringLiteral("LimNet")}));
}

TEST_F(LayerPlugins, AReorderBelowTheLastRowGoesToTheEndAndOutsideChangesNothing)
{
    SelectRows({0});
    TQuorEditCtrlDragObject* drag = controller->GetDragObject(&view, 53, true, true);
    ASSERT_NE(drag, nullptr);
    // A hit index of -1 means the drop met no row. Entry 0 then goes to the end, so {10, 12, 14}
    // becomes {12, 14, 10}.
    drag->SetHitIndex(-1);
    controller->OnDragDrop(drag);
    EXPECT_EQ(Chain(), (std::vector<int>{12, 14, 10}));
    // Positions outside the chain, given as the action's parameters.
    for (const auto& [from, to] : std::vector<std::pair<int, int>>{{5, 0}, {0, 7}, {-1, 0}}) {
        // Gives each pair its own number in a failure message: 50, 7 and -10.
        SCOPED_TRACE(from * 10 + to);
        TQuorEditCtrlDragObject* params = controller->CreateActionParams(102, nullptr, false, false);
        ASSERT_NE(params, nullptr);
        SetActionParam<int>(params, QStringLiteral("IndexFrom"), from);
        SetActionParam<int>(params, QStringLiteral("IndexTo"), to);
        // The chain has three entries, so 5 and -1 are no valid source and 7 is no valid target.
        // The action reports failure and the chain keeps its order.
        EXPECT_FALSE(Run(102, params));
        params->Reset();
        EXPECT_EQ(Chain(), (std::vector<int>{12, 14, 10}));
    }
}

TEST_F(LayerPlugins, ADroppedDSPFunctionGoesInAtItsRow)
{
    TDSPFunctionDragItem agc(Function(19));
    // Built by hand and not by the controller's GetDragObject, so the drop is handled as an
    // assignment and not as a reorder.
    TQuorEditCtrlDragObject palette(nullptr, nullptr);
    palette.AddObject(static_cast<Bo_ns::IQuorEditObject*>(&agc), nullptr);
    palette.SetHitIndex(1);
    // Hovering accepts the function even though no host check is installed yet. The check matters
    // at the drop, as the unchanged chain below shows.
    ASSERT_TRUE(controller->OnDragOver(&palette));
    EXPECT_TRUE(palette.GetAccepted());
    // Without the host's check nothing is assigned, by a drop neither.
    controller->OnDragDrop(&palette);
    EXPECT_EQ(Chain(), (std::vector<int>{10, 12, 14}));
    std::vector<quint32> asked;
    plugins->SetOnCheckAssign([&](const TDSPFunction& function, bool& enabled) {
        asked.push_back(function.FunctionID);
        enabled = function.FunctionID != 16;
    });
    controller->OnDragDrop(&palette);
    EXPECT_FALSE(asked.empty());
    // Just the last question is compared, because the test does not fix how often a single drop
    // asks the host.
    EXPECT_EQ(asked.back(), 19u);
    EXPECT_EQ(Chain(), (std::vector<int>{10, 19, 12, 14}));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Add Ch Processing DSPPlugin"));
    // Below the last row it joins the end.
    palette.SetHitIndex(-1);
    controller->OnDragDrop(&palette);
    EXPECT_EQ(Chain(), (std::vector<int>{10, 19, 12, 14, 19}));
    // A function the host refuses stays out.
    TDSPFunctionDragItem expander(Function(16));
    TQuorEditCtrlDragObject refused(nullptr, nullptr);
    refused.AddObject(static_cast<Bo_ns::IQuorEditObject*>(&expander), nullptr);
    refused.SetHitIndex(0);
    controller->OnDragDrop(&refused);
    // The count is still the five from the drop before, so the refused type 16 was not inserted at
    // row 0.
    EXPECT_EQ(Chain().size(), 5u);

    // Anything else is refused and ignored.
    TQuorEditCtrlDragObject other(nullptr, nullptr);
    // A bare plugin ID is an edit object too, but not the drag item that carries a DSP function,
    // so being an edit object is not enough to be accepted.
    Quordspinfo_ns::TDSPPluginID stray(11);
    other.AddObject(static_cast<Bo_ns::IQuorEditObject*>(&stray), nullptr);
    other.SetHitIndex(0);
    controller->OnDragOver(&other);
    EXPECT_FALSE(other.GetAccepted());
    // Dropped in spite of the refusal, to show that the drop handler does not rely on an earlier
    // hover having rejected the object.
    controller->OnDragDrop(&other);
    EXPECT_EQ(Chain().size(), 5u);
}

TEST_F(LayerPlugins, WithoutALayerNothingRuns)
{
    // A plugin list made with a null owner belongs to no layer, so the controller finds none and
    // its mask becomes 0.
    Quordspinfo_ns::TDSPPluginIDs loose(nullptr, 0, u"Loose", 0);
    auto* none = Open<TCoreLayerPlugins>(&loose);
    EXPECT_EQ(none->GetLayer(), nullptr);
    EXPECT_EQ(none->GetDSPMask(), 0u);
    none->SetAssignPluginID(19);
    none->SetOnCheckAssign([](const TDSPFunction&, bool&) {});
    EXPECT_FALSE(none->IsActionEnabled(100, nullptr));
    TQuorEditCtrlDragObject* params = none->CreateActionParams(100, nullptr, false, false);
    ASSERT_NE(params, nullptr);
    SetActionParam<int>(params, QStringLiteral("Index"), -1);
    SetActionParam<int>(params, QStringLiteral("PluginID"), 19);
    // Runs the action without asking whether it is enabled, with complete parameters, so the
    // refusal has to come from the execution itself. The loose list stays empty.
    EXPECT_FALSE(none->ExecuteAction(100, params));
    params->Reset();
    EXPECT_EQ(loose.Size(), 0u);
}

} // namespace
