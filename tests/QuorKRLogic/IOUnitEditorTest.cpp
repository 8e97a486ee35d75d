// The IO unit editor over a seed project's network device: the unit's keys, displays and encoders
// with those of its components as identifiers (numbered on the host by the combinations' offsets),
// the identifier kinds, the key-authorization switch on the painter's mode word, the drags of
// parts and ports it evaluates and the drop that runs what they prepared; and a screenshot of the
// list.
#include "ControllerViewFixture.h"
#include "IOUnitTestSupport.h"
#include "UnitPainterViewDouble.h"

#include "KRVisualizerFactory.h"
#include "TQuorUnitDragCtrlObj.h"
#include "TQuorUnitEditController.h"
#include "TCtrlHWPartData.h"
#include "TEditControllerKRIOUnit.h"
#include "TQuorEditCtrlInitIOUnit.h"
#include "VisualizerFactory.h"

#include "BUnitItemIdent.h"
#include "IKRChannel.h"
#include "IEncoder.h"
#include "IFaderCh.h"
#include "KRObjectVec.h"
#include "IKey.h"
#include "IKeyCarrier.h"
#include "IOChannel.h"
#include "IOUnit.h"
#include "LogicID.h"
#include "NetDevice.h"

#include "IHWInfoDB.h"

#include "IQuorDataObjects.h"

#include <QAction>

#include <tuple>
#include <vector>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// type, unit number, interface number, entry value
using TRow = std::tuple<quint16, quint16, quint16, qint32>;

class IOUnitEditorTest : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        host = Unit(2, "PT_SEED_KEY_HOST", QStringLiteral("Host"));
        ASSERT_NE(host, nullptr);
    }

    TIOUnit* Unit(quint32 number, const char* type, const QString& label)
    {
        return AddSeedUnit(device, number, type, label);
    }
    // The editor on the unit, made as its hosting code makes it: with the kinds in its init record.
    TEditControllerKRIOUnit* OpenEditor(TIOUnit* unit, uint32_t kinds)
    {
        TQuorEditCtrlInitIOUnit init;
        init.IdentKinds = kinds;
        init.Reference = &view;
        return OpenWithInit<TEditControllerKRIOUnit>(unit->AsBO(), init);
    }
    static std::vector<TRow> Rows(TEditControllerKRIOUnit* ctrl)
    {
        std::vector<TRow> rows;
        const Bo_ns::TObjectsList& list = *ctrl->GetRootObjectList();
        for (int i = 0; i < list.Size(); ++i) {
            auto* ident = dynamic_cast<TBUnitItemIdent*>(list[i].GetEditObject());
            if (!ident)
                return {};
            rows.emplace_back(ident->GetType(), ident->GetUnit(), ident->GetPort(), list[i].GetValue());
        }
        return rows;
    }
    // The identifier a port drag carries or aims at.
    TBUnitItemIdent* Port(TIOUnit* unit, quint16 port)
    {
        idents.push_back(std::make_unique<TBUnitItemIdent>(quint16(unit->GetID()), port, TBUnitItemIdent::itUnitOrPort,
                                                           nullptr, quint8(device->GetID())));
        return idents.back().get();
    }
    quint16 HostNumber() const { return quint16(host->GetID()); }

    TNetDevice* device = nullptr;
    TIOUnit* host = nullptr;
    std::vector<std::unique_ptr<TBUnitItemIdent>> idents;
};

// ---- the identifiers --------------------------------------------------------------------------------

TEST_F(IOUnitEditorTest, KeysAndEncodersOfTheHostAndItsComponentsAreNumberedOnTheHost)
{
    auto* ctrl = OpenEditor(host, TEditControllerKRIOUnit::ikKeys | TEditControllerKRIOUnit::ikEncoders);
    const quint16 h = HostNumber();
    // The host's own keys, then the first panel's shifted by its "KeyOffset" 10, then the second
    // panel's, whose combination gives no offset (numbered from 1, not scattered to 0x7FFFFFFF + n);
    // no displays; encoders from 1.
    const std::vector<TRow> expected{
        {2, h, 1, 1}, {2, h, 2, 2},                               // host keys
        {2, h, 11, 11}, {2, h, 12, 12}, {2, h, 13, 13},           // "Keys 1"
        {2, h, 1, 1}, {2, h, 2, 2}, {2, h, 3, 3},                 // "Keys 2"
        {8, h, 1, 1}, {8, h, 1, 1}, {8, h, 1, 1},                 // host, "Keys 1", "Keys 2"
    };
    EXPECT_EQ(Rows(ctrl), expected);
    // Every identifier names the device and refers to the host unit.
    const Bo_ns::TObjectsList& list = *ctrl->GetRootObjectList();
    for (int i = 0; i < list.Size(); ++i) {
        auto* ident = dynamic_cast<TBUnitItemIdent*>(list[i].GetEditObject());
        ASSERT_NE(ident, nullptr);
        EXPECT_EQ(ident->GetDevice(), quint8(device->GetID()));
        EXPECT_EQ(ident->GetRefObject(), host->AsKRO()->AsEditObject());
    }
    EXPECT_EQ(ctrl->FillIdentObjectsList(nullptr, host, true), 11);
}

TEST_F(IOUnitEditorTest, DisplaysAreListedOneBelowTheirInterfaceNumbers)
{
    auto* ctrl = OpenEditor(host, TEditControllerKRIOUnit::ikDisplays);
    EXPECT_EQ(Rows(ctrl), (std::vector<TRow>{{4, HostNumber(), 1, 0}}));
    // The display's row is selected at first.
    EXPECT_EQ(ctrl->GetElementName(), QStringLiteral("IOUnit Display(Host)"));
}

TEST_F(IOUnitEditorTest, AUnitWithoutComponentsListsItsOwnElementsOnly)
{
    TIOUnit* panel = Unit(40, "PT_SEED_KEY_PANEL", QStringLiteral("Alone"));
    ASSERT_NE(panel, nullptr);
    auto* ctrl = OpenEditor(panel, TEditControllerKRIOUnit::ikKeys | TEditControllerKRIOUnit::ikEncoders);
    EXPECT_EQ(Rows(ctrl), (std::vector<TRow>{{2, 40, 1, 1}, {2, 40, 2, 2}, {2, 40, 3, 3}, {8, 40, 1, 1}}));
    // Without a unit (a device alone) the list stays empty; kind 1 lists nothing.
    ctrl->SetContext(device->AsBO(), true, nullptr);
    EXPECT_TRUE(Rows(ctrl).empty());
    auto* none = OpenEditor(panel, 1);
    EXPECT_TRUE(Rows(none).empty());
}

TEST_F(IOUnitEditorTest, NewKindsRebuildTheListAndTellTheHostButTheSameKindsDoNothing)
{
    auto* ctrl = OpenEditor(host, TEditControllerKRIOUnit::ikDisplays);
    int told = 0;
    ctrl->OnIdentKindsChanged = [&told](TEditControllerKRIOUnit* sender, TEditControllerKRIOUnit* arg) {
        ++told;
        EXPECT_EQ(sender, arg);
        return true;
    };
    EXPECT_FALSE(ctrl->SetIdentKinds(TEditControllerKRIOUnit::ikDisplays));
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(ctrl->SetIdentKinds(TEditControllerKRIOUnit::ikEncoders));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Rows(ctrl).size(), 3u);
    EXPECT_EQ(std::get<0>(Rows(ctrl)[0]), 8);
}

TEST_F(IOUnitEditorTest, AKeyIdentifierStandsForTheUnitsKey)
{
    auto* ctrl = OpenEditor(host, TEditControllerKRIOUnit::ikKeys);
    ASSERT_FALSE(Rows(ctrl).empty());
    Bo_ns::IQuorEditObject* first = ctrl->GetObject(nullptr, 0);
    IKRObject* key = ctrl->AsKRObject(first);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key, host->GetKey(1) ? host->GetKey(1)->AsKRO() : host->AsKRO());
    Bo_ns::IBlockObject* object = host->AsBO();
    EXPECT_TRUE(ctrl->IsOwnElement(object));
    Bo_ns::IBlockObject* other = device->AsBO();
    EXPECT_FALSE(ctrl->IsOwnElement(other));
}

// An encoder identifier of a unit whose keys carry their own logic stands for the device's pot of
// that encoder; without a pot, for the unit.
TEST_F(IOUnitEditorTest, AnEncoderIdentifierOfAControlCarrierStandsForItsPot)
{
    // A fader module used without its fader: its keys carry their own logic.
    TIOUnit* panel = Unit(40, "PT_SEED_FADER_MODULE", QStringLiteral("Alone"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(device->AsKRO()->AsBO()->GetID() & 0xFF, 0u);
    panel->SetPropUInt8(QStringLiteral("PFader"), TIOUnit::PFaderNone);
    panel->UpdateFaderEncoders(panel->GetPartInfo(), false);
    ASSERT_EQ(panel->GetKeyCarrierType(), kctControl);
    auto* ctrl = OpenEditor(panel, TEditControllerKRIOUnit::ikEncoders);
    ASSERT_GE(Rows(ctrl).size(), 2u);
    // The second encoder, interface 2.
    ASSERT_EQ(Rows(ctrl)[1], (TRow{8, 40, 2, 2}));
    Bo_ns::IQuorEditObject* encoder = ctrl->GetObject(nullptr, 1);
    const TIOUnit::TEncoderPot* second = panel->GetEncoderPot(1);
    ASSERT_NE(second, nullptr);
    // The pot's reference carries the device in its top byte; the device's pot sits at the address.
    IEncoder* pot = device->GetAudio()->GetPot(second->Provider->GetAddress());
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(panel->GetEncoderPotId(1) & 0xFFFFu, second->Provider->GetAddress());
    IKRObject* resolved = ctrl->AsKRObject(encoder);
    ASSERT_NE(resolved, nullptr);
    EXPECT_NE(resolved, panel->AsKRO());
    EXPECT_EQ(resolved, pot->AsKRO());

    device->GetAudio()->GetPots()->Delete(pot->AsKRO()->AsBO());
    EXPECT_EQ(ctrl->AsKRObject(encoder), panel->AsKRO());
}

TEST_F(IOUnitEditorTest, AnObjectInsideAUnitStandsForTheUnit)
{
    TIOUnit* box = Unit(6, "PT_SEED_GROUP_BOX", QStringLiteral("G"));
    ASSERT_NE(box, nullptr);
    auto* ctrl = OpenEditor(host, TEditControllerKRIOUnit::ikKeys);
    Bo_ns::TObjectsList channels;
    ASSERT_GT(box->ListPortSignals(TUnitItemIdent(), TIOUnit::sfAudio | TIOUnit::sfInputs, &channels), 0);
    Bo_ns::IBlockObject* channel = channels[0].GetObject<IKRChannel>()->AsKRO()->AsBO();
    // Without the data-objects provider nothing is looked up.
    Bo_ns::IBlockObject* object = channel;
    EXPECT_FALSE(ctrl->IsOwnElement(object));
    EXPECT_EQ(object, channel);

    ASSERT_TRUE(Bo_ns::InitDataObjectsProvider());
    struct TProviderScope
    {
        ~TProviderScope() { Bo_ns::DeinitDataObjectsProvider(); }
    } provider;
    EXPECT_TRUE(ctrl->IsOwnElement(object));
    EXPECT_EQ(object, box->AsBO());
    // A unit is its own element and stays what it is.
    EXPECT_TRUE(ctrl->IsOwnElement(object));
    EXPECT_EQ(object, box->AsBO());
    // An object outside every unit is left alone.
    Bo_ns::IBlockObject* project = active->AsKRO()->AsBO();
    EXPECT_FALSE(ctrl->IsOwnElement(project));
    EXPECT_EQ(project, active->AsKRO()->AsBO());
}

// ---- unit actions on the selected identifier ---------------------------------------------------------

TEST_F(IOUnitEditorTest, LevelsThroughTheEditorReachTheSelectedUnitsChannelsOfTheirTypes)
{
    // In 1, In 2, Out 1, Out 2 are digital, In 3 is a line signal.
    TIOUnit* box = Unit(6, "PT_SEED_GROUP_BOX", QStringLiteral("G"));
    ASSERT_NE(box, nullptr);
    const auto headrooms = [box] { return HeadroomsOf(box); };
    const std::vector<int> before = headrooms();
    ASSERT_EQ(before.size(), 5u);
    auto* ctrl = OpenEditor(box, TEditControllerKRIOUnit::ikKeys);
    // The first row, which the auto-selection may have chosen already.
    ctrl->SelectByIndex(0);
    ASSERT_EQ(ctrl->GetSelectedIndex(), 0);
    EXPECT_TRUE(ctrl->SetDigitalLevel(-12));
    EXPECT_EQ(headrooms(), (std::vector<int>{-12, -12, before[2], -12, -12}));
    EXPECT_TRUE(ctrl->SetAnalogLevel(3));
    EXPECT_EQ(headrooms(), (std::vector<int>{-12, -12, 3, -12, -12}));
    EXPECT_TRUE(LastUndoCaption().startsWith(QStringLiteral("Set AnalogLevel to IOUnit Channels")))
        << qPrintable(UndoSteps());
    Undo()->Undo();
    EXPECT_EQ(headrooms(), (std::vector<int>{-12, -12, before[2], -12, -12}));
}

// ---- key authorization --------------------------------------------------------------------------------

TEST_F(IOUnitEditorTest, ShowKeyAuthorizationFlipsThePaintersBitAlone)
{
    quint32 modes = 0x1031;
    SetVisualizerFactory([&modes](TQuorEditControllerBase* controller, QObject* control) -> IVisualizer* {
        return new UnitPainterViewDouble(controller, control,
                                 {[&modes] { return modes; }, [&modes](quint32 value) { modes = value; }, {}, {}});
    });
    auto* ctrl = OpenEditor(host, TEditControllerKRIOUnit::ikKeys);
    ASSERT_NE(ctrl->GetActionList(), nullptr);
    ASSERT_NE(dynamic_cast<UnitPainterViewDouble*>(ctrl->GetVisualizer()), nullptr);
    QAction* check = ctrl->GetAction(TEditControllerKRIOUnit::kActShowKeyAuthorization);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), QStringLiteral("Show Key authorization"));
    EXPECT_TRUE(check->isCheckable());
    EXPECT_FALSE(check->isChecked());

    check->trigger();
    EXPECT_TRUE(ctrl->GetKeyAuthorizationShown());
    EXPECT_EQ(modes, 0x1831u);
    check->trigger();
    EXPECT_FALSE(ctrl->GetKeyAuthorizationShown());
    EXPECT_EQ(modes, 0x1031u);
    // The action without the check action as its sender changes nothing.
    EXPECT_FALSE(ctrl->ExecuteAction(TEditControllerKRIOUnit::kActShowKeyAuthorization, nullptr));
    EXPECT_EQ(modes, 0x1031u);
    // The delete action is registered under the editor's own name.
    ASSERT_NE(ctrl->GetAction(7), nullptr);
    EXPECT_EQ(ctrl->GetAction(7)->text(), QStringLiteral("Delete selected IOUnit"));
}

TEST_F(IOUnitEditorTest, TheVisualizerDrawsTheUnitInTheControllersPaintMode)
{
    // A controller of the family that draws its unit in another mode.
    class TOtherMode : public TEditControllerKRIOUnit
    {
    public:
        using TEditControllerKRIOUnit::TEditControllerKRIOUnit;
        int GetPaintMode() override { return 3; }
    };
    std::vector<int> painted;
    SetVisualizerFactory([&painted](TQuorEditControllerBase* controller, QObject* control) -> IVisualizer* {
        UnitPainterViewDouble::TPainterHooks painter;
        painter.Paint = [&painted](int mode) { painted.push_back(mode); };
        return new UnitPainterViewDouble(controller, control, painter, [](TQuorEditControllerBase* drawn) {
            auto* editor = dynamic_cast<TEditControllerKRIOUnit*>(drawn);
            return editor ? editor->GetPaintMode() : 0;
        });
    });
    auto* ctrl = OpenEditor(host, TEditControllerKRIOUnit::ikKeys);
    ASSERT_NE(dynamic_cast<UnitPainterViewDouble*>(ctrl->GetVisualizer()), nullptr);
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted, std::vector<int>(painted.size(), 1));

    controller.reset();
    TQuorEditCtrlInitIOUnit init;
    init.Control = &view;
    init.IdentKinds = TEditControllerKRIOUnit::ikKeys;
    auto other = std::make_unique<TOtherMode>(&container, &init);
    painted.clear();
    other->Initialize();
    other->SetEditMode(cmEdit);
    other->SetContext(host->AsBO(), true, nullptr);
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted, std::vector<int>(painted.size(), 3));
    controller = std::move(other);
}

// ---- drags ----------------------------------------------------------------------------------------

TEST_F(IOUnitEditorTest, APartThatCannotBeMountedThereIsRefused)
{
    auto* ctrl = OpenEditor(host, TEditControllerKRIOUnit::ikKeys);
    int marked = 0;
    ctrl->OnMarksChanged = [&marked](TEditControllerKRIOUnit*) { ++marked; };
    TCtrlHWPartData part;
    part.PartInfo = db->GetPartInfo(PartType("PT_SEED_KEY_PANEL"));
    ASSERT_NE(part.PartInfo, nullptr);
    TQuorUnitDragCtrlObj drag(nullptr, ctrl);
    drag.AddObject(&part, false, nullptr);
    drag.AddTarget(Port(host, 1), false, -1, nullptr);
    EXPECT_TRUE(ctrl->OnDragOver(&drag));
    EXPECT_FALSE(drag.GetAccepted());
    EXPECT_EQ(drag.GetActionID(), 105);
    EXPECT_EQ(drag.FEditType, Krd_ns::uet_AddConnectPartAccept);
    EXPECT_EQ(drag.FEditResult, Krd_ns::uer_NotAccepted);
    EXPECT_EQ(marked, 1);
}

TEST_F(IOUnitEditorTest, PortDragsEvaluateReconnectingDisconnectingOrNothing)
{
    TIOUnit* peer = Unit(20, "PT_SEED_KEY_HOST", QStringLiteral("Peer"));
    TIOUnit* free = Unit(30, "PT_SEED_KEY_HOST", QStringLiteral("Free"));
    ASSERT_TRUE(peer && free);
    ASSERT_TRUE(host->ConnectPart(1, peer, 1, false));
    auto* ctrl = OpenEditor(host, TEditControllerKRIOUnit::ikKeys);

    struct
    {
        const char* name;
        TBUnitItemIdent* source;
        TBUnitItemIdent* target; // none: an empty identifier
        int32_t action;
        int32_t kind;
        bool accepted;
    } cases[] = {
        {"connected onto a free port", Port(host, 1), Port(free, 1), 107, Krd_ns::uet_ReConnectUnit, true},
        {"connected onto nothing", Port(host, 1), nullptr, 108, Krd_ns::uet_DisconnectUnit, true},
        {"free port onto a port", Port(host, 2), Port(free, 1), 105, Krd_ns::uet_IsPortConnected, false},
        {"free port onto nothing", Port(host, 2), nullptr, 105, Krd_ns::uet_IsPortConnected, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        TQuorUnitDragCtrlObj drag(nullptr, ctrl);
        drag.AddObject(tc.source, false, nullptr);
        TBUnitItemIdent empty;
        drag.AddTarget(tc.target ? tc.target : &empty, false, -1, nullptr);
        EXPECT_TRUE(ctrl->OnDragOver(&drag));
        EXPECT_EQ(drag.GetActionID(), tc.action);
        EXPECT_EQ(drag.FEditType, tc.kind);
        EXPECT_EQ(drag.GetAccepted(), tc.accepted);
        if (tc.action == 108) {
            // The port and its peer are marked in the painter.
            EXPECT_EQ(ctrl->GetMarks().size(), 2u);
        }
    }
    EXPECT_EQ(host->GetConnectedUnit(1), static_cast<IIOUnit*>(peer));
}

TEST_F(IOUnitEditorTest, TheDropRunsWhatTheDragOverPrepared)
{
    TIOUnit* peer = Unit(20, "PT_SEED_KEY_HOST", QStringLiteral("Peer"));
    ASSERT_NE(peer, nullptr);
    ASSERT_TRUE(host->ConnectPart(1, peer, 1, false));
    auto* ctrl = OpenEditor(host, TEditControllerKRIOUnit::ikKeys);
    TQuorUnitDragCtrlObj drag(nullptr, ctrl);
    drag.AddObject(Port(host, 1), false, nullptr);
    TBUnitItemIdent empty;
    drag.AddTarget(&empty, false, -1, nullptr);
    ASSERT_TRUE(ctrl->OnDragOver(&drag));
    ASSERT_EQ(drag.GetActionID(), 108);
    ctrl->OnDragDrop(&drag);
    EXPECT_EQ(drag.FEditResult, Krd_ns::uer_Success);
    EXPECT_EQ(host->GetConnectedUnit(1), nullptr);
    EXPECT_EQ(peer->GetConnectedUnit(1), nullptr);
}

TEST_F(IOUnitEditorTest, AModeSwitchDoneRebuildsTheListButAFailedOneDoesNot)
{
    auto* ctrl = OpenEditor(host, TEditControllerKRIOUnit::ikKeys);
    Krd_ns::TQuorUnitEditController* uec = ctrl->GetUnitEditController(true);
    ASSERT_NE(uec, nullptr);
    ASSERT_TRUE(uec->OnEditStop);
    // Kinds that change the unit's elements rebuild the list after success only.
    ctrl->SetIdentKinds(TEditControllerKRIOUnit::ikKeys | TEditControllerKRIOUnit::ikDisplays);
    const size_t before = Rows(ctrl).size();
    TQuorUnitDragCtrlObj drag(nullptr, ctrl);
    drag.FEditType = Krd_ns::uet_ChangeUnitMode;
    drag.FEditResult = Krd_ns::uer_Failed;
    // The rows go behind the controller's back: its selection, which refers to them, goes first.
    ctrl->ClearSelection(false);
    ctrl->GetRootObjectList()->Clear();
    ctrl->UEC_HandelEditStop(&drag);
    EXPECT_TRUE(Rows(ctrl).empty());
    drag.FEditResult = Krd_ns::uer_Success;
    ctrl->UEC_HandelEditStop(&drag);
    EXPECT_EQ(Rows(ctrl).size(), before);
}

TEST_F(IOUnitEditorTest, AModeSwitchOfTheEditedUnitReselectsByIndex)
{
    auto* ctrl = OpenEditor(host, TEditControllerKRIOUnit::ikKeys);
    ASSERT_EQ(Rows(ctrl).size(), 8u);
    ASSERT_TRUE(ctrl->SelectByIndex(3));
    Bo_ns::IQuorEditObject* before = ctrl->GetSelectedObject();
    EXPECT_TRUE(ctrl->SetUnitMode(host, 1, 0));
    EXPECT_EQ(host->GetPartMode(), 1u);
    // The new mode's third host key is listed, and the fourth row is selected again: now the first
    // panel's first key.
    EXPECT_EQ(Rows(ctrl).size(), 9u);
    EXPECT_EQ(ctrl->GetSelectedIndex(), 3);
    auto* selected = dynamic_cast<TBUnitItemIdent*>(ctrl->GetSelectedObject());
    ASSERT_NE(selected, nullptr);
    EXPECT_NE(static_cast<Bo_ns::IQuorEditObject*>(selected), before);
    EXPECT_EQ(selected->GetPort(), 11u);
    EXPECT_EQ(selected->GetType(), TBUnitItemIdent::itKeyInterface);
}

// ---- picture --------------------------------------------------------------------------------------

TEST_F(IOUnitEditorTest, ScreenshotOfTheUnitsElements)
{
    if (!CanTakePicture())
        GTEST_SKIP() << "needs an X server";
    SetColumns({QStringLiteral("Element")});
    auto* ctrl = OpenEditor(host, TEditControllerKRIOUnit::ikKeys | TEditControllerKRIOUnit::ikDisplays |
                                      TEditControllerKRIOUnit::ikEncoders);
    ASSERT_EQ(RowCount(), 12);
    EXPECT_FALSE(Cell(0, 0).isEmpty());
    EXPECT_FALSE(SavePicture(QStringLiteral("ioUnitEditorElements.png")).isEmpty());
    (void)ctrl;
}

} // namespace
