// The editor container over the seed project's fonts: which frame it shows for none, one and two
// selected fonts, its information texts, its frame cache, its names and its link to the data
// source; the generic frame's intersection, shared groups and fallback editor over frames a test
// writes; the XML frame built on its first update with a selection.
#include "EditorContainerTestSupport.h"

#include "TQuorEditorContainer.h"
#include "TQuorEditorGUIFrame.h"
#include "TQuorEditorGUIFrameXML.h"
#include "TQuorEditorBase.h"
#include "TQuorPanel.h"

#include "IQuorPropertyManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace ectest;

// Reads the information object through its property manager side. When there is no such object, or
// it is no property manager, the cast gives null and the result is an empty string, the same as
// for an empty text.
QString InfoText(TQuorEditorContainer& container)
{
    auto* manager = dynamic_cast<Bo_ns::IQuorPropertyManager*>(container.GetInfoObject());
    return manager ? manager->GetPropertyText(QStringLiteral("STR_INFO_001"), nullptr, QString()) : QString();
}

// Adds nothing to the shared fixture. It gives the tests here a suite name of their own, as gtest
// names a suite after its fixture class.
class EditorContainerSeed : public EditorContainerSeedTest
{
};

TEST_F(EditorContainerSeed, ShowsPleaseSelectOneFontsFrameAndTheGenericFrameForTwo)
{
    // A local of the test body, so it is destroyed before TearDown resets the window it lies on
    // and the controller it follows. The other tests that declare a container this way rely on the
    // same order.
    TQuorEditorContainer container(kCtrlKindPropMan, window.get(), fontsController.get(), &provider);
    ASSERT_TRUE(container.SetActive(true));

    // Nothing selected among the fonts: the information frame with its one read-only line.
    TQuorEditorGUIFrame* info = container.GetCurrentFrame();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info, container.GetInfoFrameIfAny());
    EXPECT_EQ(InfoText(container), QStringLiteral("Please select an element"));
    EXPECT_EQ(ShownCaptions(info), QStringList{QStringLiteral("Info:")});

    // One font: its class's "EDITOR" frame. The read-only info editor is hidden.
    container.SetGUIFrameType(QStringLiteral("editor"));
    // SelectFonts clears the selection before it selects, so each call replaces the earlier
    // selection and does not add to it.
    SelectFonts(*fontsController, {0});
    TQuorEditorGUIFrame* fontFrame = container.GetCurrentFrame();
    // An ASSERT that fails inside SelectFonts leaves just that helper and the test goes on, so the
    // frame is checked here before it is used.
    ASSERT_NE(fontFrame, nullptr);
    EXPECT_NE(dynamic_cast<TQuorEditorGUIFrameXML*>(fontFrame), nullptr);
    // The type was given as "editor" in lower case, yet the key is the class's "EDITOR" value: the
    // container turns the type into upper case before it looks up the definition.
    EXPECT_EQ(container.GetCurrentFrameKey(),
              db->GetXMLClassValue(QStringLiteral("CLASS_KR5_FONT"), QStringLiteral("EDITOR")));
    // Kept for the comparisons below. ShownCaptions sorts and leaves groups out, so these compare
    // which editors are shown, not their order on the page.
    const QStringList fontCaptions = ShownCaptions(fontFrame);
    EXPECT_EQ(fontCaptions.size(), 5);
    EXPECT_TRUE(fontCaptions.contains(QStringLiteral("Bold")));
    EXPECT_FALSE(container.GetInfoEditor()->IsShown());
    // Kept as a mark of identity: the same root pointer later on means that the editor tree was
    // kept and not built a second time.
    TQuorEditorBase* fontRoot = fontFrame->GetRootEditor();

    // Two fonts: the generic frame, the same five editors (one class).
    SelectFonts(*fontsController, {0, 1});
    TQuorEditorGUIFrame* generic = container.GetCurrentFrame();
    ASSERT_NE(generic, nullptr);
    EXPECT_EQ(generic, container.GetGenericFrameIfAny());
    EXPECT_EQ(ShownCaptions(generic), fontCaptions);
    // A frame that is replaced stays in the cache, but it is deactivated and its list of shown
    // editors is emptied.
    EXPECT_FALSE(fontFrame->IsActivated());
    EXPECT_TRUE(ShownCaptions(fontFrame).isEmpty());

    // One font again: the cached XML frame, not built again; the generic frame stays cached.
    SelectFonts(*fontsController, {2});
    // Index 2 is another font than the one shown first. The frame is the same because its key
    // comes from the class and the frame type, not from the object.
    EXPECT_EQ(container.GetCurrentFrame(), fontFrame);
    EXPECT_EQ(fontFrame->GetRootEditor(), fontRoot);
    EXPECT_EQ(ShownCaptions(fontFrame), fontCaptions);
    EXPECT_EQ(container.GetGenericFrameIfAny(), generic);
    EXPECT_FALSE(generic->IsActivated());

    // None again: the information frame says so again.
    SelectFonts(*fontsController, {});
    EXPECT_EQ(container.GetCurrentFrame(), info);
    EXPECT_EQ(InfoText(container), QStringLiteral("Please select an element"));
}

TEST_F(EditorContainerSeed, TheInformationObjectCarriesTheSevenTexts)
{
    TQuorEditorContainer container(kCtrlKindPropMan, window.get(), fontsController.get(), &provider);
    // The information object is there from construction on, so its texts can be read before the
    // container is activated.
    auto* manager = dynamic_cast<Bo_ns::IQuorPropertyManager*>(container.GetInfoObject());
    ASSERT_NE(manager, nullptr);
    const struct {
        const char* property;
        const char* text;
    } texts[] = {
        {"LabelNoSel", "Please select an element"},
        {"LabelNoProps", "This element has no options"},
        {"LabelNoPropsEd", "No element property to show"},
        {"LabelNoDefType", "Element does not support property editor GUI"},
        {"LabelNoMultiSel", ""},
        {"LabelNoGUIDef", "Got no GUI definition for property edit."},
        {"STR_INFO_001", ""},
    };
    // This loop has to run before SetActive: it expects STR_INFO_001 to be empty, and activation
    // writes the text to show into that property.
    for (const auto& t : texts) {
        // Names the row in a failure message, since the rows share the same check lines.
        SCOPED_TRACE(t.property);
        EXPECT_TRUE(manager->HasProperty(QString::fromLatin1(t.property), false));
        // The marker "<missing>" equals none of the expected texts. LabelNoMultiSel has to give
        // "", so a call that handed back the marker would fail here instead of passing as an empty
        // text.
        EXPECT_EQ(manager->GetPropertyText(QString::fromLatin1(t.property), nullptr, QStringLiteral("<missing>")),
                  QString::fromLatin1(t.text));
    }
    // The container's own controller lists the information object and has it selected.
    ASSERT_TRUE(container.SetActive(true));
    ASSERT_NE(container.GetController(), nullptr);
    // The controller takes its type from the first constructor argument. It is the container's own
    // and not fontsController, which is the data source.
    EXPECT_EQ(container.GetController()->GetControllerTypeID(), kCtrlKindPropMan);
    EXPECT_EQ(container.GetController()->GetContext(), container.GetInfoObject());
    EXPECT_EQ(container.GetController()->GetSelectedList()->Size(), 1u);
    EXPECT_EQ(container.GetCurrentFrame()->GetRootEditor()->GetCaption(), QStringLiteral("Property Root Group"));
}

TEST_F(EditorContainerSeed, TheGenericFrameIsCachedApartFromTheDefinitionKeys)
{
    TQuorEditorContainer container(kCtrlKindPropMan, window.get(), fontsController.get(), &provider);
    container.SetGUIFrameType(QStringLiteral("EDITOR"));
    ASSERT_TRUE(container.SetActive(true));
    SelectFonts(*fontsController, {0, 1});
    TQuorEditorGUIFrame* generic = container.GetCurrentFrame();
    ASSERT_EQ(generic, container.GetGenericFrameIfAny());
    // The generic frame has no definition key: no key finds it, and it is no XML frame's key.
    EXPECT_EQ(generic->GetKey(), 0u);
    EXPECT_EQ(container.GetCurrentFrameKey(), 0u);
    // Key 0 finds nothing although the cached generic frame reports key 0, so a caller reaches
    // that frame through GetGenericFrameIfAny and not through FindFrame.
    EXPECT_EQ(container.FindFrame(0), nullptr);
    SelectFonts(*fontsController, {0});
    const uint32_t key = container.GetCurrentFrameKey();
    EXPECT_NE(key, 0u);
    EXPECT_NE(container.FindFrame(key), generic);
    // The information frame, the font frame and the generic frame.
    EXPECT_EQ(container.FrameCount(), 3u);
}

TEST_F(EditorContainerSeed, EmptyDataSourceAsksToAddAndInfoFlagsSilenceTheTexts)
{
    // It gets no context, so it lists nothing. It is declared before its container and so outlives
    // it.
    TFontsListController empty;
    empty.Initialize();
    empty.SetEditMode(cmEdit);
    TQuorEditorContainer container(kCtrlKindPropMan, window.get(), &empty, &provider);
    ASSERT_TRUE(container.SetActive(true));
    // An empty list gives another text than a list with nothing selected, which says "Please
    // select an element".
    EXPECT_EQ(InfoText(container), QStringLiteral("Please add an element"));

    // The rows run in order on one container, and each starts from the flags the row before left.
    // From 3, clearing 1 leaves 2, clearing 1 again changes nothing, clearing 2 leaves 0, and
    // setting 3 gives 3. The first row reports no change, which shows that both bits are set at
    // the start.
    const struct {
        uint32_t bits;
        bool set;
        bool changed;
        uint32_t after;
    } flags[] = {
        {3, true, false, 3}, // bit 0x1 is set already
        {1, false, true, 2}, {1, false, false, 2}, {2, false, true, 0}, {3, true, true, 3},
    };
    for (const auto& f : flags) {
        SCOPED_TRACE(f.after);
        // The result tells whether the flags changed, not whether the bits are now set. The call
        // comes before the check of GetInfoFlags, which reads the new state.
        EXPECT_EQ(container.SetInfoFlags(f.bits, f.set), f.changed);
        EXPECT_EQ(container.GetInfoFlags(), f.after);
    }

    // Without the "select" bit, an empty selection of the fonts shows no text: the font frame
    // shown before is hidden.
    TQuorEditorContainer fontsContainer(kCtrlKindPropMan, window.get(), fontsController.get(), &provider);
    fontsContainer.SetGUIFrameType(QStringLiteral("EDITOR"));
    ASSERT_TRUE(fontsContainer.SetActive(true));
    SelectFonts(*fontsController, {0});
    TQuorEditorGUIFrame* fontFrame = fontsContainer.GetCurrentFrame();
    ASSERT_NE(fontFrame, nullptr);
    // Cleared while a font is still selected, so the empty selection on the next line is the first
    // one handled without the bit.
    fontsContainer.SetInfoFlags(TQuorEditorContainer::ifPleaseSelect, false);
    SelectFonts(*fontsController, {});
    // With no text to show there is no current frame at all, so code that uses GetCurrentFrame has
    // to expect null.
    EXPECT_EQ(fontsContainer.GetCurrentFrame(), nullptr);
    EXPECT_FALSE(fontFrame->IsActivated());
    EXPECT_TRUE(fontFrame->GetShownEditors().empty());
}

TEST_F(EditorContainerSeed, FollowsItsDataSourceOnlyOnceActivatedAndKeepsFrameTypesInUpperCase)
{
    TQuorEditorContainer container(kCtrlKindPropMan, window.get(), fontsController.get(), &provider);
    EXPECT_EQ(container.GetMasterLinkFlags(nullptr, 0), 0x427u);
    // Never activated (and its frame not on the screen): a selection shows nothing.
    SelectFonts(*fontsController, {0});
    // The data source has changed its selection, but the container neither activated itself nor
    // made a frame for it.
    EXPECT_FALSE(container.IsActive());
    EXPECT_EQ(container.GetCurrentFrame(), nullptr);

    // The type a container has before one is set. It is the name under which tests below define
    // the generic frame's editors.
    EXPECT_EQ(container.GetGUIFrameType(), QStringLiteral("GENERIC_GUI_FRAME"));
    container.SetGUIFrameType(QStringLiteral("short_frame"));
    EXPECT_EQ(container.GetGUIFrameType(), QStringLiteral("SHORT_FRAME"));
    // An empty frame type: the information text says there is no definition.
    container.SetGUIFrameType(QString());
    ASSERT_TRUE(container.SetActive(true));
    // Font 0 is still selected from above, so this is the text for a missing definition and not
    // the one for an empty selection.
    EXPECT_EQ(InfoText(container), QStringLiteral("Got no GUI definition for property edit."));

    // The mode change of a shown frame's master activates it; switching the master off ends it.
    TQuorEditorContainer shown(kCtrlKindPropMan, window.get(), fontsController.get(), &provider);
    // The window has to be on the screen before the update below, because a mode change activates
    // just a container whose frame is shown.
    window->show();
    // The controller has been in cmEdit since SetUp, so the test hands the notice of a mode change
    // over itself.
    shown.OnUpdate(fontsController.get(), surModeChangeFMM);
    EXPECT_TRUE(shown.IsActive());
    // Here the change is a real one and reaches the container through its link to the controller,
    // without a call from the test.
    fontsController->SetEditMode(cmOff);
    EXPECT_FALSE(shown.IsActive());
}

TEST_F(EditorContainerSeed, NamesItselfAndItsFrameAfterItsParent)
{
    TQuorEditorContainer container(kCtrlKindPropMan, window.get(), fontsController.get(), &provider);
    // The low 32 bits of the container's address as eight lower-case hex digits, filled up with
    // zeros: 0x7ffd0012ab40 gives "0012ab40". The cast to quint32 drops the high bits of a 64-bit
    // pointer.
    const QString address = QStringLiteral("%1").arg(quint32(quintptr(&container)), 8, 16, QLatin1Char('0'));
    // "Panel4" is the object name that SetUp gives the window. The address tells apart containers
    // on the same parent.
    EXPECT_EQ(container.GetName(), QStringLiteral("EDC_Panel4(0x%1)").arg(address));
    // The frame's object name carries no address, so it stays the same from run to run.
    EXPECT_EQ(container.GetFrame()->objectName(), QStringLiteral("Frame_EDC_Panel4"));
    EXPECT_NE(container.GetScrollArea(), nullptr);
    container.SetParentControl(nullptr);
    // The name follows the present parent: without one, the "_Panel4" part falls away and the
    // address stays.
    EXPECT_EQ(container.GetName(), QStringLiteral("EDC(0x%1)").arg(address));

    // Without a parent or a data source the constructor still makes a frame, with "NOPARENT" in
    // place of the parent's name.
    TQuorEditorContainer orphan(kCtrlKindPropMan, nullptr, nullptr, &provider);
    EXPECT_EQ(orphan.GetFrame()->objectName(), QStringLiteral("Frame_EDC_NOPARENT"));
    // Without a data source it cannot set up and stays inactive.
    EXPECT_FALSE(orphan.SetActive(true));
}

TEST_F(EditorContainerSeed, KeepsAFrameTheHostSuppliesAndReleasesItsInformationObject)
{
    // Its parent is the window, so Qt deletes it together with the window and the container must
    // leave it alone.
    auto* hostFrame = new QScrollArea(window.get());
    {
        TQuorEditorContainer container(kCtrlKindPropMan, window.get(), fontsController.get(), &provider,
                                       [hostFrame](TQuorEditorContainer*, QWidget*& frame) {
                                           // The callback hands its widget over through the
                                           // reference and returns true, and the container then
                                           // uses that widget as its frame.
                                           frame = hostFrame;
                                           return true;
                                       });
        EXPECT_EQ(container.GetFrame(), hostFrame);
        // The constructor has already asked the provider for the information object, before any
        // activation.
        EXPECT_EQ(provider.tempObjects, 1);
        ASSERT_TRUE(container.SetActive(true));
        container.Deactivate();
        // Deactivate gives the information object back and drops the cached frames; it does not
        // wait for the destructor. A frame pointer kept from before must not be used after it.
        EXPECT_EQ(provider.tempObjects, 0);
        EXPECT_EQ(container.FrameCount(), 0u);
        // Activated again, everything is made anew.
        ASSERT_TRUE(container.SetActive(true));
        EXPECT_EQ(InfoText(container), QStringLiteral("Please select an element"));
    }
    // The second activation made a new information object and the destructor gave it back. An
    // object left over would leave 1 here, and one released twice would leave -1.
    EXPECT_EQ(provider.tempObjects, 0);
    // The host's scroll area is still a child of the window after the container is gone, so the
    // container did not delete it.
    EXPECT_EQ(window->findChild<QScrollArea*>(), hostFrame);
}

// Frames the test writes for the seed's font and category classes.
class GenericFrameDefinitions : public EditorContainerSeedTest
{
protected:
    // Four objects stand behind the selections: indices 0 and 1 are fonts, 2 and 3 are categories.
    // So {0, 1} selects one class and {0, 2} two classes.
    void SetUp() override
    {
        EditorContainerSeedTest::SetUp();
        // Has to follow the base SetUp, which points the provider at the database's definitions
        // and would overwrite this.
        provider.definitions = &definitions;
        for (const char* name : {"CLASS_KR5_FONT", "CLASS_KR5_FONT", "CLASS_KR5_CATEGORY", "CLASS_KR5_CATEGORY"}) {
            objects.push_back(std::make_unique<TTempXMLObject>(QString::fromLatin1(name)));
            // The controller gets a bare pointer and the fixture's own vector keeps the object.
            // The list is complete before SetContext, since OnFillObjectsList copies from it
            // whenever it is called.
            controller.objects.push_back(objects.back().get());
        }
        controller.Initialize();
        controller.SetEditMode(cmEdit);
        // The fonts' block object merely serves as some context. The controller ignores it when it
        // fills its list and lists the four objects above.
        controller.SetContext(fonts->GetBlockObject(), true, nullptr);
        controller.ClearSelection(true);
    }
    void TearDown() override
    {
        // The container goes first, because the base TearDown destroys the window it lies on.
        containerUnderTest.reset();
        EditorContainerSeedTest::TearDown();
    }
    // Makes and activates the container on the first call and gives the same one afterwards. A
    // test writes its definitions and sizes the window before that call, so that the container
    // meets them from the start.
    TQuorEditorContainer& Container()
    {
        if (!containerUnderTest) {
            containerUnderTest = std::make_unique<TQuorEditorContainer>(kCtrlKindPropMan, window.get(), &controller,
                                                                        &provider);
            containerUnderTest->SetActive(true);
        }
        return *containerUnderTest;
    }

    TFakeDefinitions definitions;
    TListController controller;
    // Owns the objects that controller.objects points to, in the same order, so a selection index
    // is also an index here.
    std::vector<std::unique_ptr<TTempXMLObject>> objects;
    std::unique_ptr<TQuorEditorContainer> containerUnderTest;
};

TEST_F(GenericFrameDefinitions, BuildsTheCommonEditorsOnceAndSharesTheGroups)
{
    const QString frame = QStringLiteral("GENERIC_GUI_FRAME");
    // The category comes first by name: its definitions give the common editors and the group.
    definitions.AddFrame(QStringLiteral("CLASS_KR5_FONT"), frame, 11,
                         {{1, "LabelEdit", "Font name", "Label", 10},
                          {2, "GroupBox", "Texts", "", 99, 0, 7},
                          {3, "StringRO", "Label text", "Label", 20, 2, 1},
                          {4, "CheckBox", "Bold", "fontbold", 30}});
    definitions.AddFrame(QStringLiteral("CLASS_KR5_CATEGORY"), frame, 12,
                         {{1, "GroupBox", "Texts", "", 99, 0, 7},
                          {2, "StringRO", "Label text", "Label", 20, 1, 1},
                          {3, "LabelEdit", "Category name", "Label", 10}});
    TQuorEditorContainer& container = Container();
    // One font and one category. Both classes have "Label" with 10 and "Label" with 20, so these
    // two editors are common although their captions and ids differ: "Font name" has id 1,
    // "Category name" id 3. "fontbold" with 30 exists for the font alone and drops out.
    SelectFonts(controller, {0, 2});
    TQuorEditorGUIFrame* generic = container.GetCurrentFrame();
    ASSERT_EQ(generic, container.GetGenericFrameIfAny());
    // The key is made from the numbers of the common editors. Neither the font's 30 nor the
    // group's 99 is part of it.
    EXPECT_EQ(generic->GetLayoutKey(), 0xC85B54FEu); // "_10__20_"
    // Both classes define "Texts", once with id 2 and once with id 1, and the generic frame makes
    // one group of the two.
    ASSERT_EQ(generic->GetGroups().size(), 1u);
    auto* group = dynamic_cast<TQuorEdit_EDGroup*>(generic->GetGroups().front());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetGroupKind(), TQuorEdit_EDGroup::gkGroupBox);
    ASSERT_EQ(group->GetChildren().size(), 1u);
    EXPECT_EQ(group->GetChildren().front()->GetCaption(), QStringLiteral("Label text"));
    // The font's bold box is not common; the name editor is the category's.
    ASSERT_EQ(generic->GetEditorInfos().size(), 2u);
    for (const TEdISInfo& info : generic->GetEditorInfos())
        EXPECT_EQ(info.ClassName, QStringLiteral("CLASS_KR5_CATEGORY"));
    EXPECT_TRUE(ShownCaptions(generic).contains(QStringLiteral("Label text")));
    EXPECT_FALSE(ShownCaptions(generic).contains(QStringLiteral("Bold")));
    EXPECT_TRUE(group->IsShown());

    // Two other objects of the same classes: the tree is not built again.
    TQuorEditorBase* root = generic->GetRootEditor();
    SelectFonts(controller, {1, 3});
    EXPECT_EQ(container.GetCurrentFrame(), generic);
    // What decides is the set of classes and their common editors, not the objects selected, so
    // the editors stay and just get other objects to show.
    EXPECT_EQ(generic->GetRootEditor(), root);
}

TEST_F(GenericFrameDefinitions, AnUnknownKindBecomesAReadOnlyLineThatSaysSo)
{
    definitions.AddFrame(QStringLiteral("CLASS_KR5_FONT"), QStringLiteral("GENERIC_GUI_FRAME"), 11,
                         {{1, "NoSuchKind", "Name", "Label", 10}});
    TQuorEditorContainer& container = Container();
    SelectFonts(controller, {0, 1});
    // The editor's caption is replaced by a message made from the kind, the class and the
    // property. The text has to match to the character, including the two spaces before "for".
    EXPECT_EQ(ShownCaptions(container.GetCurrentFrame()),
              QStringList{QStringLiteral(
                  "EditorType-\"NoSuchKind\" NOT found  for Type-\"CLASS_KR5_FONT\" property-\"Label\"")});
}

TEST_F(GenericFrameDefinitions, NoCommonEditorShowsNoElementPropertyToShow)
{
    definitions.AddFrame(QStringLiteral("CLASS_KR5_FONT"), QStringLiteral("GENERIC_GUI_FRAME"), 11,
                         {{1, "StringRO", "Name", "Label", 10}});
    TQuorEditorContainer& container = Container();
    // The category has no definition for this frame, so nothing is common with the font's single
    // editor.
    SelectFonts(controller, {0, 2});
    TQuorEditorBase* info = container.GetInfoEditor();
    EXPECT_TRUE(info->IsShown());
    // The information editor is switched to another property of the information object, the one
    // that holds "No element property to show".
    EXPECT_EQ(info->GetPropertyName(), QStringLiteral("LabelNoPropsEd"));
}

TEST_F(GenericFrameDefinitions, AnXMLFrameFirstUpdatedWithoutASelectionIsBuiltByTheFirstWithOne)
{
    definitions.AddFrame(QStringLiteral("CLASS_KR5_FONT"), QStringLiteral("EDITOR"), 11,
                         {{1, "StringRO", "Name", "Label", 10}});
    TQuorEditorContainer& container = Container();
    // Made by the test and not by the container, so it is not in the container's cache. As a local
    // it is gone before TearDown destroys the container it points to.
    TQuorEditorGUIFrameXML frame(&container, QStringLiteral("CLASS_KR5_FONT"), QStringLiteral("EDITOR"), &controller);
    // SetUp left nothing selected, so there is no object to build editors for. The frame stays
    // unbuilt and can be updated again later.
    frame.Update(true);
    EXPECT_FALSE(frame.IsBuilt());
    EXPECT_EQ(frame.GetRootEditor(), nullptr);
    SelectFonts(controller, {0});
    // The argument false is enough here: a frame that is not built yet is built by the first
    // update that finds a selection.
    frame.Update(false);
    EXPECT_TRUE(frame.IsBuilt());
    ASSERT_NE(frame.GetRootEditor(), nullptr);
    EXPECT_EQ(ShownCaptions(&frame), QStringList{QStringLiteral("Name")});
    // An XML frame keeps its type.
    EXPECT_FALSE(frame.SetFrameType(QStringLiteral("SHORT_FRAME")));
}

TEST_F(GenericFrameDefinitions, KeepsTheScrollPositionAcrossARelayout)
{
    // The array behind the list lives as long as this variable, so it is still valid when AddFrame
    // reads it below.
    std::initializer_list<TFakeControl> many = {
        {1, "StringRO", "Line 1", "Label", 1},  {2, "StringRO", "Line 2", "Label", 2},
        {3, "StringRO", "Line 3", "Label", 3},  {4, "StringRO", "Line 4", "Label", 4},
        {5, "StringRO", "Line 5", "Label", 5},  {6, "StringRO", "Line 6", "Label", 6},
        {7, "StringRO", "Line 7", "Label", 7},  {8, "StringRO", "Line 8", "Label", 8},
        {9, "StringRO", "Line 9", "Label", 9},  {10, "StringRO", "Line 10", "Label", 10},
        {11, "StringRO", "Line 11", "Label", 11}, {12, "StringRO", "Line 12", "Label", 12}};
    definitions.AddFrame(QStringLiteral("CLASS_KR5_FONT"), QStringLiteral("GENERIC_GUI_FRAME"), 11, many);
    // The window is made so low that twelve lines do not fit and the page has to scroll.
    window->resize(300, 100);
    window->show();
    TQuorEditorContainer& container = Container();
    SelectFonts(controller, {0, 1});
    QCoreApplication::processEvents();
    QScrollArea* area = container.GetScrollArea();
    ASSERT_NE(area, nullptr);
    // If the page fitted, the scroll bar would have no range and a value of 30 would be cut to 0.
    ASSERT_GT(container.GetFrameControl()->height(), area->viewport()->height());
    area->verticalScrollBar()->setValue(30);
    // Shows that the range reaches 30, so a different value after the relayout comes from the
    // relayout and not from a value cut here.
    ASSERT_EQ(area->verticalScrollBar()->value(), 30);
    container.GetCurrentFrame()->UpdateBounds();
    EXPECT_EQ(area->verticalScrollBar()->value(), 30);
    EXPECT_EQ(container.GetCurrentFrame()->GetSavedVertScrollPos(), 30);
    // A selection of the same property set updates in place and keeps the position too.
    SelectFonts(controller, {0, 1});
    EXPECT_EQ(area->verticalScrollBar()->value(), 30);
}

TEST_F(GenericFrameDefinitions, GivesTheFocusBackToTheEditorThatHadIt)
{
    definitions.AddFrame(QStringLiteral("CLASS_KR5_FONT"), QStringLiteral("GENERIC_GUI_FRAME"), 11,
                         {{1, "StringRO", "Name", "Label", 10, 0, 0, 501}, {2, "CheckBox", "Bold", "fontbold", 20, 0, 0, 502}});
    window->show();
    // focusWidget gives null while no window of the application is active, so the window is shown
    // and activated before the focus is tested.
    window->activateWindow();
    TQuorEditorContainer& container = Container();
    SelectFonts(controller, {0, 1});
    TQuorEditorGUIFrame* frame = container.GetCurrentFrame();
    // The shown editors are keyed by the last number of each definition, so 502 is the check box.
    ASSERT_EQ(frame->GetShownEditors().count(502), 1u);
    frame->SetFocusedEditor(502);
    // Takes the focus away from the check box, so that finding it there later proves that the
    // frame gave it back.
    window->setFocus();
    // Another selection of the same set: the check box has the focus again.
    SelectFonts(controller, {1, 0});
    QCoreApplication::processEvents();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_NE(qobject_cast<QCheckBox*>(focused), nullptr);
    EXPECT_EQ(frame->GetFocusedID(), 502u);
}

// A group with a header: a click on the strip folds the group's content and the editors below
// move up into the gap; a second click opens it and moves them back.
TEST_F(GenericFrameDefinitions, AHeaderClickClosesTheGapBelowTheGroupAndASecondOpensIt)
{
    const QString font = QStringLiteral("CLASS_KR5_FONT"), type = QStringLiteral("GENERIC_GUI_FRAME");
    definitions.AddFrame(font, type, 11,
                         {{1, "Panel", "Texts", "", 99},
                          {2, "StringRO", "Inside", "Label", 10, 1},
                          {3, "StringRO", "Below", "Label", 20}});
    // Index 0 is the first control of the list, the panel with id 1. The option is written before
    // the container is made, because the group reads it when it is built.
    definitions.Definition(font, type, 0)->SetPropText(QStringLiteral("Options"), QStringLiteral("$ShowHeader:1"));
    window->show();
    TQuorEditorContainer& container = Container();
    SelectFonts(controller, {0, 1});
    QCoreApplication::processEvents();
    TQuorEditorGUIFrame* frame = container.GetCurrentFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetGroups().size(), 1u);
    auto* group = dynamic_cast<TQuorEdit_EDGroup*>(frame->GetGroups().front());
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->HasHeader());
    TQuorEditorBase* below = nullptr;
    // The test gave these controls no editor ids of their own, so the one below the group is found
    // by its caption.
    for (const auto& [id, editor] : frame->GetShownEditors())
        if (editor->GetCaption() == QStringLiteral("Below"))
            below = editor;
    ASSERT_NE(below, nullptr);
    const int open = below->GetPanel()->y();
    // The height that folding frees. With a header of 20 and a group of 60, it would be 40, and an
    // editor at 70 would move to 30.
    const int content = group->GetHeight() - TQuorEdit_EDGroup::kHeaderHeight;
    // Without content the fold would move nothing, and the position checks below would hold even
    // if the click had no effect.
    ASSERT_GT(content, 0);
    ASSERT_GE(open, group->GetHeight());

    // The press and the release are handled inside this call, so the new positions can be read at
    // once.
    QTest::mouseClick(group->GetHeader(), Qt::LeftButton);
    EXPECT_EQ(group->GetHeight(), TQuorEdit_EDGroup::kHeaderHeight);
    EXPECT_EQ(below->GetPanel()->y(), open - content);
    // Checks the widget itself as well as the height the group reports, since the two could drift
    // apart.
    EXPECT_EQ(group->GetPanel()->height(), TQuorEdit_EDGroup::kHeaderHeight);

    QTest::mouseClick(group->GetHeader(), Qt::LeftButton);
    EXPECT_EQ(below->GetPanel()->y(), open);
    EXPECT_EQ(group->GetHeight(), content + TQuorEdit_EDGroup::kHeaderHeight);
}

// The pick highlight: from the second tick with Ctrl held, off on the first tick without it.
class RecordingFrame : public TQuorEditorGUIFrame
{
public:
    using TQuorEditorGUIFrame::TQuorEditorGUIFrame;
    // Records the call in place of the base class's work, so the test sees the timer's decisions
    // without any editors to highlight.
    bool SetHighlighted(bool on) override
    {
        calls.push_back(on);
        return true;
    }
    std::vector<bool> calls;
};

TEST(EditorGUIFrameHighlight, StartsOnTheSecondTickWithCtrlAndEndsOnTheFirstWithout)
{
    uint32_t now = 5000;
    bool ctrl = false;
    // Both sources belong to the class and not to one frame, and the lambdas refer to locals of
    // this test. They have to be taken away again before the test ends, or a later frame would
    // read variables that are gone.
    TQuorEditorGUIFrame::SetTickSource([&now] { return now; });
    TQuorEditorBase::SetCtrlKeySource([&ctrl] { return ctrl; });
    RecordingFrame frame(nullptr, QStringLiteral("X"));
    // Each row lists all calls made so far, not just those of its tick. Ctrl seen at 5000 sets the
    // limit at 5100: 5099 is too early, and the release at 5100 ends the wait with a call of
    // false. Ctrl seen at 5200 sets the limit at 5300, and a tick exactly at the limit counts.
    // While Ctrl stays down, true is passed again at 5400.
    const struct {
        uint32_t at;
        bool ctrl;
        std::vector<bool> calls;
    } ticks[] = {
        {5000, true, {}},              // Ctrl went down: from 5100 on
        {5099, true, {}},              // a short press does nothing
        {5100, false, {false}},        // released before the highlight
        {5200, true, {false}},         // down again: from 5300 on
        {5300, true, {false, true}},   // the second tick highlights
        {5400, true, {false, true, true}},
        {5500, false, {false, true, true, false}},
    };
    for (const auto& t : ticks) {
        SCOPED_TRACE(t.at);
        now = t.at;
        ctrl = t.ctrl;
        // OnTimer reads the time and the Ctrl key through the two sources, so both variables are
        // set before it is called.
        frame.OnTimer();
        EXPECT_EQ(frame.calls, t.calls);
    }
    TQuorEditorGUIFrame::SetTickSource({});
    TQuorEditorBase::SetCtrlKeySource({});
}

// The screenshots for people: one font's frame, the generic frame for two, nothing selected.
TEST_F(EditorContainerSeed, ScreenshotsShowOneFontTwoFontsAndNone)
{
    // Skips on platforms without an X server, such as the offscreen one, before any window is laid
    // out.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (registered as editorContainerScreenshot)";
    auto [caption, host] = LayOutFontProperties(240);
    // The container lies on the host below the caption, not on the window itself, so its frame
    // does not cover the caption.
    TQuorEditorContainer container(kCtrlKindPropMan, host, fontsController.get(), &provider);
    container.SetGUIFrameType(QStringLiteral("EDITOR"));
    window->show();
    ASSERT_TRUE(container.SetActive(true));
    const struct {
        std::initializer_list<uint32_t> fonts;
        const char* caption;
        const char* file;
    } shots[] = {
        {{0}, "One font of the seed project: its class's \"EDITOR\" frame", "editor-container-one-font.png"},
        {{0, 1}, "Two fonts: the generic frame of what they share", "editor-container-two-fonts.png"},
        {{}, "No font selected", "editor-container-none.png"},
    };
    for (const auto& shot : shots) {
        caption->setText(QString::fromUtf8(shot.caption));
        // The last row has no indices, so this call just clears the selection.
        SelectFonts(*fontsController, shot.fonts);
        // Lets the pending layout and paint events run, so that the picture shows the new frame
        // and not the one before.
        QCoreApplication::processEvents();
        // The pictures go to the directory the test is run from and replace those of an earlier
        // run.
        const QString file = QDir::current().absoluteFilePath(QString::fromLatin1(shot.file));
        ASSERT_TRUE(window->grab().save(file));
        std::printf("screenshot: %s\n", qPrintable(file));
    }
    // The last picture left the selection empty, so the information text is the current one.
    EXPECT_EQ(InfoText(container), QStringLiteral("Please select an element"));
}

// The screenshots for people: a seed font's frame with a group under a grey header, open and
// folded by a click on the header (the editor below the group moves up).
TEST_F(EditorContainerSeed, ScreenshotsShowAHeaderGroupOpenAndFolded)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (registered as editorContainerScreenshot)";
    TFakeDefinitions definitions;
    const QString font = QStringLiteral("CLASS_KR5_FONT"), type = QStringLiteral("EDITOR");
    definitions.AddFrame(font, type, 11,
                         {{1, "Panel", "Style", "", 99},
                          {2, "CheckBox", "Bold", "fontbold", 10, 1},
                          {3, "CheckBox", "Italic", "fontitalic", 20, 1},
                          {4, "UpDown", "Font Size", "Points", 30}});
    definitions.Definition(font, type, 0)->SetPropText(QStringLiteral("Options"), QStringLiteral("$ShowHeader:1"));
    // Replaces the database's definitions before the container is made, so that the font's
    // "EDITOR" frame is built from the controls above.
    provider.definitions = &definitions;
    auto [caption, host] = LayOutFontProperties(200);
    TQuorEditorContainer container(kCtrlKindPropMan, host, fontsController.get(), &provider);
    container.SetGUIFrameType(type);
    window->show();
    ASSERT_TRUE(container.SetActive(true));
    SelectFonts(*fontsController, {0});
    QCoreApplication::processEvents();
    TQuorEditorGUIFrame* frame = container.GetCurrentFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetGroups().size(), 1u);
    auto* group = dynamic_cast<TQuorEdit_EDGroup*>(frame->GetGroups().front());
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->GetHeader(), nullptr);
    // The order matters: a click toggles the group, so the open state is taken first and the
    // folded one after a single click.
    const struct {
        const char* caption;
        const char* file;
        bool click;
    } shots[] = {
        {"A seed font: the group \"Style\" under its grey header, open", "editor-container-header-open.png", false},
        {"After a click on the header: folded, \"Font Size\" moved up", "editor-container-header-folded.png", true},
    };
    for (const auto& shot : shots) {
        if (shot.click)
            QTest::mouseClick(group->GetHeader(), Qt::LeftButton);
        caption->setText(QString::fromUtf8(shot.caption));
        QCoreApplication::processEvents();
        const QString file = QDir::current().absoluteFilePath(QString::fromLatin1(shot.file));
        ASSERT_TRUE(window->grab().save(file));
        std::printf("screenshot: %s\n", qPrintable(file));
    }
    EXPECT_EQ(group->GetHeight(), TQuorEdit_EDGroup::kHeaderHeight);
    // The local definitions end with this function, so the provider is pointed back at the
    // database's.
    provider.definitions = db->AsXMLDefinitionProvider();
}

} // namespace

// The page is as wide as the scroll area's viewport after every resize of the window, also the
// first one, before anything is selected, and when the window narrows again.
TEST_F(GenericFrameDefinitions, ThePageFollowsTheViewportWidthOnEveryResize)
{
    window->resize(500, 200);
    window->show();
    TQuorEditorContainer& container = Container();
    // This test defines no frame, so there are no font editors on the page and the check is about
    // its width alone.
    SelectFonts(controller, {0, 1});
    QCoreApplication::processEvents();
    QScrollArea* area = container.GetScrollArea();
    ASSERT_NE(area, nullptr);
    // Wider than the 500 at the start, then narrower, then wider again, so a page that could grow
    // but not shrink would fail at 300.
    for (int width : {640, 300, 720}) {
        window->resize(width, 200);
        // The resize has to reach the scroll area and the container before the two widths are
        // compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(container.GetFrameControl()->width(), area->viewport()->width()) << width;
        // Keeps the check above from passing on two equal but tiny widths, such as those of a
        // scroll area that was not laid out. At 300 the borders and a scroll bar may take less
        // than 100.
        EXPECT_GT(area->viewport()->width(), 200) << width;
    }
}
