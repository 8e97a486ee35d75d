#pragma once
// What the editor container's tests share: a provider of the program's services (the
// project-data controller factory, temporary objects of XML classes, the database's definitions
// or a test's own), a controller over a fixed list of objects, and the seed project's fonts.
#include "EditorDefinitionsFake.h"
#include "SeedFontsTest.h"

#include "KRControllerKinds.h"
#include "TKRCtrlFactory.h"
#include "IQuorEditorContainerProvider.h"
#include "TQuorEditControllerBase.h"
#include "TQuorEditControllerBlockObject.h"
#include "TQuorEditorFactory.h"
#include "TQuorEdit_EDGroup.h"
#include "TQuorEditorGUIFrame.h"

#include "KRXMLObject.h"

#include <QLabel>
#include <QVBoxLayout>

#include <memory>
#include <utility>
#include <vector>

namespace ectest {

// The captions of the frame's shown editors without its groups, sorted.
inline QStringList ShownCaptions(TQuorEditorGUIFrame* frame)
{
    QStringList captions;
    if (!frame)
        return captions;
    for (const auto& [id, editor] : frame->GetShownEditors())
        if (!dynamic_cast<TQuorEdit_EDGroup*>(editor))
            captions << editor->GetCaption();
    captions.sort();
    return captions;
}

// An object of one XML class of the database without a place in a project.
class TTempXMLObject : public Krd_ns::TKRXMLObject
{
public:
    explicit TTempXMLObject(const QString& className) : TKRXMLObject(nullptr, 0, className, false, 0) {}

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("TTempXMLObject"); }
};

class TTestEditorProvider : public IQuorEditorContainerProvider
{
public:
    virtual ~TTestEditorProvider() = default;
    IQuorEditControllerFactory* GetControllerFactory() override { return &factory; }
    Bo_ns::IBlockObject* CreateTempObject(const QString& className) override
    {
        ++tempObjects;
        return new TTempXMLObject(className);
    }
    void ReleaseTempObject(Bo_ns::IBlockObject* object) override
    {
        --tempObjects;
        delete dynamic_cast<Krd_ns::TKRObject*>(object);
    }
    Bo_ns::IQuorXMLDefinitionProvider* GetXMLDefinitionProvider() override { return definitions; }
    Hwinfo_ns::IQuorLanguageProvider* GetLanguageProvider() override { return nullptr; }
    Bo_ns::IItemRegister* GetItemRegister() override { return nullptr; }
    int32_t EvaluateCondition(const QString&, Bo_ns::IQuorClass*) override { return 1; }
    TQuorEditControllerBase* FindEditController(uint32_t) override { return nullptr; }
    TQuorEditControllerBase* GetEditController(uint32_t) override { return nullptr; }

    TKRCtrlFactory factory;
    Bo_ns::IQuorXMLDefinitionProvider* definitions = nullptr;
    int tempObjects = 0;
};

// Lists the objects it is given, in order; its context is any block object.
class TListController : public TQuorEditControllerBase
{
public:
    // Several objects can be selected (action 52).
    TListController() : TQuorEditControllerBase(nullptr, nullptr) { FSupportedActions.insert(52); }
    QString GetClassName() const override { return QStringLiteral("TListController"); }
    uint32_t GetControllerTypeID() override { return 0x01120098; }
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject*, int16_t level) override
    {
        if (level != 0)
            return;
        for (Bo_ns::IQuorEditObject* object : objects)
            list->Add(Bo_ns::TListObject(object, 0, object->GetName()));
    }
    std::vector<Bo_ns::IQuorEditObject*> objects;
};

class TFontsListController : public TQuorEditControllerBlockObject
{
public:
    // Several fonts can be selected (action 52).
    TFontsListController() : TQuorEditControllerBlockObject(nullptr, nullptr) { FSupportedActions.insert(52); }
    uint32_t GetControllerTypeID() override { return 0x01120097; }
};

// The seed project's fonts in a block-object controller, the editor kinds registered, and a
// window for the container to lie on.
class EditorContainerSeedTest : public SeedFontsTest
{
protected:
    void SetUp() override
    {
        SeedFontsTest::SetUp();
        UnregisterEditorTypes();
        RegisterEditorTypes();
        RegisterGroupEditorKind(&TQuorEdit_EDGroup::CreateInstance, &TQuorEdit_EDGroup::GetClassDoc);
        provider.definitions = db->AsXMLDefinitionProvider();
        fontsController = std::make_unique<TFontsListController>();
        fontsController->Initialize();
        fontsController->SetEditMode(cmEdit);
        fontsController->SetContext(fonts->GetBlockObject(), true, nullptr);
        fontsController->ClearSelection(true);
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("Panel4"));
        window->resize(480, 260);
    }
    void TearDown() override
    {
        window.reset();
        fontsController.reset();
        UnregisterEditorTypes();
        SeedFontsTest::TearDown();
    }
    void SelectFonts(TQuorEditControllerBase& controller, std::initializer_list<uint32_t> indices)
    {
        controller.ClearSelection(true);
        if (indices.size() > 0) {
            ASSERT_TRUE(controller.SelectByIndices(indices, true, false));
        }
    }

    // Lays the window out as the screenshots show it: titled "Font properties", a caption above
    // the host the container lies on. Gives the caption and the host.
    std::pair<QLabel*, QWidget*> LayOutFontProperties(int height)
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        window->setFont(font);
        window->setWindowTitle(QStringLiteral("Font properties"));
        window->resize(520, height);
        auto* layout = new QVBoxLayout(window.get());
        auto* caption = new QLabel;
        auto* host = new QWidget;
        host->setObjectName(QStringLiteral("FontProperties"));
        layout->addWidget(caption);
        layout->addWidget(host, 1);
        return {caption, host};
    }

    TTestEditorProvider provider;
    std::unique_ptr<TFontsListController> fontsController;
    std::unique_ptr<QWidget> window;
};

// Its actions work on the listed fonts themselves, as the project's controllers do.
class TWritingFontsController : public TFontsListController
{
public:
    Bo_ns::IBlockObject* GetActionTarget(Bo_ns::TListObject* entry, TQuorEditControllerAction) override
    {
        return GetBlockObject(entry);
    }
};

// The seed fonts' container fixture whose controller writes what the editors change.
class WritingEditorContainerSeedTest : public EditorContainerSeedTest
{
protected:
    void SetUp() override
    {
        EditorContainerSeedTest::SetUp();
        fontsController = std::make_unique<TWritingFontsController>();
        fontsController->Initialize();
        fontsController->SetEditMode(cmEdit);
        fontsController->SetContext(fonts->GetBlockObject(), true, nullptr);
        fontsController->ClearSelection(true);
    }
};

} // namespace ectest
