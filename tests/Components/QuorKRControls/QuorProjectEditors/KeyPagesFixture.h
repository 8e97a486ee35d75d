/*
 * Sets up a chain in which each link feeds the next: a remote controller lists one key of a fader
 * module, a recording keys controller takes that remote as its context, and the key is the first
 * object that controller lists. SetUp builds the chain and a bare window. Tests then reach editors
 * either through the page, which is built on first use over the keys controller, or one at a time
 * through a bare frame. Actions that the editors run on the controller are logged on the way to
 * the real handler, so a test can check both the request and its effect on the key.
 */
#pragma once
// A key of a seed project's fader module listed by a keys controller that records the key actions
// it runs, the program's editor kinds registered, and the key's property page: an editor container
// on the keys controller showing the seed database's "EDITOR" frame of the key's class. Also a
// frame for a single editor made by kind on any controller.
#include "ControllerViewFixture.h"
#include "EditorTestSupport.h"
#include "KeysViewFixture.h"

#include "ProjectEditorTypes.h"
#include "SeedEditorProvider.h"
#include "TQuorEdit_Colors.h"
#include "TQuorEdit_KeyColors.h"
#include "TQuorEdit_KeyLabels.h"

#include "IQuorEditorContainerProvider.h"
#include "IQuorEditorGUIFrame.h"
#include "KRControllerKinds.h"
#include "TEditControllerKeys.h"
#include "TQuorEdit_EDGroup.h"
#include "TQuorEditCtrlDragObject.h"
#include "TQuorEditorContainer.h"
#include "TQuorEditorFactory.h"
#include "TQuorEditorGUIFrame.h"

#include "IKey.h"
#include "IOUnit.h"
#include "LogicID.h"


#include <QAbstractItemModel>
#include <QFont>
#include <QWidget>

#include <memory>
#include <vector>

namespace edkeys {

constexpr quint16 kTalkback = 0x8002;

// One key action as the keys controller was asked to run it.
struct TKeyAction
{
    int action = 0;
    int index = 0;
    // Signed, from -128 to 127.
    int offset = 0;
    // The value of "NewLogicIDRef", 0 without one.
    quint32 logic = 0;
    // Tells a logic ID whose value is 0 from an action that carried none.
    bool hasLogic = false;
    // Of a property change: its property name.
    QString property;
};

class TRecordingKeys : public TEditControllerKeys
{
public:
    using TEditControllerKeys::TEditControllerKeys;
    // Logs the action before the base class runs it, so an entry shows what was asked for, even if
    // the base class then refuses it. The result and both flags are the base class's own.
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override
    {
        // Codes 101 to 107, both ends included, and 58, the property change, are logged. Other
        // codes go straight to the base class.
        if ((action >= 101 && action <= 107) || action == 58) {
            TKeyAction got;
            got.action = int(action);
            got.index = GetActionParam<int>(params, QStringLiteral("Index"));
            // The parameter is cut to its low eight bits and read as signed: 1 stays 1, while 255
            // becomes -1.
            got.offset = qint8(quint8(GetActionParam<int>(params, QStringLiteral("NewPrioOffset"))));
            // A null parameter or an object of another type fails the cast and leaves logic at 0
            // and hasLogic false.
            if (auto* logic = dynamic_cast<Krd_ns::ILogicID*>(
                    GetActionParam<Bo_ns::IQuorClass*>(params, QStringLiteral("NewLogicIDRef")))) {
                got.logic = logic->GetValue();
                got.hasLogic = true;
            }
            got.property = GetActionParamStr(params, QStringLiteral("PropertyName"));
            actions.push_back(got);
        }
        return TEditControllerKeys::DoOnAction(action, params, handled, updateView);
    }
    // In call order, and growing for the whole test: nothing here empties it between steps.
    std::vector<TKeyAction> actions;
};

class KeyEditorsFixture : public krlogictest::ControllerViewFixture<>
{
protected:
    // A failed ASSERT leaves this method at once and the test body is skipped, but TearDown still
    // runs, with the later pointers still null.
    void SetUp() override
    {
        krlogictest::ControllerViewFixture<>::SetUp();
        UnregisterEditorTypes();
        RegisterEditorTypes();
        RegisterGroupEditorKind(&TQuorEdit_EDGroup::CreateInstance, &TQuorEdit_EDGroup::GetClassDoc);
        RegisterProjectEditorTypes();
        provider.definitions = db->AsXMLDefinitionProvider();
        // The key pages make no controllers of their own.
        provider.withFactory = false;
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        mixer = AddVirtualMixer(device);
        ASSERT_NE(mixer, nullptr);
        panel = AddSeedUnit(device, 40, "PT_SEED_FADER_MODULE", QStringLiteral("Faders"));
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->SetMixerKey(quint8(mixer->GetID())));
        panel->SetPropUInt8(QStringLiteral("PFader"), Krd_ns::TIOUnit::PFaderNone);
        TQuorEditCtrlBaseInit init;
        init.Control = &remoteView;
        remote = std::make_unique<krlogictest::TFakeKeyRemote>(&container, &init, 0x0112004D);
        remote->Initialize();
        remote->SetEditMode(cmEdit);
        remote->module = panel;
        remote->keyNumbers = {1};
        remote->SetContext(panel->AsBO(), true, nullptr);
        remote->SelectRows({0}, nullptr);
        TQuorEditCtrlBaseInit keysInit;
        keysInit.Control = &keysListView;
        keys = std::make_unique<TRecordingKeys>(&container, &keysInit);
        keys->Initialize();
        keys->SetEditMode(cmEdit);
        // The remote has to have its row selected by now, and the context has to be set before it
        // is updated, since the key is read from this list just below.
        keys->SetContextController(remote.get());
        keys->UpdateContext(remote.get());
        keys->AttachUndoManager();
        key = dynamic_cast<Krd_ns::IKey*>(keys->GetObject(nullptr, 0));
        ASSERT_NE(key, nullptr);
        // The function's class gives the key its colours, labels and logic sources.
        ASSERT_TRUE(key->SetFunction(kTalkback));
        window = std::make_unique<QWidget>();
        QFont font(QStringLiteral("DejaVu Sans"));
        // A size in pixels keeps the text the same height whatever the screen's DPI.
        font.setPixelSize(12);
        window->setFont(font);
        window->resize(560, 560);
        frame.provider = &provider;
        frame.parent = window.get();
    }
    void TearDown() override
    {
        // Users go before what they use: single editors before the definitions they were given as
        // raw pointers, the page before its window and controller, and the keys controller before
        // the remote it points to. Resetting a pointer that SetUp never filled does nothing.
        single.clear();
        definitions.clear();
        page.reset();
        window.reset();
        keys.reset();
        remote.reset();
        UnregisterEditorTypes();
        krlogictest::ControllerViewFixture<>::TearDown();
    }

    // The key with the number of colours and labels, listed anew.
    void GiveKey(quint32 colors, quint32 labels)
    {
        // Only adds, so a key with three colours asked for two keeps three. A failed ASSERT
        // returns from this helper alone, which ends the loop but skips the list update below.
        while (key->GetColorCount() < colors)
            ASSERT_TRUE(key->AddColor());
        while (key->GetLabelCount() < labels)
            ASSERT_TRUE(key->AddLabel());
        keys->UpdateObjectsList();
    }
    void SetColor(quint32 index, quint8 code, quint8 flash)
    {
        ASSERT_TRUE(key->SetColor(index, code, flash)) << index;
    }
    quint8 ColorOf(quint32 index) { return key->GetColor(index); }
    bool FlashOf(quint32 index)
    {
        // Index 1 reads the property "KeyColor1.flash".
        return key->AsKRO()->AsPropertyManager()->GetPropBool(QStringLiteral("KeyColor%1.flash").arg(index));
    }

    // The key's property page with the key selected.
    TQuorEditorContainer& Page()
    {
        if (!page) {
            page = std::make_unique<TQuorEditorContainer>(kCtrlKindPropMan, window.get(), keys.get(), &provider);
            page->SetGUIFrameType(QStringLiteral("EDITOR"));
            page->SetActive(true);
        }
        // Done on each call, not just the first, so the key is selected again after GiveKey has
        // rebuilt the list.
        keys->ClearSelection(true);
        keys->SelectByIndex(0);
        return *page;
    }
    // Colours and labels are edited by the same class, so the label mode picks between them.
    // Looking an editor up also reselects the key, through Page. Null when there is no current
    // frame or no editor matches.
    template <class E> E* Shown(bool labelMode)
    {
        TQuorEditorGUIFrame* current = Page().GetCurrentFrame();
        if (!current)
            return nullptr;
        for (const auto& [id, editor] : current->GetShownEditors())
            if (auto* found = dynamic_cast<E*>(editor); found && found->IsLabelMode() == labelMode)
                return found;
        return nullptr;
    }
    TQuorEdit_KeyColors* Colors() { return Shown<TQuorEdit_KeyColors>(false); }
    TQuorEdit_KeyColors* Labels() { return Shown<TQuorEdit_KeyColors>(true); }

    // An editor of the kind alone on the bare frame, for the property text, on the controller.
    template <class E>
    E* Single(const char* kind, const QString& property, const QString& options, TQuorEditControllerBase* source)
    {
        // The vector owns the definition on the heap, so this pointer stays valid when later calls
        // make the vector grow.
        auto* definition = definitions.emplace_back(std::make_unique<edtest::TDefinition>()).get();
        definition->SetPropText(QStringLiteral("Options"), options);
        definition->SetPropInt8(QStringLiteral("Align"), 1);
        TQuorEditorBase* made = CreateEditor(QString::fromLatin1(kind), &frame, window.get(), source, property);
        if (!made)
            return nullptr;
        // Owned from here on, so the editor is freed in TearDown even when the cast at the end
        // gives null.
        single.emplace_back(made);
        made->SetCaption(QStringLiteral("Colours"));
        made->SetDefinition(definition);
        Bo_ns::TObjectsList offered(nullptr, QStringLiteral("EDC_PropsReq"));
        // The text "A,B" offers two properties, A and B. An empty text still offers one entry,
        // with an empty name.
        for (const QString& name : property.split(u','))
            offered.Add(Bo_ns::TListObject(0, name));
        made->ActivateIfAllowed(offered);
        made->ResetLayout();
        made->Update();
        made->EndUpdate();
        return dynamic_cast<E*>(made);
    }

    static QString Cell(TVTFilterableStringTree* tree, int row, int column)
    {
        // An invalid index yields an empty string, which looks the same as a blank cell.
        return tree->model()->index(row, column).data().toString();
    }
    static QStringList Captions(TVTFilterableStringTree* tree)
    {
        QStringList captions;
        for (int column = 0; column < tree->model()->columnCount(); ++column)
            captions << tree->model()->headerData(column, Qt::Horizontal).toString();
        return captions;
    }
    // Returns a copy in the order logged. With 58, 101, 58, 103 recorded, the default gives 101
    // and 103, and passing true gives all four.
    std::vector<TKeyAction> KeyActions(bool withPropertyChanges = false) const
    {
        std::vector<TKeyAction> got;
        for (const TKeyAction& one : keys->actions)
            if (withPropertyChanges || one.action != 58)
                got.push_back(one);
        return got;
    }

    Krd_ns::TNetDevice* device = nullptr;
    Krd_ns::TVirtualMixer* mixer = nullptr;
    Krd_ns::TIOUnit* panel = nullptr;
    // Borrowed from the keys list in SetUp, not owned here.
    Krd_ns::IKey* key = nullptr;
    // Both views are plain members, so they outlive the controllers that TearDown resets.
    TVTFilterableStringTree remoteView;
    TVTFilterableStringTree keysListView;
    std::unique_ptr<krlogictest::TFakeKeyRemote> remote;
    std::unique_ptr<TRecordingKeys> keys;
    editortest::TSeedEditorProvider provider;
    edtest::TTestGUIFrame frame;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<TQuorEditorContainer> page;
    std::vector<std::unique_ptr<edtest::TDefinition>> definitions;
    std::vector<std::unique_ptr<TQuorEditorBase>> single;
};

} // namespace edkeys
