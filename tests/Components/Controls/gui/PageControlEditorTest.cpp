// The page-control editor in an editor container: one tab per frame name of its data text, the
// first active and built in a nested container, switching building the next frame and laying the
// whole GUI frame out again, captions from the class's frames, shown for any selection, and its
// documentation tree.
#include "EditorContainerTestSupport.h"

#include "TQuorEdit_PageControl.h"
#include "TQuorEditorContainer.h"
#include "TQuorEditorGUIFrame.h"

#include "TestSupport.h"

#include "KRObject.h"

#include <QDir>
#include <QGuiApplication>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace ectest;

// Frame captions by frame name (upper case); a frame without one is named by itself.
class TCaptionedDefinitions final : public TFakeDefinitions
{
public:
    QString GetXMLClassText(const QString&, const QString& frameName) override
    {
        const auto found = captions.find(frameName.toUpper());
        return found == captions.end() ? frameName : found->second;
    }
    std::map<QString, QString> captions;
};

// An object that takes nothing from an XML class.
class TPlainObject final : public Krd_ns::TKRObject
{
public:
    TPlainObject() : TKRObject(nullptr, 0, false, 0) {}
};

class PageControlEditor : public EditorContainerSeedTest
{
protected:
    void SetUp() override
    {
        EditorContainerSeedTest::SetUp();
        provider.definitions = &definitions;
        font = std::make_unique<TTempXMLObject>(QStringLiteral("CLASS_KR5_FONT"));
        controller.objects = {font.get(), &plain};
        controller.Initialize();
        controller.SetEditMode(cmEdit);
        controller.SetContext(fonts->GetBlockObject(), true, nullptr);
        controller.ClearSelection(true);
        definitions.captions = {{QStringLiteral("GENERAL"), QStringLiteral("General settings")},
                                {QStringLiteral("ROUTING"), QStringLiteral("Routing table")}};
        window->resize(480, 400);
    }
    void TearDown() override
    {
        container.reset();
        EditorContainerSeedTest::TearDown();
    }
    // The font's "EDITOR" frame: a label line above the page control with the data text.
    void Build(const char* pages, TQuorEditControllerBase* source = nullptr)
    {
        if (!source)
            source = &controller;
        definitions.AddFrame(QStringLiteral("CLASS_KR5_FONT"), QStringLiteral("EDITOR"), 11,
                             {{1, "StringRO", "Font", "Label", 10}, {2, "PageControl", "Pages", pages, 11}});
        definitions.AddFrame(QStringLiteral("CLASS_KR5_FONT"), QStringLiteral("General"), 12,
                             {{1, "StringRO", "Name", "Label", 20}});
        definitions.AddFrame(QStringLiteral("CLASS_KR5_FONT"), QStringLiteral("Routing"), 13,
                             {{1, "UpDown", "Size", "Points", 30},
                              {2, "StringRO", "Type", "Type", 31},
                              {3, "CheckBox", "Fixed", "Fixed", 32}});
        container = std::make_unique<TQuorEditorContainer>(kCtrlKindPropMan, window.get(), source, &provider);
        container->SetGUIFrameType(QStringLiteral("EDITOR"));
        window->show();
        ASSERT_TRUE(container->SetActive(true));
        SelectFonts(*source, {0});
        TQuorEditorGUIFrame* frame = container->GetCurrentFrame();
        ASSERT_NE(frame, nullptr);
        for (const auto& [id, editor] : frame->GetShownEditors())
            if (auto* pages = dynamic_cast<TQuorEdit_PageControl*>(editor))
                pageEditor = pages;
        ASSERT_NE(pageEditor, nullptr);
        tabs = pageEditor->GetPageControl();
        ASSERT_NE(tabs, nullptr);
    }
    QStringList TabTexts() const
    {
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        return texts;
    }

    TCaptionedDefinitions definitions;
    TListController controller;
    std::unique_ptr<TTempXMLObject> font;
    TPlainObject plain;
    std::unique_ptr<TQuorEditorContainer> container;
    TQuorEdit_PageControl* pageEditor = nullptr;
    QTabWidget* tabs = nullptr;
};

} // namespace

TEST_F(PageControlEditor, ThreeNamesGiveThreeTabsTheFirstActiveInANestedContainer)
{
    Build("General, Routing ,Limits");
    ASSERT_EQ(tabs->count(), 3);
    const char* names[] = {"General", "Routing", "Limits"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tabs->widget(i)->objectName(), QString::fromLatin1(names[i])) << i;
    // The captions are the class's frame captions; a frame it does not caption keeps its name.
    EXPECT_EQ(TabTexts(), (QStringList{"General settings", "Routing table", "Limits"}));
    EXPECT_EQ(tabs->currentIndex(), 0);
    TQuorEditorContainer* nested = pageEditor->GetPageContainerIfAny();
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetParentContainer(), container.get());
    EXPECT_EQ(nested->GetParentControl(), tabs->widget(0));
    EXPECT_EQ(nested->GetGUIFrameType(), "GENERAL");
    EXPECT_EQ(nested->GetDataSource(), &controller);
    EXPECT_EQ(ShownCaptions(nested->GetCurrentFrame()), QStringList{"Name"});
    // The nested layouts ran inside the outer ones: every widget on the way paints again.
    for (QWidget* widget = nested->GetFrameControl(); widget; widget = widget->parentWidget())
        EXPECT_TRUE(widget->updatesEnabled()) << widget->metaObject()->className();
    // The outer frame shows the page control beside the label line, not the nested editors.
    EXPECT_EQ(ShownCaptions(container->GetCurrentFrame()), (QStringList{"Font", "Pages"}));
}

TEST_F(PageControlEditor, SwitchingBuildsTheNextFrameAndLaysTheWholeFrameOutAgain)
{
    Build("General,Routing,Limits");
    TQuorEditorContainer* nested = pageEditor->GetPageContainerIfAny();
    ASSERT_NE(nested, nullptr);
    TQuorEditorBase* generalRoot = nested->GetCurrentFrame()->GetRootEditor();
    ASSERT_NE(generalRoot, nullptr);
    EXPECT_EQ(pageEditor->GetContentHeight(), generalRoot->GetHeight() + 35);
    const int outerBefore = container->GetCurrentFrame()->GetRootEditor()->GetHeight();

    tabs->setCurrentIndex(1);
    EXPECT_EQ(nested, pageEditor->GetPageContainerIfAny());
    EXPECT_EQ(nested->GetParentControl(), tabs->widget(1));
    EXPECT_EQ(nested->GetGUIFrameType(), "ROUTING");
    EXPECT_EQ(ShownCaptions(nested->GetCurrentFrame()), (QStringList{"Fixed", "Size", "Type"}));
    TQuorEditorBase* routingRoot = nested->GetCurrentFrame()->GetRootEditor();
    ASSERT_NE(routingRoot, nullptr);
    EXPECT_GT(routingRoot->GetHeight(), generalRoot->GetHeight());
    EXPECT_GE(tabs->widget(1)->height(), routingRoot->GetHeight());
    // The page control took the taller frame's size and the outer frame grew with it.
    EXPECT_EQ(pageEditor->GetContentHeight(), routingRoot->GetHeight() + 35);
    EXPECT_EQ(pageEditor->GetContentWidth(), routingRoot->GetWidth() + 20);
    EXPECT_GT(container->GetCurrentFrame()->GetRootEditor()->GetHeight(), outerBefore);

    // A frame the class does not define shows no editors; the tab keeps its name.
    tabs->setCurrentIndex(2);
    EXPECT_EQ(nested->GetGUIFrameType(), "LIMITS");
    EXPECT_TRUE(ShownCaptions(nested->GetCurrentFrame()).isEmpty());
    EXPECT_EQ(tabs->tabText(2), "Limits");
}

TEST_F(PageControlEditor, ASelectionThatIsNotXMLDefinedLeavesTheCaptions)
{
    Build("General,Routing");
    EXPECT_EQ(TabTexts(), (QStringList{"General settings", "Routing table"}));
    definitions.captions[QStringLiteral("GENERAL")] = QStringLiteral("Renamed");
    SelectFonts(controller, {1});
    pageEditor->Update();
    EXPECT_EQ(TabTexts(), (QStringList{"General settings", "Routing table"}));
    SelectFonts(controller, {0});
    pageEditor->Update();
    EXPECT_EQ(TabTexts(), (QStringList{"Renamed", "Routing table"}));
}

TEST_F(PageControlEditor, IsOfferedForAnySelectionAndANumberNamesNoFrame)
{
    Build("General,7");
    EXPECT_TRUE(pageEditor->IsNameInList(QStringLiteral("NoSuchProperty"), Bo_ns::TObjectsList(nullptr, QString())));
    EXPECT_EQ(TQuorEdit_PageControl::PageNames(QStringLiteral(" General , 7,Limits ")),
              (QStringList{"General", "7", "Limits"}));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->widget(1)->objectName(), QString());
    // Hiding the editor deactivates the nested container; showing it activates it again.
    TQuorEditorContainer* nested = pageEditor->GetPageContainerIfAny();
    ASSERT_TRUE(nested->IsActive());
    pageEditor->SetShown(false);
    EXPECT_FALSE(nested->IsActive());
    pageEditor->SetShown(true);
    EXPECT_TRUE(nested->IsActive());
}

TEST_F(PageControlEditor, TheDocumentationTreeNamesTheFrameList)
{
    const TFactoryInfo& info = FindFactoryInfo(EditorKinds::PageControl);
    EXPECT_EQ(info.TypeName, "ED_PageControl");
    ASSERT_NE(info.Documentation, nullptr);
    const TQuorClassDocInfo* root = info.Documentation();
    EXPECT_EQ(root, info.Documentation());
    const struct
    {
        const char* name;
        const char* text;
        std::vector<std::pair<const char*, const char*>> children;
    } nodes[] = {
        {"data",
         "Eine Liste (kommasepariert) mit folgenden Typen werden unterstützt",
         {{"guiframe name", "Der Name des Frames das innerhalb einer XMLClass definiert wurde. Siehe [guiframe] "
                            "(@ref TAG_XMLClass_guiframe)"}}},
        {"options", "Unterstüte Options", {{"PickProperty", "Siehe ..."}}},
        {"enabled", "Siehe ...", {}},
        {"visible", "Siehe ...", {}},
        {"align", "Siehe ...", {}},
        {"margins", "Siehe ...", {}},
    };
    EXPECT_EQ(root->Name, "PageControl");
    EXPECT_EQ(root->Text, QString::fromUtf8("Ist ein Textfeld mit dem der Inhalt einer Property (Variable) dargestellt "
                                            "oder verändert werden kann."));
    ASSERT_EQ(root->Children.size(), std::size(nodes));
    for (size_t i = 0; i < std::size(nodes); ++i) {
        SCOPED_TRACE(nodes[i].name);
        const TQuorClassDocInfo& node = root->Children[i];
        EXPECT_EQ(node.Name, QString::fromLatin1(nodes[i].name));
        EXPECT_EQ(node.Text, QString::fromUtf8(nodes[i].text));
        ASSERT_EQ(node.Children.size(), nodes[i].children.size());
        for (size_t j = 0; j < node.Children.size(); ++j) {
            EXPECT_EQ(node.Children[j].Name, QString::fromLatin1(nodes[i].children[j].first));
            EXPECT_EQ(node.Children[j].Text, QString::fromUtf8(nodes[i].children[j].second));
            EXPECT_TRUE(node.Children[j].Children.empty());
        }
    }
}

// For a person to look at: the first font of a project made from the seed database in a frame
// whose page control splits its properties over the tabs "General" and "Routing", drawn under a
// real X server before and after switching to the second tab.
TEST_F(PageControlEditor, ScreenshotOfTheFirstAndTheSecondTab)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (registered as pageControlEditorScreenshot)";
    QFont text(QStringLiteral("DejaVu Sans"));
    text.setPixelSize(12);
    window->setFont(text);
    window->setWindowTitle(QStringLiteral("Font pages"));
    window->resize(460, 300);
    Build("General,Routing,Limits", fontsController.get());
    pumpFor(300);
    const QString first = QDir::current().absoluteFilePath(QStringLiteral("page-control-first-tab.png"));
    ASSERT_TRUE(window->grab().save(first));
    std::printf("screenshot: %s\n", qPrintable(first));
    tabs->setCurrentIndex(1);
    pumpFor(300);
    const QString second = QDir::current().absoluteFilePath(QStringLiteral("page-control-second-tab.png"));
    ASSERT_TRUE(window->grab().save(second));
    std::printf("screenshot: %s\n", qPrintable(second));
    EXPECT_EQ(ShownCaptions(pageEditor->GetPageContainerIfAny()->GetCurrentFrame()),
              (QStringList{"Fixed", "Size", "Type"}));
}
