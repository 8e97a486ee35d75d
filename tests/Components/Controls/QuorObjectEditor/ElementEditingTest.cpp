// Element editing over the fonts of a project made with the seed database: adding, removing and
// renaming with one undo step each, numbered renames, the rename defaults, property changes,
// item-ID assignments and the element notifications.
#include "SeedFontsControllerTest.h"

#include "TQuorEditControllerBlockObject.h"
#include "TQuorEditCtrlDragObject.h"

#include "IUndoManager.h"
#include "ItemIDBits.h"
#include "ItemIDProvider.h"
#include "KRObjectVec.h"
#include "QuorPropertyManager.h"

#include <stdexcept>

using namespace ectest;
using namespace Bo_ns;

namespace {

// The project's fonts; every action works on the listed object itself.
class TFontsEditor : public TQuorEditControllerBlockObject
{
public:
    using TQuorEditControllerBlockObject::TQuorEditControllerBlockObject;
    uint32_t GetControllerTypeID() override { return 0x01120098; }
    QString GetCellText(IQuorEditObject *object, int) override { return object ? object->GetName() : QString(); }
    QString GetElementName() override { return QStringLiteral("Font"); }
    IBlockObject *GetActionTarget(TListObject *entry, TQuorEditControllerAction) override
    {
        return GetBlockObject(entry);
    }
    bool DoRemoveElement(TListObject *entry) override
    {
        if (IQuorEditObject *object = entry ? entry->GetEditObject() : nullptr)
            removedOrder << object->GetName();
        if (refuse.contains(entry && entry->GetEditObject() ? entry->GetEditObject()->GetName() : QString()))
            return false;
        return TQuorEditControllerBlockObject::DoRemoveElement(entry);
    }
    // As the project-data controllers do: a single renamed object is saved for its undo step.
    IBlockObject *GetActionUndoObject(TQuorEditControllerAction action) override
    {
        if (action == 8 && GetSelectedCount() == 1)
            return GetBlockObject(GetFirstSelectedEntry());
        return TQuorEditControllerBlockObject::GetActionUndoObject(action);
    }
    // And an object whose property changes.
    int32_t SetObjectProperty(IQuorEditObject *object, IQuorPropertyManager *manager, const QString &name,
                              const TQuorPropertyData &data) override
    {
        if (GetUndoManager())
            GetUndoManager()->SaveObject(dynamic_cast<IBlockObject *>(object), "Set", name, data.AsText());
        return TQuorEditControllerBlockObject::SetObjectProperty(object, manager, name, data);
    }
    using TQuorEditControllerBase::FOptions;
    using TQuorEditControllerBase::FSupportedActions;
    QStringList removedOrder;
    QStringList refuse;
};

class ElementEditingTest : public SeedFontsControllerTest<TFontsEditor>
{
protected:
    void Prepare(TFontsEditor &c) override
    {
        for (int action : {1, 7, 52})
            c.FSupportedActions.set(action);
    }
    // The fonts' own labels (an empty label shows a default name).
    QStringList Labels(uint32_t count)
    {
        QStringList labels;
        for (uint32_t i = 0; i < count; ++i)
            labels << controller->GetPropertyText(i, "Label");
        return labels;
    }
};

} // namespace

TEST_F(ElementEditingTest, AddRenameAndDeleteLeaveOneCaptionedUndoStepEach)
{
    ASSERT_EQ(fonts->Size(), 11u);
    const QStringList before = Steps();

    ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
    EXPECT_EQ(fonts->Size(), 12u);
    // The auto-selection took the new font, the last one.
    EXPECT_EQ(controller->GetSelectedIndex(), 11);
    ASSERT_EQ(Steps().size(), before.size() + 1);
    EXPECT_EQ(Steps().value(0), "Add Font");

    ASSERT_TRUE(controller->Rename("Script Bold", nullptr));
    EXPECT_EQ(Names().value(11), "Script Bold");
    ASSERT_EQ(Steps().size(), before.size() + 2);
    EXPECT_EQ(Steps().value(0), "Rename Font");

    ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
    EXPECT_EQ(fonts->Size(), 11u);
    EXPECT_FALSE(Names().contains("Script Bold"));
    ASSERT_EQ(Steps().size(), before.size() + 3);
    EXPECT_EQ(Steps().value(0), "Delete Font");
    // The element that is now last is selected.
    EXPECT_EQ(controller->GetSelectedIndex(), 10);
}

TEST_F(ElementEditingTest, RenamesNumberSeveralObjectsOnlyWithALabel)
{
    const struct
    {
        std::initializer_list<uint32_t> selected;
        QString label;
        QStringList labels; // of the first three fonts afterwards
    } cases[] = {
        {{0, 1, 2}, "Gain", {"Gain 1", "Gain 2", "Gain 3"}},
        {{2, 0}, "Gain", {"Gain 1", "TFT 2", "Gain 2"}}, // in the order of the list
        {{0, 1}, "", {"", "", "TFT 3"}},
        {{1}, "", {"TFT 1", "", "TFT 3"}},
        {{1}, "Solo", {"TFT 1", "Solo", "TFT 3"}},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.label.toStdString());
        for (uint32_t i = 0; i < 3; ++i)
            controller->GetObject(nullptr, i)->SetName(QStringLiteral("TFT %1").arg(i + 1));
        SelectOnly(tc.selected);
        ASSERT_EQ(controller->Rename(tc.label, nullptr), true);
        EXPECT_EQ(Labels(3), tc.labels);
    }
}

TEST_F(ElementEditingTest, RenameDefaultsNameTheSingleObjectOrSayMultiRename)
{
    TQuorEditCtrlDragObject *params = controller->CreateActionParams(8, nullptr, false, false);
    controller->ClearSelection(true);
    controller->InitRenameParams(params);
    EXPECT_EQ(GetActionParamStr(params, "LabelText"), "<Object MultiRename>");
    SelectOnly({3});
    controller->InitRenameParams(params);
    EXPECT_EQ(GetActionParamStr(params, "LabelText"), "TFT 4");
    SelectOnly({3, 4});
    controller->InitRenameParams(params);
    EXPECT_EQ(GetActionParamStr(params, "LabelText"), "<Object MultiRename>");
    // The carried objects come before the selection.
    params->AddObject(controller->GetObject(nullptr, 9), nullptr);
    controller->InitRenameParams(params);
    EXPECT_EQ(GetActionParamStr(params, "LabelText"), "Cons. Big Key");
    params->Reset();
}

TEST_F(ElementEditingTest, RemovingTakesTheCarriedObjectsOrTheSelectionLaterOnesFirst)
{
    SelectOnly({1, 3});
    ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
    EXPECT_EQ(controller->removedOrder, (QStringList{"TFT 4", "TFT 2"}));
    EXPECT_EQ(Names().mid(0, 3), (QStringList{"TFT 1", "TFT 3", "TFT 5"}));
    // The element that moved up to the first removed index is selected.
    EXPECT_EQ(controller->GetSelectedObject()->GetName(), "TFT 3");

    // Carried objects win over the selection; one the element refuses stays and is not reported.
    controller->removedOrder.clear();
    controller->refuse = {"TFT 7"};
    int changes = 0;
    int undoType = -1;
    controller->SetOnElementsChanged([&](IQuorEditObject *, IBlockObject *container, int type) {
        ++changes;
        undoType = type;
        EXPECT_EQ(container, fonts->GetBlockObject());
    });
    TQuorEditCtrlDragObject *params = controller->CreateActionParams(7, nullptr, false, true);
    params->AddObject(controller->GetObject(nullptr, 4), nullptr); // TFT 7
    params->AddObject(controller->GetObject(nullptr, 5), nullptr); // TFT 8
    ASSERT_TRUE(controller->ExecuteAction(7, params));
    EXPECT_EQ(controller->removedOrder, (QStringList{"TFT 8", "TFT 7"}));
    EXPECT_TRUE(Names().contains("TFT 7"));
    EXPECT_FALSE(Names().contains("TFT 8"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(undoType, 2);

    // Without Remove supported nothing goes.
    controller->FSupportedActions.reset(7);
    EXPECT_FALSE(controller->RemoveElement("Font", nullptr));
}

TEST_F(ElementEditingTest, ChangePropertyTellsWhetherAnyObjectTookTheValue)
{
    SelectOnly({0, 1});
    EXPECT_TRUE(controller->SetProperty<QString>("Courier", "Type", nullptr, "Courier"));
    EXPECT_EQ(controller->GetPropertyText(0, "Type"), "Courier");
    EXPECT_EQ(controller->GetPropertyText(1, "Type"), "Courier");
    EXPECT_EQ(Steps().value(0), "Set Font 'Courier'");
    // A property no font has: nothing took it, the action itself still succeeds.
    TQuorEditCtrlDragObject *params = controller->CreateActionParams(58, nullptr, true, false);
    SetActionParam<QString>(params, "PropertyName", "NoSuchThing");
    SetActionParam<int>(params, "PropertyValue", 3);
    EXPECT_TRUE(controller->DoChangeProperty(params));
    EXPECT_EQ(GetActionParam<int>(params, "ResProperty"), 0);
    params->Reset();
    EXPECT_FALSE(controller->DoChangeProperty(nullptr));
}

TEST_F(ElementEditingTest, ChangingTheLabelPropertyRenamesWithNumbers)
{
    SelectOnly({0, 1});
    EXPECT_TRUE(controller->SetProperty<QString>("Desk", "Label", nullptr, "Desk"));
    // As a rename: several objects are numbered, where a plain property change would not.
    EXPECT_EQ(Labels(3), (QStringList{"Desk 1", "Desk 2", "TFT 3"}));
    SelectOnly({2});
    EXPECT_TRUE(controller->SetProperty<QString>("Solo", "Label", nullptr, "Solo"));
    EXPECT_EQ(Labels(3), (QStringList{"Desk 1", "Desk 2", "Solo"}));
}

TEST_F(ElementEditingTest, ARenameFiresTheElementEventWithTheFirstObjectAndUndoTypeThree)
{
    IQuorEditObject *changed = nullptr;
    int undoType = -1;
    controller->SetOnElementsChanged([&](IQuorEditObject *object, IBlockObject *, int type) {
        changed = object;
        undoType = type;
    });
    SelectOnly({4, 2});
    ASSERT_TRUE(controller->Rename("Key", nullptr));
    EXPECT_EQ(undoType, 3);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->GetName(), "Key 1"); // the third font, first by index
}

// Item-ID assignments.

namespace {

// An edit object with item-ID bits under "Groups" and none under "Other".
class TGrouped : public TQuorEditObject, public TQuorPropertyManager
{
public:
    TGrouped() : TQuorPropertyManager(nullptr), bits(nullptr, nullptr, nullptr, nullptr) {}
    QString GetName() const override { return QStringLiteral("grouped"); }
    bool SetName(const QString &) override { return false; }
    void ReleaseEditObject(IQuorEditObject *) override {}
    IQuorClass *GetPropObject(const QString &name, bool) override
    {
        return name.compare("Groups", Qt::CaseInsensitive) == 0 ? static_cast<IQuorClass *>(&bits) : nullptr;
    }
    TItemIDBits bits;
};

} // namespace

TEST_F(ElementEditingTest, AssignAddsOrRemovesTheProvidersIDOnlyWhereThereAreBits)
{
    TGrouped grouped;
    TItemIDProvider provider(5, nullptr, nullptr);
    const struct
    {
        const char *property;
        bool withProvider;
        int value;
        bool changes;
        uint32_t bitsAfter;
    } cases[] = {
        {"Groups", true, 1, true, 1u << 5},
        {"Groups", true, 1, false, 1u << 5}, // already set
        {"Other", true, 0, false, 1u << 5},  // no bits under that name
        {"Groups", false, 0, false, 1u << 5}, // no provider: nothing to take away
        {"Groups", true, 0, true, 0},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(std::string(tc.property) + " " + std::to_string(tc.value));
        TQuorEditCtrlDragObject *params = controller->CreateActionParams(59, nullptr, false, false);
        params->AddObject(static_cast<IQuorEditObject *>(&grouped), nullptr);
        SetActionParam<int>(params, "Value", tc.value);
        if (tc.withProvider)
            SetActionParam<IQuorClass *>(params, "Provider", static_cast<IQuorClass *>(&provider));
        EXPECT_EQ(controller->AssignProperty(params, 59, tc.property), tc.changes);
        EXPECT_EQ(grouped.bits.GetValue(), tc.bitsAfter);
        params->Reset();
    }
}
