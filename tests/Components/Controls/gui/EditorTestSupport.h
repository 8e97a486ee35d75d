#pragma once
// The property editors' tests: a controller over the seed project's fonts whose actions work on
// the listed objects themselves, a GUI frame and an editor-container provider that record what
// the editors ask of them, an editor definition record, and a fixture with all of them and the
// editor kinds registered.
#include "IQuorEditControllerFactory.h"
#include "IQuorEditorContainerProvider.h"
#include "IQuorEditorGUIFrame.h"
#include "TQuorEditorBase.h"
#include "TQuorEditorFactory.h"

#include "SeedFontsControllerTest.h"
#include "TQuorEditControllerBlockObject.h"

#include "IUndoManager.h"
#include "KRObjectVec.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"
#include "StringParser.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <QWidget>

#include <map>
#include <tuple>
#include <memory>
#include <vector>

namespace edtest {

// The project's fonts; Change Property and Assign work on each listed font, saved for the undo
// step as the project-data controllers do.
class TFontsController : public TQuorEditControllerBlockObject
{
public:
    using TQuorEditControllerBlockObject::TQuorEditControllerBlockObject;
    uint32_t GetControllerTypeID() override { return 0x01120099; }
    QString GetCellText(Bo_ns::IQuorEditObject* object, int) override { return object ? object->GetName() : QString(); }
    QString GetElementName() override { return QStringLiteral("Font"); }
    Bo_ns::IBlockObject* GetActionTarget(Bo_ns::TListObject* entry, TQuorEditControllerAction) override
    {
        return GetBlockObject(entry);
    }
    int32_t SetObjectProperty(Bo_ns::IQuorEditObject* object, Bo_ns::IQuorPropertyManager* manager,
                              const QString& name, const Bo_ns::TQuorPropertyData& data) override
    {
        if (GetUndoManager())
            GetUndoManager()->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(object), "Set", name, data.AsText());
        return TQuorEditControllerBlockObject::SetObjectProperty(object, manager, name, data);
    }
    bool SetFilter(uint32_t kind, const QString& text) override
    {
        filters.push_back({kind, text});
        return true;
    }
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override
    {
        actions.push_back(action);
        return TQuorEditControllerBlockObject::DoOnAction(action, params, handled, updateView);
    }
    bool DoChangeProperty(TQuorEditCtrlDragObject* params) override
    {
        valueTexts << GetActionParamStr(params, QStringLiteral("PropertyValueStr"));
        valueObjects.push_back(GetActionParam<Bo_ns::IQuorClass*>(params, QStringLiteral("PropertyValue")));
        return TQuorEditControllerBlockObject::DoChangeProperty(params);
    }
    intptr_t DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam) override
    {
        messages.push_back({msg, wParam, lParam});
        return TQuorEditControllerBlockObject::DoHandleECMsg(msg, wParam, lParam);
    }
    bool OnDragOver(TQuorEditCtrlDragObject* object) override
    {
        ++dragOvers;
        dragTargets = object ? int(object->Targets().Size()) : -1;
        return TQuorEditControllerBlockObject::OnDragOver(object);
    }
    void OnDragDrop(TQuorEditCtrlDragObject* object) override
    {
        drops.push_back(object);
        TQuorEditControllerBlockObject::OnDragDrop(object);
    }
    using TQuorEditControllerBase::FSupportedActions;
    // The drag-over questions it was asked, the targets of the last, and the drops it took.
    int dragOvers = 0;
    int dragTargets = -1;
    std::vector<TQuorEditCtrlDragObject*> drops;
    // The messages its window got: id, first and second parameter.
    std::vector<std::tuple<uint32_t, quintptr, intptr_t>> messages;
    QStringList valueTexts;
    std::vector<Bo_ns::IQuorClass*> valueObjects;
    std::vector<std::pair<uint32_t, QString>> filters;
    std::vector<TQuorEditControllerAction> actions;
};

// Makes fonts controllers of kind 0x01120077 only, and counts what it made and released.
class TTestControllerFactory final : public IQuorEditControllerFactory
{
public:
    static constexpr uint32_t kKind = 0x01120077;
    IQuorEditController* CreateController(IQuorEC_Container*, uint32_t kind, TQuorEditCtrlBaseInit*) override
    {
        if (kind != kKind)
            return nullptr;
        ++made;
        auto* controller = new TKindController(nullptr, nullptr);
        controller->Initialize();
        return controller;
    }
    bool ReleaseController(IQuorEC_Container*, IQuorEditController* controller) override
    {
        ++released;
        delete controller->GetSelf();
        return true;
    }
    IQuorEC_Container* CreateContainer(QObject*) override { return nullptr; }
    void DeleteContainer(IQuorEC_Container*) override {}

    class TKindController : public TFontsController
    {
    public:
        using TFontsController::TFontsController;
        uint32_t GetControllerTypeID() override { return kKind; }
    };
    int made = 0;
    int released = 0;
};

// The provider of an editor container: conditions through the database's evaluator, the item
// register and the controller factory it is given.
class TTestProvider final : public IQuorEditorContainerProvider
{
public:
    IQuorEditControllerFactory* GetControllerFactory() override { return factory; }
    Bo_ns::IBlockObject* CreateTempObject(const QString&) override { return nullptr; }
    void ReleaseTempObject(Bo_ns::IBlockObject*) override {}
    Bo_ns::IQuorXMLDefinitionProvider* GetXMLDefinitionProvider() override { return nullptr; }
    Hwinfo_ns::IQuorLanguageProvider* GetLanguageProvider() override { return language; }
    Bo_ns::IItemRegister* GetItemRegister() override { return itemRegister; }
    int32_t EvaluateCondition(const QString& condition, Bo_ns::IQuorClass* object) override
    {
        ++evaluations;
        return Hwinfo_ns::TStringParser::Evaluate(object, condition, QString(), 0);
    }
    TQuorEditControllerBase* FindEditController(uint32_t) override { return nullptr; }
    TQuorEditControllerBase* GetEditController(uint32_t) override { return nullptr; }

    Bo_ns::IItemRegister* itemRegister = nullptr;
    IQuorEditControllerFactory* factory = nullptr;
    Hwinfo_ns::IQuorLanguageProvider* language = nullptr;
    int evaluations = 0;
};

class TTestGUIFrame final : public IQuorEditorGUIFrame
{
public:
    TQuorEditorContainer* GetContainer() override { return nullptr; }
    IQuorEditorContainerProvider* GetContainerProvider() override { return provider; }
    QWidget* GetContainerParentControl() override { return parent; }
    int32_t GetHorzScrollPos() override { return horz; }
    int32_t GetVertScrollPos() override { return vert; }
    void AddShownEditor(uint32_t id, TQuorEditorBase* editor) override { shown[id] = editor; }
    void RemoveShownEditor(uint32_t id, TQuorEditorBase* editor) override
    {
        const auto found = shown.find(id);
        if (found != shown.end() && found->second == editor)
            shown.erase(found);
    }
    void SetFocusedEditor(uint32_t id) override { focused = id; }

    IQuorEditorContainerProvider* provider = nullptr;
    QWidget* parent = nullptr;
    int32_t horz = 0;
    int32_t vert = 0;
    std::map<uint32_t, TQuorEditorBase*> shown;
    uint32_t focused = 0;
};

// An editor definition record with the fixed properties of a GUI frame's control definition.
class TDefinition : public Bo_ns::TQuorPropertyManager
{
public:
    TDefinition() : Bo_ns::TQuorPropertyManager(nullptr)
    {
        using namespace Bo_ns;
        static ttyp int8(TQuorPropertyData::VT_I1, qint8(0), qint8(-128), qint8(127));
        const auto text = [](const char16_t* name) {
            return TQuorPropertyInfoTypesEx(QString::fromUtf16(name), ttypString4096(), tstorLocalStored(),
                                            taccDirect(), tpresDefault());
        };
        const auto number = [](const char16_t* name) {
            return TQuorPropertyInfoTypesEx(QString::fromUtf16(name), ttypUInt32(), tstorLocalStored(),
                                            taccDirect(), tpresDefault());
        };
        TQuorPropertyInfoTypesEx set[] = {
            number(u"Parent"),  text(u"Label"),   text(u"Control"), text(u"Property"),
            number(u"EDHash"),  text(u"Visible"), text(u"Enabled"), text(u"Options"),
            {QStringLiteral("Align"), &int8, tstorLocalStored(), taccDirect(), tpresDefault()},
            text(u"Margins"),   number(u"ChildID"), number(u"UniqueID"),
        };
        CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    }
};

// A concrete editor that records its hooks.
class TRecordingEditor : public TQuorEditorBase
{
public:
    using TQuorEditorBase::TQuorEditorBase;
    void DoUpdate() override { ++updates; }
    void DoClear() override { ++clears; }
    void DoBeginUpdate() override { ++begins; }
    bool SetDefaultSize() override
    {
        if (width < 0)
            return TQuorEditorBase::SetDefaultSize();
        FContentWidth = width;
        FContentHeight = height;
        return true;
    }
    using TQuorEditorBase::DeclareOption;
    using TQuorEditorBase::GetSelectedPropertyManager;
    int updates = 0;
    int clears = 0;
    int begins = 0;
    int32_t width = -1;
    int32_t height = 0;
};

// The seed project's fonts in the controller, a host widget, a GUI frame with its provider, and
// every editor kind registered.
class EditorTest : public ectest::SeedFontsControllerTest<TFontsController>
{
protected:
    // Several fonts can be selected.
    void Prepare(TFontsController& c) override { c.FSupportedActions.set(52); }
    void SetUp() override
    {
        ectest::SeedFontsControllerTest<TFontsController>::SetUp();
        UnregisterEditorTypes();
        RegisterEditorTypes();
        frame.provider = &provider;
        frame.parent = &host;
        host.resize(500, 400);
    }
    void TearDown() override
    {
        TQuorEditorBase::SetCtrlKeySource({});
        UnregisterEditorTypes();
        ectest::SeedFontsControllerTest<TFontsController>::TearDown();
    }
    // The first fonts start as not fixed.
    void Unfix(std::initializer_list<uint32_t> indices)
    {
        for (uint32_t i : indices)
            Font(i)->SetPropBool(QStringLiteral("Fixed"), false);
    }
    Bo_ns::IQuorPropertyManager* Font(uint32_t index)
    {
        return dynamic_cast<Bo_ns::IQuorPropertyManager*>(controller->GetObject(nullptr, index));
    }
    // A new editor of the kind with a definition of the options, shown for the property (its
    // name up to a comma offered) and laid out.
    template <class E = TQuorEditorBase>
    E* Show(const char* kind, const QString& property, const QString& caption, const QString& options = QString())
    {
        auto* definition = new TDefinition;
        definitions.emplace_back(definition);
        definition->SetPropText(QStringLiteral("Options"), options);
        definition->SetPropInt8(QStringLiteral("Align"), 1);
        TQuorEditorBase* made = CreateEditor(QString::fromLatin1(kind), &frame, &host, controller.get(), property);
        editors.emplace_back(made);
        made->SetCaption(caption);
        made->SetDefinition(definition);
        Bo_ns::TObjectsList offered(nullptr, QStringLiteral("EDC_PropsReq"));
        QString name = property.section(u',', 0, 0).trimmed();
        offered.Add(Bo_ns::TListObject(0, name));
        made->ActivateIfAllowed(offered);
        Relayout(made);
        return dynamic_cast<E*>(made);
    }
    // One row of a screen of editors under the root: a new editor of the kind for the property
    // (its name up to a comma offered), with a definition of the options and the next unique ID.
    TQuorEditorBase* AddRow(TQuorEditorBase& root, Bo_ns::TObjectsList& offered, const char* kind,
                            const char* property, const char* caption, const char* options = "")
    {
        auto* definition = definitions.emplace_back(std::make_unique<TDefinition>()).get();
        definition->SetPropInt8(QStringLiteral("Align"), 1);
        definition->SetPropText(QStringLiteral("Options"), QString::fromLatin1(options));
        definition->SetPropUInt32(QStringLiteral("UniqueID"), uint32_t(definitions.size()));
        TQuorEditorBase* editor =
            CreateEditor(QString::fromLatin1(kind), &frame, &host, controller.get(), QString::fromLatin1(property));
        if (!editor)
            return nullptr;
        editor->SetCaption(QString::fromLatin1(caption));
        root.AddChild(editor);
        editor->SetDefinition(definition);
        offered.Add(Bo_ns::TListObject(0, QString::fromLatin1(property).section(u',', 0, 0)));
        return editor;
    }
    void Relayout(TQuorEditorBase* editor)
    {
        editor->ResetLayout();
        editor->Update();
        editor->EndUpdate();
    }

    QWidget host;
    TTestProvider provider;
    TTestGUIFrame frame;
    // Destroyed first: the editors before the widgets they lie on.
    std::vector<std::unique_ptr<TDefinition>> definitions;
    std::vector<std::unique_ptr<TQuorEditorBase>> editors;
};

} // namespace edtest
