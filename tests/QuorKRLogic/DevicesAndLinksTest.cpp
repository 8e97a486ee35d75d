// The device controller (one device, renamed within the host-name characters, "Select..." aiming
// the logic-source frame) and the device-link list of a seed-database project with two numbered
// devices whose MADI units are linked; under an X server the list is saved as a picture.
#include "DeviceLinksFixture.h"

#include "TEditControllerDevice.h"
#include "TEditControllerDeviceLinks.h"
#include "TQuorEditCtrlInitTypeSingleLogic.h"

#include "TQuorLogicFrame.h"

#include "AudioID.h"
#include "DeviceLink.h"
#include "DeviceLinks.h"
#include "GlobalData.h"
#include "IOChannel.h"
#include "IOUnit.h"
#include "LogicID.h"

#include "BOBaseVector.h"
#include "TECLabelEditGUIProvider.h"

#include <QImage>

#include <cstdio>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// The tests open a device or device-link controller over the fixture's seed project, drive it
// through actions, renames and selection, and then compare its cells with the objects behind them.
// A link is made in two stages: units are added to both devices, then a detached template receives
// the audio IDs of their first channels. The template joins no list until a test hands it over,
// and it stays owned by the test. Columns are set on the view before a list is opened, so that row
// texts can be read by position.
class DevicesAndLinks : public DeviceLinksFixture
{
protected:
    // A MADI unit of the seed database on the device, labelled.
    TIOUnit* MADIUnit(TNetDevice* device, quint32 number, const QString& label)
    {
        return AddSeedUnit(device, number, "PT_SEED_MADI_UNIT", label);
    }
    // The link from the studio's MADI outputs to the remote's MADI inputs.
    std::unique_ptr<TDeviceLink> StudioToRemote()
    {
        // Each call adds units 5 and 6 to the project as a side effect, so a test calls this once
        // and keeps the link it gets.
        TIOUnit* source = MADIUnit(studio, 5, QStringLiteral("MADI-A"));
        TIOUnit* target = MADIUnit(remote, 6, QStringLiteral("MADI-B"));
        if (!source || !target)
            return nullptr;
        // Outputs are asked for on the source and inputs on the target, since a link runs from
        // what one device sends to what the other receives. The template takes raw ID values, so
        // no channel object is tied to it.
        return Template(FirstChannel(source, true)->GetAudioID(0).GetValue(),
                        FirstChannel(target, false)->GetAudioID(0).GetValue());
    }
    // Action 1 with the object handed in the parameter "DeviceLink" (none: without it).
    bool AddWithParameter(Bo_ns::IQuorClass* object, bool withParameter = true)
    {
        TQuorEditCtrlDragObject* params = controller->CreateActionParams(1, nullptr, false, true);
        // Leaving the parameter out and passing a null object are different inputs; the flag lets
        // a test reach the first one.
        if (withParameter) {
            EXPECT_TRUE(SetActionParam<Bo_ns::IQuorClass*>(params, QStringLiteral("DeviceLink"), object));
        }
        return Run(1, params);
    }
    // The link list's columns as the hosting view sets them up, and one more.
    void LinkColumns()
    {
        // Columns 2 and 5 have no heading and give empty text in the rows. "Extra", column 7, lies
        // past the list's own seven columns and brings out the text for a column it does not know.
        SetColumns({QStringLiteral("No."), QStringLiteral("Source"), QString(), QStringLiteral("Source Unit"),
                    QStringLiteral("Target"), QString(), QStringLiteral("Target Unit"),
                    QStringLiteral("Extra")});
    }
    QStringList LinkRow(int row) { return Row(row, 8); }
};

// The device controller.

TEST_F(DevicesAndLinks, TheDeviceIsTheOnlyElementAndNothingWithoutContext)
{
    auto* devices = Open<TEditControllerDevice>(studio->AsKRO()->AsBO());
    ASSERT_EQ(devices->GetFlatCount(), 1u);
    EXPECT_EQ(devices->GetObject(nullptr, 0), studio->AsKRO()->AsEditObject());
    EXPECT_EQ(devices->GetDevice(), studio->AsKRO());

    // A new context replaces the old one: the count stays 1 and the row now stands for the other
    // device.
    devices->SetContext(remote->AsKRO()->AsBO(), false, nullptr);
    ASSERT_EQ(devices->GetFlatCount(), 1u);
    EXPECT_EQ(devices->GetObject(nullptr, 0), remote->AsKRO()->AsEditObject());

    // This one is built directly on the container and gets no SetContext call, which leaves it
    // initialized but without a device.
    TEditControllerDevice idle(&container, nullptr);
    idle.Initialize();
    EXPECT_EQ(idle.GetFlatCount(), 0u);
    EXPECT_EQ(idle.GetDevice(), nullptr);
}

TEST_F(DevicesAndLinks, TypingIntoADeviceNameTakesOnlyHostNameCharacters)
{
    auto* devices = Open<TEditControllerDevice>(studio->AsKRO()->AsBO());
    TECLabelEditGUIProvider* editor = devices->GetLabelEditProvider();
    ASSERT_NE(editor, nullptr);
    // The a-umlaut, U+00E4, is a letter to Unicode, so a filter built on QChar::isLetter would
    // wrongly let it through; the accepted letters here are ASCII ones.
    const struct
    {
        char16_t ch;
        bool taken;
    } cases[] = {{u' ', false}, {u'.', false}, {u'/', false}, {u'\u00E4', false}, {u'A', true},
                 {u'z', true},  {u'7', true},  {u'_', true},  {u'+', true},       {u'-', true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(QChar(c.ch)).toStdString());
        EXPECT_EQ(editor->OnKeyPress(QChar(c.ch), false), c.taken);
    }
}

TEST_F(DevicesAndLinks, ADeviceNameOutsideTheHostNameCharactersIsRefusedFromAnySource)
{
    auto* devices = Open<TEditControllerDevice>(studio->AsKRO()->AsBO());
    // Rename receives a name but no object, so the device's row is selected first.
    SelectRows({0});
    // The order of the cases matters: the last one repeats the name that the fourth has just set,
    // and is refused only because of that.
    const struct
    {
        const char* name;
        bool renamed;
    } cases[] = {
        {"Studio 1", false},
        {"studio.local", false},
        {"M\xC3\xBCnchen", false},
        {"Studio_1-B+", true},
        // The name it already has is no change.
        {"Studio_1-B+", false},
    };
    // The expected name is carried from case to case: "Studio" survives three refusals, becomes
    // "Studio_1-B+" in the fourth case and stays so in the fifth.
    QString expected = QStringLiteral("Studio");
    for (const auto& c : cases) {
        // The names are UTF-8 bytes; the pair C3 BC becomes the single character U+00FC, which is
        // what the controller has to refuse.
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(name.toStdString());
        // The rename action as any frame or menu runs it, past the typing filter.
        EXPECT_EQ(devices->Rename(name, nullptr), c.renamed);
        if (c.renamed)
            expected = name;
        EXPECT_EQ(studio->AsKRO()->AsEditObject()->GetName(), expected);
    }
    // One undo leads straight back to "Studio". Had the repeated name left a step of its own, that
    // step would be undone first and "Studio_1-B+" would remain.
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Rename Device")) << UndoSteps().toStdString();
    Undo()->Undo();
    EXPECT_EQ(studio->AsKRO()->AsEditObject()->GetName(), QStringLiteral("Studio"));

    // Another device's name is refused by the device with its message, and leaves no undo step.
    Bo_ns::IUndoStep* last = Undo()->GetLastStep();
    EXPECT_FALSE(devices->Rename(QStringLiteral("Remote"), nullptr));
    EXPECT_EQ(studio->AsKRO()->AsEditObject()->GetName(), QStringLiteral("Studio"));
    // The test never empties this list, so the single entry also shows that the refusals for wrong
    // characters gave no message.
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(Undo()->GetLastStep(), last) << UndoSteps().toStdString();
    // Only devices are renamed here.
    TAudioID notADevice(active, 0u);
    EXPECT_FALSE(devices->SetObjectName(&notADevice, QStringLiteral("Remote2"), nullptr));
    EXPECT_FALSE(devices->SetObjectName(nullptr, QStringLiteral("Remote2"), nullptr));
}

TEST_F(DevicesAndLinks, SelectAimsTheLogicFrameAtTheNamedDeviceProperty)
{
    // The frame is declared before the controller that points to it through init, so it is
    // destroyed after the controller.
    TQuorLogicFrame frame;
    TQuorEditCtrlInitTypeSingleLogic init;
    init.Control = &view;
    init.LogicFrame = &frame;
    init.Number = 5;
    init.Text = QStringLiteral("MasterALogicID");
    TEditControllerDevice devices(&container, &init);
    devices.Initialize();
    devices.SetEditMode(cmEdit);
    devices.SetContext(studio->AsKRO()->AsBO(), true, nullptr);
    devices.GetActionList();
    QAction* select = devices.GetAction(TEditControllerDevice::kActionSelectLogic);
    ASSERT_NE(select, nullptr);
    // The property name given in init.Text becomes the action's object name, while the visible
    // text stays the fixed "Select...".
    EXPECT_EQ(select->objectName(), QStringLiteral("MasterALogicID"));
    EXPECT_EQ(select->text(), QStringLiteral("Select..."));
    EXPECT_TRUE(select->shortcut().isEmpty());

    select->trigger();
    auto* logic = dynamic_cast<TLogicID*>(
        studio->AsKRO()->AsPropertyManager()->GetPropObject(QStringLiteral("MasterALogicID")));
    ASSERT_NE(logic, nullptr);
    // The cast to the interface makes both sides the same pointer type; with several base classes
    // the interface's address may differ from the object's.
    EXPECT_EQ(frame.GetEditID(), static_cast<ILogicID*>(logic));
    // 9 is the number the fixture gave the studio device.
    EXPECT_EQ(frame.GetDeviceNumber(), 9u);
    // The numbered frame is aimed anew: its tree is rebuilt.
    EXPECT_TRUE(frame.Settings().Rebuild);
    EXPECT_EQ(frame.GetTarget(), nullptr);
    // The test itself never shows the frame, so triggering the action must have done it.
    EXPECT_TRUE(frame.isVisible());

    // A property the device does not have leaves the frame without target: its form hides.
    EXPECT_EQ(TEditControllerDevice::GetPropertyLogicID(studio->AsKRO()->AsPropertyManager(),
                                                        QStringLiteral("Name")),
              nullptr);
}

TEST_F(DevicesAndLinks, SelectWithoutAFrameIsOfferedAndDoesNothing)
{
    auto* devices = Open<TEditControllerDevice>(studio->AsKRO()->AsBO());
    EXPECT_EQ(Actions(),
              (std::vector<TRegisteredAction>{{100, QString(), QStringLiteral("Select..."), QString()}}));
    EXPECT_TRUE(Enabled(TEditControllerDevice::kActionSelectLogic));
    // A true result means the action could be triggered, not that a frame was aimed: this
    // controller was opened without one.
    EXPECT_TRUE(Trigger(TEditControllerDevice::kActionSelectLogic));
    EXPECT_EQ(devices->SupportedActions(), (TQuorECActionSet{8, 51, 58, 59, 100}));
}

// The device-link list.

TEST_F(DevicesAndLinks, LinksShowTheirNumberDevicesAndUnits)
{
    auto made = StudioToRemote();
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(links->AddLink(made.get()));
    // An unassigned source, and a target on a device number the project does not have.
    auto dangling = Template(0, (12u << TAudioID::DeviceShift) | 0x20);
    ASSERT_NE(dangling, nullptr);
    // The dangling link bypasses AddLink: an empty element is appended at the end and then filled
    // from the template, which makes it row 1 with the number 2.
    auto* raw = dynamic_cast<TDeviceLink*>(links->InsertNewKRObject(Bo_ns::BO_END_POS));
    ASSERT_NE(raw, nullptr);
    raw->AssignFrom(dangling.get());

    LinkColumns();
    auto* list = Open<TEditControllerDeviceLinks>(links->GetBlockObject());
    EXPECT_EQ(list->GetProject(), static_cast<IKRProject*>(active));
    ASSERT_EQ(RowCount(), 2);
    const QString none = QStringLiteral("<NO DeviceLink Data>");
    EXPECT_EQ(LinkRow(0), (QStringList{"1", "Studio", "", "MADI-A", "Remote", "", "MADI-B", none}));
    // The two broken ends read differently: "(none)" for an end that was never assigned,
    // "(unknown)" for an ID whose device is missing. The device name is empty for both.
    EXPECT_EQ(LinkRow(1), (QStringList{"2", "", "", "(none)", "", "", "(unknown)", none}));
}

TEST_F(DevicesAndLinks, WithoutContextEveryCellSaysThereIsNoData)
{
    TEditControllerDeviceLinks idle(&container, nullptr);
    idle.Initialize();
    EXPECT_EQ(idle.GetFlatCount(), 0u);
    EXPECT_EQ(idle.GetProject(), nullptr);
    // The object is null as well, and even the number column gives the text instead of an empty
    // cell.
    for (int column = 0; column < 8; ++column)
        EXPECT_EQ(idle.GetCellText(nullptr, column), QStringLiteral("<NO DeviceLink Data>")) << column;
    // A context that is no link list is none either.
    auto* list = Open<TEditControllerDeviceLinks>(studio->AsKRO()->AsBO());
    EXPECT_EQ(list->GetDeviceLinks(), nullptr);
    EXPECT_EQ(list->GetProject(), nullptr);
}

TEST_F(DevicesAndLinks, TheDefaultContextIsTheProjectsLinkList)
{
    auto* list = Open<TEditControllerDeviceLinks>(nullptr);
    list->UpdateContext(nullptr);
    EXPECT_EQ(list->GetDeviceLinks(), static_cast<IDeviceLinks*>(links));
    EXPECT_EQ(list->GetProject(), static_cast<IKRProject*>(active));
}

TEST_F(DevicesAndLinks, AddTakesOnlyALinkHandedInAndRemoveFollowsTheSelection)
{
    LinkColumns();
    auto* list = Open<TEditControllerDeviceLinks>(links->GetBlockObject());
    EXPECT_EQ(Actions(), (std::vector<TRegisteredAction>{
                             {1, QStringLiteral("ECA_DEVLNK_ADD"), QStringLiteral("Add ..."), QString()},
                             {7, QStringLiteral("ECA_DEVLNK_DEL"), QStringLiteral("Remove"), QString()}}));
    EXPECT_EQ(list->SupportedActions(), (TQuorECActionSet{1, 7, 8, 51, 58, 59}));
    EXPECT_TRUE(Enabled(1));
    EXPECT_TRUE(Enabled(50));
    EXPECT_FALSE(Enabled(7));

    auto made = StudioToRemote();
    ASSERT_NE(made, nullptr);
    // Without the parameter, with an object that is no link, and through the menu (which hands
    // in nothing) no link is added.
    EXPECT_FALSE(AddWithParameter(nullptr, false));
    // An audio ID can travel in the parameter like a link can, but is of another type, so the
    // action has to check what it was given.
    TAudioID notALink(active, 0u);
    EXPECT_FALSE(AddWithParameter(&notALink));
    // Triggering succeeds even though nothing is added; the size check below is what proves the
    // list untouched.
    EXPECT_TRUE(Trigger(1));
    EXPECT_EQ(links->Size(), 0u);

    ASSERT_TRUE(AddWithParameter(made.get()));
    ASSERT_EQ(links->Size(), 1u);
    // Values are compared, not pointers: the test still owns the template, so the list has to hold
    // an element of its own.
    EXPECT_EQ(links->GetLink(0)->GetSource()->GetValue(), made->GetSource()->GetValue());
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Add Device Link")) << UndoSteps().toStdString();
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(Cell(0, 3), QStringLiteral("MADI-A"));

    SelectRows({0});
    EXPECT_TRUE(Enabled(7));
    EXPECT_TRUE(Trigger(7));
    EXPECT_EQ(links->Size(), 0u);
    EXPECT_EQ(RowCount(), 0);
    // Remove goes from disabled to enabled with the selection, and back to disabled once the
    // selected row is gone.
    EXPECT_FALSE(Enabled(7));
}

TEST_F(DevicesAndLinks, ScreenshotOfTheLinkList)
{
    // The skip comes before the view is shown or grabbed, and it leaves the test at once.
    if (!CanTakePicture())
        GTEST_SKIP() << "the picture needs an X server (registered as deviceLinksScreenshot)";
    SetColumns({QStringLiteral("No."), QStringLiteral("Source"), QString(), QStringLiteral("Source Unit"),
                QStringLiteral("Target"), QString(), QStringLiteral("Target Unit")});
    view.resize(620, 160);
    Open<TEditControllerDeviceLinks>(links->GetBlockObject());
    view.setHeaderHidden(false);
    // The widths add up to 580, namely 40 for the number, twice 20 for the columns without heading
    // and four times 125, which fits the view's 620.
    for (int column = 0; column < 7; ++column)
        view.setColumnWidth(column, column == 2 || column == 5 ? 20 : column == 0 ? 40 : 125);
    view.show();
    // Taken before any link exists, this picture is the one the saved picture must differ from.
    const QImage empty = view.grab().toImage();

    auto made = StudioToRemote();
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(AddWithParameter(made.get()));
    ASSERT_EQ(RowCount(), 1);
    const QString path = SavePicture(QStringLiteral("device_links.png"));
    ASSERT_FALSE(path.isEmpty());
    QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    // An image loaded from a file may have another pixel format, and that alone would make the two
    // unequal. Converting first leaves a difference in what is shown.
    EXPECT_NE(shot.convertToFormat(empty.format()), empty);
    std::printf("row: %s\n", qPrintable(Row(0, 7).join(QStringLiteral(" | "))));
}

} // namespace
