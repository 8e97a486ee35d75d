/*
 * Shows GUI frames on tab pages, one tab for each comma-separated name in FPropertyName. All pages
 * share a single editor container: OnPageChange moves it to the current page and gives it that
 * page's object name as the frame type, so just the current page has a live frame. DoBeginUpdate
 * builds the tabs and loads the first page, and DoUpdate puts the texts from the selected object's
 * XML class on them. Activate and OnPageChange both switch the container on, so it does not matter
 * whether the editor is shown or built first.
 */
#include "TQuorEdit_PageControl.h"

#include "IQuorEditorContainerProvider.h"
#include "TEditorEventFilter.h"
#include "TQuorEditorContainer.h"
#include "TQuorEditorGUIFrame.h"
#include "TQuorPanel.h"

#include "EditControllerTrace.h"
#include "TQuorEditControllerBase.h"

#include "IQuorApp.h"
#include "IQuorXMLDefined.h"
#include "IQuorXMLDefinitionProvider.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>

TQuorEdit_PageControl::~TQuorEdit_PageControl()
{
    if (FPanel && FPanelResize)
        FPanel->removeEventFilter(FPanelResize.get());
    // The container goes first, while the base with the container it is linked to still exists;
    // left to the member destructors, its place would depend on the order of declaration.
    FPageContainer.reset();
}

TQuorEditorBase* TQuorEdit_PageControl::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                       TQuorEditControllerBase* dataSource,
                                                       const QString& propertyName)
{
    return new TQuorEdit_PageControl(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_PageControl::GetClassDoc()
{
    static const TQuorClassDocInfo doc = [] {
        // The tree is finished in a local copy, because the text of its first child is replaced
        // before the document becomes constant. MakeEditorClassDoc must therefore deliver at least
        // one child.
        TQuorClassDocInfo root = MakeEditorClassDoc(
            QStringLiteral("PageControl"),
            QStringLiteral("Ist ein Textfeld mit dem der Inhalt einer Property (Variable) dargestellt oder verändert "
                           "werden kann."),
            {{QStringLiteral("guiframe name"),
              QStringLiteral("Der Name des Frames das innerhalb einer XMLClass definiert wurde. Siehe [guiframe] "
                             "(@ref TAG_XMLClass_guiframe)"),
              {}}},
            QStringLiteral("Unterstüte Options"), {{QStringLiteral("PickProperty"), QStringLiteral("Siehe ..."), {}}});
        root.Children[0].Text = QStringLiteral("Eine Liste (kommasepariert) mit folgenden Typen werden unterstützt");
        return root;
    }();
    return &doc;
}

QStringList TQuorEdit_PageControl::PageNames(const QString& dataText)
{
    QStringList names;
    // "Main, 12" gives "Main" and "12". Empty parts are kept, so "A,,B" makes three pages and an
    // empty text makes one page without a name.
    for (const QString& part : dataText.split(u','))
        names << part.trimmed();
    return names;
}

bool TQuorEdit_PageControl::IsNameInList(const QString&, const Bo_ns::TObjectsList&)
{
    // FPropertyName holds page names here and not a property, so there is nothing to look up and
    // the editor fits every list.
    return true;
}

bool TQuorEdit_PageControl::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(EditorKinds::PageControl);
    return true;
}

// Made at the first call and then kept, whichever of Activate and OnPageChange comes first.
TQuorEditorContainer* TQuorEdit_PageControl::GetPageContainer()
{
    if (!FPageContainer) {
        // The application's provider; a program without one (a test host) lends the own
        // container's.
        Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
        IQuorEditorContainerProvider* provider = app ? app->GetEditorContainerProvider() : nullptr;
        if (!provider)
            provider = GetProvider();
        FPageContainer =
            std::make_unique<TQuorEditorContainer>(kPageContainerKind, nullptr, FDataSource, provider);
        FPageContainer->SetParentContainer(GetContainer());
        // No frame type yet: OnPageChange sets it once the container lies on a page.
        FPageContainer->SetGUIFrameType(QString());
    }
    return FPageContainer.get();
}

// Null as long as there is no container, no current frame or no root editor; callers count that as
// size 0.
TQuorEditorBase* TQuorEdit_PageControl::PageRootEditor() const
{
    TQuorEditorGUIFrame* frame = FPageContainer ? FPageContainer->GetCurrentFrame() : nullptr;
    return frame ? frame->GetRootEditor() : nullptr;
}

void TQuorEdit_PageControl::DoBeginUpdate()
{
    if (FPageControl)
        return;
    TQuorPanel* panel = GetPanel();
    FPageControl = new QTabWidget(panel);
    FPageControl->setGeometry(0, 5, panel->width(), 100);
    // Aligned to fill the panel.
    FPanelResize = std::make_unique<TEditorEventFilter>([this](QObject* watched, QEvent* event) {
        // The callback can run after the tab widget is gone, hence the test of its QPointer.
        if (event->type() == QEvent::Resize && FPageControl && watched == FPanel.data())
            FPageControl->setGeometry(FPanel->rect());
        // False lets the panel handle its resize as well.
        return false;
    });
    panel->installEventFilter(FPanelResize.get());
    // The filter sees later resizes only, so the present size is applied once by hand.
    FPageControl->setGeometry(panel->rect());
    BuildPages();
    FPageControl->show();
    FPageControl->setCurrentIndex(0);
    // Called directly and connected afterwards: adding the first tab already emits currentChanged,
    // and a connection made earlier would load that page while the tabs are still being built, and
    // then again here.
    OnPageChange();
    QObject::connect(FPageControl.data(), &QTabWidget::currentChanged, [this](int) { OnPageChange(); });
}

void TQuorEdit_PageControl::BuildPages()
{
    int index = 0;
    for (const QString& part : PageNames(FPropertyName)) {
        auto* sheet = new QWidget(FPageControl);
        bool number = false;
        part.toLongLong(&number, 10);
        // The object name later selects the frame. A part that is a number gets an empty one, so
        // for "Main,12" the second tab reads "12" but asks for no frame by name.
        sheet->setObjectName(number ? QString() : part);
        FPageControl->addTab(sheet, part);
        FPageControl->setTabVisible(index, true);
        auto* label = new QLabel(sheet);
        label->move(0, 0);
        label->setText(QStringLiteral("%1 <TabSheet TExt> %2").arg(index).arg(part));
        ++index;
    }
}

void TQuorEdit_PageControl::OnPageChange()
{
    EditControllerTrace::NamedScope scope(u"TQuorEdit_PageControl::OnPageChange", GetInfoText());
    QWidget* page = FPageControl ? FPageControl->currentWidget() : nullptr;
    // No current page, as with a missing tab widget, leaves the container where it is.
    if (!page)
        return;
    auto* guiFrame = dynamic_cast<TQuorEditorGUIFrame*>(FGUIFrame);
    {
        // The scope ends before UpdateBounds below, so the frame measures itself after the changes
        // to the page are finished.
        TEditorAlignScope align(FPageControl);
        if (FGUIFrame)
            FGUIFrame->SetFocusedEditor(0);
        page->hide();
        page->show();
        TQuorEditorContainer* container = GetPageContainer();
        // The order matters: first the place, then the activation, then the frame type. The root
        // editor and the page's frame are read after that, because the type decides which frame is
        // current.
        container->SetParentControl(page);
        // The container shows frames only while it has a place for them: it is activated once
        // it lies on a page.
        if (FShown && !container->IsActive())
            container->SetActive(true);
        container->SetGUIFrameType(page->objectName());
        TQuorEditorBase* root = PageRootEditor();
        QWidget* pageFrame = container->GetFrameControl();
        TQuorEditorContainer* own = GetContainer();
        QWidget* ownFrame = own ? own->GetFrameControl() : nullptr;
        // The page is at least as wide as the frame this editor lies in and as high as its own
        // frame. With an own frame 400 wide, a page frame 200 high and a root editor of 320 x 180
        // it becomes 400 x 200; missing parts count as 0.
        page->resize(std::max(ownFrame ? ownFrame->width() : 0, root ? root->GetWidth() : 0),
                     std::max(pageFrame ? pageFrame->height() : 0, root ? root->GetHeight() : 0));
        // The new page may need another size, so the finished layout steps and the stored
        // rectangle are dropped and have to be worked out again.
        FLayoutState &= ~(lsDefaultSize | lsPositioned | lsSized | lsChildrenSorted);
        FLayoutRect = {};
    }
    if (guiFrame)
        guiFrame->UpdateBounds();
}

void TQuorEdit_PageControl::DoUpdate()
{
    if (!FDataSource || !FPageControl)
        return;
    auto* defined = dynamic_cast<Bo_ns::IQuorXMLDefined*>(FDataSource->GetSelectedObject());
    // An object that is not defined by XML leaves the tab texts unchanged, at first the names that
    // BuildPages gave them.
    if (!defined)
        return;
    IQuorEditorContainerProvider* provider = FPageContainer ? FPageContainer->GetProvider() : GetProvider();
    Bo_ns::IQuorXMLDefinitionProvider* definitions = provider ? provider->GetXMLDefinitionProvider() : nullptr;
    if (!definitions)
        return;
    const QString className = defined->GetXMLClassName(false);
    for (int i = 0; i < FPageControl->count(); ++i)
        if (QWidget* page = FPageControl->widget(i))
            FPageControl->setTabText(i, definitions->GetXMLClassText(className, page->objectName()));
}

bool TQuorEdit_PageControl::SetDefaultSize()
{
    TQuorEditorBase* root = PageRootEditor();
    // Adds room around the page for the tab bar and borders: a root editor of 300 x 200 gives 320
    // x 235, and no root editor gives 20 x 35.
    return UpdateContentSize(nullptr, (root ? root->GetWidth() : 0) + 20, (root ? root->GetHeight() : 0) + 35);
}

void TQuorEdit_PageControl::Activate()
{
    TQuorEditorContainer* container = GetPageContainer();
    // A hidden editor always switches its container off. A shown one without tabs leaves it alone,
    // because it has no page to lie on yet; OnPageChange activates it later.
    if (!FShown)
        container->SetActive(false);
    else if (FPageControl)
        container->SetActive(true);
    TQuorEditorBase::Activate();
}
