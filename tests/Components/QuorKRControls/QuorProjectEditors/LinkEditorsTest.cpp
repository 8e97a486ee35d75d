// The source link editors over a project made on the seed database: the fader channel's frame
// built from the seed's class definitions with its audio link and audio link list, their layout,
// options, writes (one undo step) and phase requests; the list's rows in text order, selection and
// drops; the logic editors over a device's logic references with the list's restored row; the pot
// note; the messages to the application window and the audio frame forgetting a link that goes.
#include "ProjectEditorsFixture.h"

#include "TQuorEdit_AudioLink.h"
#include "TQuorEdit_AudioLinkMulti.h"
#include "TQuorEdit_LogicLink.h"
#include "TQuorEdit_LogicLinkMulti.h"
#include "TQuorEdit_PotLink.h"

#include "TLinkCtrlNotify.h"
#include "TQuorAudioFrm.h"
#include "TQuorAudioLink.h"
#include "TQuorLogicLink.h"
#include "TQuorPotLink.h"

#include "TEditControllerKRBOBase.h"
#include "TQuorEditCtrlDragObject.h"
#include "TVTFilterableStringTree.h"

#include "IQuorPropertyManager.h"
#include "KRClasses.h"
#include "LogicID.h"
#include "PotID.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace editortest;
using namespace Krd_ns;

namespace {

// One action the controller was asked to run, with the parameters the editors give.
struct TRanAction
{
    uint32_t Action = 0;
    QString Property;
    QString ValueText;
    bool Phase = false;
};

// A controller that notes every action it is asked to run; the phase request (107) of a fader
// channel is only noted.
template <class TBase> class TRecording : public TBase
{
public:
    using TBase::TBase;
    bool ExecuteAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override
    {
        if (action == 58)
            ran.push_back({58, GetActionParamStr(params, QStringLiteral("PropertyName")),
                           GetActionParamStr(params, QStringLiteral("PropertyValueStr")), false});
        if (action == TQuorEdit_AudioLink::kActionSetPhase) {
            ran.push_back({uint32_t(action), GetActionParamStr(params, QStringLiteral("AudioIDProp")), QString(),
                           GetActionParam<bool>(params, QStringLiteral("Phase"))});
            return true;
        }
        return TBase::ExecuteAction(action, params);
    }
    std::vector<TRanAction> ran;
};
using TRecordingFaderChs = TRecording<TEditControllerFaderChs>;
using TRecordingKRBO = TRecording<TEditControllerKRBOBase>;

class LinkEditors : public ProjectEditorsFixture
{
protected:
    // The fader channels of a new device's mixer under a recording controller, the row selected,
    // and the container showing that channel's frame.
    TFaderCh* OpenRecordedChannel(uint32_t row = 0)
    {
        device = AddNetDevice(QStringLiteral("Studio"));
        mixer = AddVirtualMixer(device);
        if (!mixer || !mixer->AddFaderChannel(Bo_ns::BO_END_POS) || !mixer->AddFaderChannel(Bo_ns::BO_END_POS))
            return nullptr;
        recorded = Open<TRecordingFaderChs>(mixer->GetFaderChannels()->AsBlockObject());
        channels = recorded;
        SelectRows({row});
        ShowContainer();
        return dynamic_cast<TFaderCh*>(mixer->GetFaderChannels()->GetItem(row));
    }
    // The editor's definition takes the options text, and the editor reads it as after creation.
    static void SetOptions(TQuorEditorBase* editor, const QString& text)
    {
        editor->GetDefinition()->SetPropText(QStringLiteral("Options"), text);
        editor->InitEditorByDefinitions();
        editor->Update();
    }
    void TearDown() override
    {
        hostFrame.reset();
        ProjectEditorsFixture::TearDown();
    }
    // An editor of the kind on a frame of the container over the controller, shown and updated.
    template <class T> std::unique_ptr<T> Standalone(const char* kind, const QString& data)
    {
        if (!hostFrame)
            hostFrame = std::make_unique<TQuorEditorGUIFrame>(container.get(), QStringLiteral("TEST"));
        std::unique_ptr<T> editor(dynamic_cast<T*>(
            CreateEditor(QLatin1String(kind), hostFrame.get(), window.get(), controller.get(), data)));
        if (editor) {
            editor->SetShown(true);
            editor->Update();
        }
        return editor;
    }
    // The messages of the kind the application window was sent.
    std::vector<krlogictest::TFakeKR5App::TGot> Got(uint32_t msg) const { return app.Got(msg); }

    TRecordingFaderChs* recorded = nullptr;
    std::unique_ptr<TQuorEditorGUIFrame> hostFrame;
};

TEST_F(LinkEditors, TheFaderChannelsFrameLaysTheAudioLinkOutWithItsOptions)
{
    ASSERT_NE(OpenRecordedChannel(), nullptr);
    auto* audio = Editor<TQuorEdit_AudioLink>();
    ASSERT_NE(audio, nullptr) << "the seed's fader channel frame has an audio link";
    EXPECT_EQ(audio->GetPropertyName(), QStringLiteral("Source"));
    ASSERT_NE(audio->GetLabel(), nullptr);
    EXPECT_EQ(audio->GetLabel()->text(), QStringLiteral("Source:"));
    EXPECT_EQ(audio->GetLabel()->x(), 15);
    EXPECT_EQ(audio->GetLabel()->y(), 8);
    EXPECT_EQ(audio->GetLabel()->width(), 100);
    TQuorAudioLink* link = audio->GetLink();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->parentWidget(), audio->GetPanel());
    EXPECT_EQ(link->geometry().topLeft(), QPoint(150, 5));
    EXPECT_EQ(link->width(), 150);
    QPushButton* select = audio->GetSelectButton();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->text(), QStringLiteral("Select..."));
    EXPECT_EQ(select->x(), link->geometry().right() + 1 + 10);
    EXPECT_EQ(select->y(), 3);
    EXPECT_EQ(select->height(), 25);
    QCheckBox* phase = audio->GetPhaseBox();
    ASSERT_NE(phase, nullptr);
    EXPECT_EQ(phase->text(), QString::fromUtf16(u"Phase (\u03C6)"));
    EXPECT_EQ(phase->x(), select->geometry().right() + 1 + 10);
    EXPECT_EQ(phase->y(), 8);

    // The seed names both options: the box shows, disabled and clear while no source is set, and
    // the link shows stereo sources as such.
    EXPECT_TRUE(audio->IsPhaseEnabled());
    EXPECT_TRUE(audio->IsStereoShown());
    EXPECT_TRUE(link->GetShowStereo());
    EXPECT_FALSE(phase->isHidden());
    EXPECT_FALSE(phase->isEnabled());
    EXPECT_FALSE(phase->isChecked());
    EXPECT_EQ(link->text(), QStringLiteral("(unassigned)"));
}

TEST_F(LinkEditors, TheOptionsTextDecidesThePhaseBoxAndTheStereoDisplay)
{
    ASSERT_NE(OpenRecordedChannel(), nullptr);
    auto* audio = Editor<TQuorEdit_AudioLink>();
    ASSERT_NE(audio, nullptr);
    struct Case
    {
        const char* options;
        bool phaseShown;
        bool stereo;
    };
    const Case cases[] = {
        {"$ShowStereo:1", false, true},
        {"EnablePhase", true, false},
        {"$enablephase:0", true, false}, // named at all, whatever its value
        {"$EnablePhase:1;$ShowStereo:0", true, false},
        {"$ShowStereo:2;$EnablePhase:1", true, true},
        {"$EnablePhaseX:1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        SetOptions(audio, QLatin1String(c.options));
        EXPECT_EQ(!audio->GetPhaseBox()->isHidden(), c.phaseShown);
        EXPECT_EQ(audio->GetLink()->GetShowStereo(), c.stereo);
    }
    // An empty options text leaves the flags as they were.
    SetOptions(audio, QStringLiteral("$ShowStereo:1;EnablePhase"));
    SetOptions(audio, QString());
    EXPECT_TRUE(audio->IsPhaseEnabled());
    EXPECT_TRUE(audio->IsStereoShown());
}

TEST_F(LinkEditors, AChosenSourceIsWrittenAsOneUndoStepAndShown)
{
    TFaderCh* channel = OpenRecordedChannel(1);
    ASSERT_NE(channel, nullptr);
    auto* audio = Editor<TQuorEdit_AudioLink>();
    ASSERT_NE(audio, nullptr);
    const TAudioID master = MasterSource(2, 0);
    ASSERT_TRUE(master.IsAssigned());
    const QString masterName = master.GetDisplayName(false, true, false, false);
    const int steps = StepCount();

    audio->GetLink()->AssignAudioID(const_cast<TAudioID*>(&master), true);

    EXPECT_EQ(channel->Source().GetValue(), master.GetValue());
    ASSERT_FALSE(recorded->ran.empty());
    EXPECT_EQ(recorded->ran.front().Action, 58u);
    EXPECT_EQ(recorded->ran.front().Property, QStringLiteral("Source"));
    EXPECT_EQ(recorded->ran.front().ValueText, QString()) << "the value text is empty";
    EXPECT_EQ(StepCount(), steps + 1) << UndoSteps().toStdString();
    // The fader channels' step names the source it sets.
    EXPECT_TRUE(LastUndoCaption().startsWith(QStringLiteral("Set ") + masterName)) << UndoSteps().toStdString();
    // The other channel keeps its source; the editor shows the new one, the phase box is usable.
    EXPECT_NE(dynamic_cast<TFaderCh*>(mixer->GetFaderChannels()->GetItem(0))->Source().GetValue(),
              master.GetValue());
    audio->Update();
    EXPECT_EQ(audio->GetLink()->GetAudioID(), &channel->Source());
    EXPECT_EQ(audio->GetLink()->text(), channel->Source().GetFullDisplayName(false, false, false));
    EXPECT_TRUE(audio->GetPhaseBox()->isEnabled());
    Undo()->Undo();
    EXPECT_NE(channel->Source().GetValue(), master.GetValue());
}

TEST_F(LinkEditors, ASourceOfAnotherDeviceIsShownWithItsDevice)
{
    TFaderCh* channel = OpenRecordedChannel();
    ASSERT_NE(channel, nullptr);
    TNetDevice* own = device;
    TNetDevice* other = AddNetDevice(QStringLiteral("Remote"));
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, own);
    auto* audio = Editor<TQuorEdit_AudioLink>();
    ASSERT_NE(audio, nullptr);

    channel->Source().SetFromAudioID(MasterSource(2, 0));
    audio->Update();
    EXPECT_FALSE(audio->GetLink()->GetShowDevice()) << "a source of the channel's own device";

    device = other;
    channel->Source().SetFromAudioID(MasterSource(2, 0));
    device = own;
    ASSERT_EQ(channel->Source().GetDevice(), static_cast<IBaseDevice*>(other));
    audio->Update();
    EXPECT_TRUE(audio->GetLink()->GetShowDevice());

    // Unassigned: no device to show.
    channel->Source().Clear();
    audio->Update();
    EXPECT_FALSE(audio->GetLink()->GetShowDevice());
}

TEST_F(LinkEditors, ThePhaseBoxAsksForActionOnlyWhenClickedOutsideAnUpdate)
{
    TFaderCh* channel = OpenRecordedChannel();
    ASSERT_NE(channel, nullptr);
    auto* audio = Editor<TQuorEdit_AudioLink>();
    ASSERT_NE(audio, nullptr);
    channel->Source().SetFromAudioID(MasterSource(2, 0));
    channel->Source().SetPhase(true);
    ASSERT_TRUE(channel->Source().GetPhase());
    recorded->ran.clear();

    // The update ticks the box: that is no click.
    audio->Update();
    EXPECT_TRUE(audio->GetPhaseBox()->isChecked());
    EXPECT_TRUE(audio->GetPhaseBox()->isEnabled());
    EXPECT_TRUE(recorded->ran.empty());

    // The person's click asks for the phase off.
    audio->GetPhaseBox()->click();
    ASSERT_EQ(recorded->ran.size(), 1u);
    EXPECT_EQ(recorded->ran[0].Action, 107u);
    EXPECT_EQ(recorded->ran[0].Property, QStringLiteral("Source"));
    EXPECT_FALSE(recorded->ran[0].Phase);
    audio->GetPhaseBox()->click();
    ASSERT_EQ(recorded->ran.size(), 2u);
    EXPECT_TRUE(recorded->ran[1].Phase);

    // Nothing selected: no project object, no request.
    controller->ClearSelection(true);
    recorded->ran.clear();
    audio->GetPhaseBox()->click();
    EXPECT_TRUE(recorded->ran.empty());
}

TEST_F(LinkEditors, SelectAndFocusSendTheLinkAndTheBoundValueToTheApplication)
{
    TFaderCh* channel = OpenRecordedChannel();
    ASSERT_NE(channel, nullptr);
    auto* audio = Editor<TQuorEdit_AudioLink>();
    ASSERT_NE(audio, nullptr);
    window->show();
    audio->GetSelectButton()->click();
    const auto selects = Got(TQuorProjectEditorBase::kMsgAudioLinkSelect);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0].w, quintptr(static_cast<QObject*>(audio->GetLink())));
    EXPECT_EQ(selects[0].l, intptr_t(&channel->Source()));
    audio->SetFocus();
    const auto focus = Got(TQuorProjectEditorBase::kMsgAudioLinkFocus);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].l, intptr_t(&channel->Source()));

    // No project object selected: nothing is sent.
    controller->ClearSelection(true);
    audio->GetSelectButton()->click();
    EXPECT_EQ(Got(TQuorProjectEditorBase::kMsgAudioLinkSelect).size(), 1u);
}

TEST_F(LinkEditors, DestroyingTheFrameLeavesTheAudioFrameWithoutItsLinkAsTarget)
{
    TFaderCh* channel = OpenRecordedChannel();
    ASSERT_NE(channel, nullptr);
    QWidget host;
    auto* frame = new TQuorAudioFrm(&host);
    // The main window's handlers: aim the frame on "Select...", drop a link that goes.
    onMessage = [&](uint32_t msg, quintptr w, intptr_t l) {
        if (msg == TQuorProjectEditorBase::kMsgAudioLinkSelect)
            frame->AssignTargetForObject(nullptr, reinterpret_cast<QObject*>(w), reinterpret_cast<TAudioID*>(l));
        if (msg == TLinkCtrlNotify::kMsgLinkControlGone && l == TLinkCtrlNotify::kLinkAudio)
            frame->ReleaseTarget(*reinterpret_cast<TLinkCtrlNotify*>(w));
    };
    auto* audio = Editor<TQuorEdit_AudioLink>();
    ASSERT_NE(audio, nullptr);
    audio->GetSelectButton()->click();
    ASSERT_EQ(frame->GetTarget(), static_cast<QObject*>(audio->GetLink()));
    const quint32 before = channel->Source().GetValue();
    recorded->ran.clear();

    container.reset();

    const auto gone = Got(TLinkCtrlNotify::kMsgLinkControlGone);
    ASSERT_FALSE(gone.empty());
    EXPECT_EQ(frame->GetTarget(), nullptr);
    // Assigning afterwards changes nothing.
    frame->AssignClick();
    EXPECT_EQ(channel->Source().GetValue(), before);
    EXPECT_TRUE(recorded->ran.empty());
    onMessage = {};
}

TEST_F(LinkEditors, TheAudioListShowsTheNamedPropertiesTheObjectHasInTextOrder)
{
    TFaderCh* channel = OpenRecordedChannel();
    ASSERT_NE(channel, nullptr);
    auto* list = Editor<TQuorEdit_AudioLinkMulti>();
    ASSERT_NE(list, nullptr) << "the seed's fader channel frame has an audio link list";
    TVTFilterableStringTree* tree = list->GetTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->geometry().topLeft(), QPoint(15, 5));
    EXPECT_EQ(tree->width(), 400);
    QAbstractItemModel* model = tree->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Channel"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Source"));
    EXPECT_EQ(tree->header()->sectionSize(0), 100);
    EXPECT_EQ(tree->header()->sectionSize(1), 300);
    EXPECT_TRUE(list->IsNameInList(QStringLiteral("Anything"), Bo_ns::TObjectsList()));

    auto rows = [&] {
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data().toString();
        return names;
    };
    // Each row reads the database's text of the property in the fader channel's class
    // ("TFaderCh::AltSource" of the seed's texts).
    EXPECT_EQ(rows(), QStringList({"Source", "Alternative source", "Microphone source"}));
    // A name the object lacks is left out; the text's order stays.
    list->SetPropertyName(QStringLiteral("MicSource,NoSuchSource,Source"));
    EXPECT_EQ(rows(), QStringList({"Microphone source", "Source"}));
    // The link, its label and the button sit below the list.
    const int bottom = tree->geometry().bottom() + 1;
    EXPECT_EQ(list->GetLabel()->geometry().topLeft(), QPoint(15, bottom + 8));
    EXPECT_EQ(list->GetLinkEdit()->geometry().topLeft(), QPoint(150, bottom + 5));
    EXPECT_EQ(list->GetSelectButton()->y(), bottom + 3);

    // No row selected: the empty source, no button. A row: its source, the button.
    EXPECT_EQ(list->GetSelectedRow(), -1);
    EXPECT_FALSE(list->GetSelectButton()->isEnabled());
    EXPECT_EQ(list->GetLink()->GetAudioID(), EmptyAudioID());
    channel->Source().SetFromAudioID(MasterSource(2, 0));
    list->Update();
    list->SelectRow(1);
    EXPECT_TRUE(list->GetSelectButton()->isEnabled());
    EXPECT_EQ(list->GetLink()->GetAudioID(), &channel->Source());
    EXPECT_EQ(model->index(1, 1).data().toString(), channel->Source().GetDisplayName(false, true, false, false));
    EXPECT_FALSE(model->index(1, 1).data().toString().isEmpty());
}

TEST_F(LinkEditors, TheAudioListWritesTheSelectedRowAndTakesOneSourceDroppedOnARow)
{
    TFaderCh* channel = OpenRecordedChannel();
    ASSERT_NE(channel, nullptr);
    auto* list = Editor<TQuorEdit_AudioLinkMulti>();
    ASSERT_NE(list, nullptr);
    list->SelectRow(1);
    ASSERT_EQ(list->GetRow(1)->PropertyName, QStringLiteral("AltSource"));
    TAudioID master = MasterSource(2, 0);
    recorded->ran.clear();
    list->GetLink()->AssignAudioID(&master, true);
    ASSERT_FALSE(recorded->ran.empty());
    EXPECT_EQ(recorded->ran[0].Property, QStringLiteral("AltSource"));
    EXPECT_EQ(recorded->ran[0].ValueText, QString());
    EXPECT_EQ(AudioOf(channel, "AltSource")->GetValue(), master.GetValue());
    EXPECT_NE(channel->Source().GetValue(), master.GetValue());

    // A drag that carries one audio source the row's value accepts; two sources, or none, are refused.
    TAudioID aux = MasterSource(3, 0);
    TQuorEditCtrlDragObject one(nullptr, controller.get());
    one.AddObject(&aux, false, nullptr);
    TQuorEditCtrlDragObject two(nullptr, controller.get());
    two.AddObject(&aux, false, nullptr);
    two.AddObject(&master, false, nullptr);
    TQuorEditCtrlDragObject none(nullptr, controller.get());
    EXPECT_TRUE(list->CanDropOnRow(&one, 0));
    EXPECT_FALSE(list->CanDropOnRow(&two, 0));
    EXPECT_FALSE(list->CanDropOnRow(&none, 0));
    EXPECT_FALSE(list->CanDropOnRow(&one, 7)) << "no row there";
    recorded->ran.clear();
    EXPECT_TRUE(list->DropOnRow(&one, 0));
    ASSERT_FALSE(recorded->ran.empty());
    EXPECT_EQ(recorded->ran[0].Property, QStringLiteral("Source"));
    EXPECT_EQ(channel->Source().GetValue(), aux.GetValue());
}

// The device's logic references under a recording controller over the project's devices.
class LogicLinkEditors : public LinkEditors
{
protected:
    TNetDevice* OpenDevice()
    {
        device = AddNetDevice(QStringLiteral("Studio"));
        logicCtrl = Open<TRecordingKRBO>(active->GetNetDevices()->GetBlockObject());
        SelectRows({0});
        ShowContainer();
        return device;
    }
    TLogicID* Reference(const char* name)
    {
        return dynamic_cast<TLogicID*>(device->AsKRO()->AsPropertyManager()->GetPropObject(QLatin1String(name)));
    }
    TRecordingKRBO* logicCtrl = nullptr;
};

TEST_F(LogicLinkEditors, TheLogicLinkShowsTheReferenceAndWritesAChosenSource)
{
    ASSERT_NE(OpenDevice(), nullptr);
    ASSERT_NE(Reference("MasterALogicID"), nullptr);
    auto editor = Standalone<TQuorEdit_LogicLink>("LogicLink", QStringLiteral("MasterALogicID"));
    ASSERT_NE(editor, nullptr);
    TQuorLogicLink* link = editor->GetLink();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetLogicID(), static_cast<ILogicID*>(Reference("MasterALogicID")));
    EXPECT_EQ(editor->GetLabel()->geometry().topLeft(), QPoint(15, 8));
    EXPECT_EQ(editor->GetLabel()->width(), 100);
    EXPECT_EQ(link->geometry().topLeft(), QPoint(150, 5));
    EXPECT_EQ(editor->GetSelectButton()->text(), QStringLiteral("Select..."));
    EXPECT_FALSE(link->GetShowDevice()) << "an unassigned reference";

    // A source chosen in the field goes to the bound property through Change Property.
    TLogicID chosen(*Reference("MasterALogicID"));
    chosen.SetValue(0x01000005u);
    logicCtrl->ran.clear();
    link->AssignLogicID(&chosen, true);
    ASSERT_FALSE(logicCtrl->ran.empty());
    EXPECT_EQ(logicCtrl->ran[0].Action, 58u);
    EXPECT_EQ(logicCtrl->ran[0].Property, QStringLiteral("MasterALogicID"));
    EXPECT_EQ(logicCtrl->ran[0].ValueText, QString());

    editor->GetSelectButton()->click();
    const auto selects = Got(TQuorProjectEditorBase::kMsgLogicLinkSelect);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0].w, quintptr(static_cast<QObject*>(link)));
    EXPECT_EQ(selects[0].l, intptr_t(Reference("MasterALogicID")));

    // Going, it tells the logic frame which link goes.
    QObject* const going = link;
    std::vector<std::pair<QObject*, intptr_t>> gone;
    onMessage = [&](uint32_t msg, quintptr w, intptr_t l) {
        if (msg == TLinkCtrlNotify::kMsgLinkControlGone)
            gone.push_back({reinterpret_cast<TLinkCtrlNotify*>(w)->Control, l});
    };
    editor.reset();
    onMessage = {};
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].first, going);
    EXPECT_EQ(gone[0].second, TLinkCtrlNotify::kLinkLogic);
}

TEST_F(LogicLinkEditors, TheLogicListRestoresItsRowAfterAClear)
{
    ASSERT_NE(OpenDevice(), nullptr);
    auto list = Standalone<TQuorEdit_LogicLinkMulti>(
        "LogicLinkMulti", QStringLiteral("MasterBLogicID,NoSuchLogic,PrepWithFaderLogicID,MasterALogicID"));
    ASSERT_NE(list, nullptr);
    QAbstractItemModel* model = list->GetTree()->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Logic"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Source"));
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("MasterBLogicID"));
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("PrepWithFaderLogicID"));
    EXPECT_EQ(model->index(2, 0).data().toString(), QStringLiteral("MasterALogicID"));
    EXPECT_EQ(list->GetItems().GetName(), QStringLiteral("EditLLMulti"));
    // With no row remembered the first is taken.
    EXPECT_EQ(list->GetSelectedRow(), 0);
    EXPECT_EQ(list->GetLink()->GetLogicID(), static_cast<ILogicID*>(Reference("MasterBLogicID")));

    list->SelectRow(2);
    list->DoClear();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(list->GetLink()->GetLogicID(), EmptyLogicID());
    list->Update();
    EXPECT_EQ(list->GetSelectedRow(), 2);
    EXPECT_EQ(list->GetLink()->GetLogicID(), static_cast<ILogicID*>(Reference("MasterALogicID")));

    // The remembered row is gone: row 0 again.
    list->DoClear();
    list->SetPropertyName(QStringLiteral("PrepWithFaderLogicID,MasterALogicID"));
    EXPECT_EQ(list->GetSelectedRow(), 0);
    EXPECT_EQ(list->GetLink()->GetLogicID(), static_cast<ILogicID*>(Reference("PrepWithFaderLogicID")));

    // The selected row's property takes a chosen source.
    list->SelectRow(1);
    TLogicID chosen(*Reference("MasterALogicID"));
    chosen.SetValue(0x01000005u);
    logicCtrl->ran.clear();
    list->GetLink()->AssignLogicID(&chosen, true);
    ASSERT_FALSE(logicCtrl->ran.empty());
    EXPECT_EQ(logicCtrl->ran[0].Property, QStringLiteral("MasterALogicID"));
}

// A pot editor whose every pot only displays.
class TDisplayOnlyPotLink : public TQuorEdit_PotLink
{
public:
    using TQuorEdit_PotLink::TQuorEdit_PotLink;

protected:
    bool IsDisplayOnly(TPotID*) override { return displayOnly; }

public:
    bool displayOnly = true;
};

TEST_F(LinkEditors, TheDisplayOnlyNoteShowsOnlyWithShowReadOnlySetAndADisplayOnlyPot)
{
    ASSERT_NE(OpenRecordedChannel(), nullptr);
    // The seed's audio link lends its definition record to the pot editor.
    auto* audio = Editor<TQuorEdit_AudioLink>();
    ASSERT_NE(audio, nullptr);
    Bo_ns::IQuorPropertyManager* definition = audio->GetDefinition();
    TDisplayOnlyPotLink editor(container->GetCurrentFrame(), window.get(), controller.get(),
                               QStringLiteral("Source"));
    editor.SetDefinition(definition);
    editor.SetShown(true);
    editor.BeginUpdate();
    ASSERT_NE(editor.GetDisplayOnlyNote(), nullptr);
    EXPECT_EQ(editor.GetDisplayOnlyNote()->text(), QStringLiteral("The selected potentiometer is Display-Only!"));
    EXPECT_EQ(editor.GetDisplayOnlyNote()->x(), 150);
    EXPECT_EQ(editor.GetDisplayOnlyNote()->y(), editor.GetLink()->geometry().bottom() + 1 + 5);
    EXPECT_EQ(editor.GetLabel()->geometry().topLeft(), QPoint(15, 8));
    EXPECT_EQ(editor.GetLink()->geometry().topLeft(), QPoint(150, 5));
    struct Case
    {
        const char* options;
        bool displayOnly;
        bool noteShown;
    };
    const Case cases[] = {
        {"$ShowReadOnly:1", true, true},   {"$ShowReadOnly:0", true, false}, {"$ShowStereo:1", true, false},
        {"$ShowReadOnly:1", false, false}, {"ShowReadOnly", true, false},
    };
    TPotID* pot = EmptyPotID()->AsPotID();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        definition->SetPropText(QStringLiteral("Options"), QLatin1String(c.options));
        editor.InitEditorByDefinitions();
        editor.displayOnly = c.displayOnly;
        editor.ShowPot(pot);
        EXPECT_EQ(!editor.GetDisplayOnlyNote()->isHidden(), c.noteShown);
        EXPECT_EQ(editor.GetLink()->GetPotID(), static_cast<IPotID*>(pot));
    }
    // A fader channel's source is no pot: the update leaves the field as it was.
    editor.DoUpdate();
    EXPECT_EQ(editor.GetLink()->GetPotID(), static_cast<IPotID*>(pot));
}

} // namespace
