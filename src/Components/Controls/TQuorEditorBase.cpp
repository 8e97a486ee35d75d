/*
 * Shared behaviour of the property editors: visibility, the update cycle, panel layout and options
 * read from a definition. ActivateIfAllowed decides from the selection whether an editor and its
 * children are shown, and SetShown then builds or clears it and reports it to the GUI frame.
 * Update runs BeginUpdate to create controls, lets the children update, calls DoUpdate for the
 * value and then lays the panels out in two SetupPosition passes; EndUpdate moves the panels to
 * the computed rectangles. The bits in FLayoutState tie these steps together: they stop a step
 * from running twice and cut Update short while children are being walked. Hiding an editor clears
 * its layout bits, so the next showing computes the layout afresh.
 */
#include "TQuorEditorBase.h"

#include "IQuorEditorContainerProvider.h"
#include "IQuorEditorGUIFrame.h"
#include "TControlOptions.h"
#include "TEditorEventFilter.h"
#include "TQuorBitFieldEdit.h"
#include "TQuorPanel.h"
#include "TQuorPotCtrl.h"
#include "UpdateControlTree.h"

#include "EditControllerTrace.h"
#include "IQuorEditControllerFactory.h"
#include "PropertyText.h"
#include "TQuorEditControllerBase.h"

#include "IQuorProperty.h"
#include "ListObject.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorClass.h"
#include "QuorParser.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

const QString TQuorEditorBase::kOptionGroup = QStringLiteral("CTRL_OPTIONS");

namespace {

// Holding the function in a local static means it exists from the first use on, whatever order
// other static objects are initialised in. An empty function means that IsCtrlKeyHeld asks the
// keyboard.
std::function<bool()>& CtrlKeySource()
{
    static std::function<bool()> source;
    return source;
}

const char16_t* YesNo(bool value)
{
    return value ? u"YES" : u"NO";
}

// The debugging colours of a frame click, one process-wide position.
int g_frameClickColour = 0;

} // namespace

TEditorAlignScope::TEditorAlignScope(QWidget* widget) : m_widget(widget)
{
    if (m_widget) {
        // Whether the widget itself had its updates off: inside a scope of its parent it only
        // inherits that, and putting the inherited state back would keep it off for good.
        m_wasEnabled = !m_widget->testAttribute(Qt::WA_ForceUpdatesDisabled);
        m_widget->setUpdatesEnabled(false);
    }
}

// The guarded pointer is null if the widget was destroyed inside the scope, in which case nothing
// is restored. Nested scopes on one widget work because the inner one finds updates off and leaves
// them off for the outer one to restore.
TEditorAlignScope::~TEditorAlignScope()
{
    if (m_widget)
        m_widget->setUpdatesEnabled(m_wasEnabled);
}

// The factory entry looked up here is a placeholder that GetFactoryInfo recognises by its address;
// InitFactoryInfo is virtual and so cannot reach the derived class from a constructor.
TQuorEditorBase::TQuorEditorBase(IQuorEditorGUIFrame* frame, QWidget* parent, TQuorEditControllerBase* dataSource,
                                 const QString& propertyName)
    : FParentControl(parent), FGUIFrame(frame), FPropertyName(propertyName), FFactoryInfo(&FindFactoryInfo(QUuid()))
{
    // SetDataSource ends in Update, which returns at once because FShown is still false. That
    // matters here: DoUpdate is pure virtual and must not be reached before the derived object
    // exists.
    SetDataSource(dataSource);
}

TQuorEditorBase::TQuorEditorBase(IQuorEditorGUIFrame* frame, QWidget* parent, TQuorEditControllerBase* dataSource)
    : FDataSource(dataSource), FParentControl(parent), FGUIFrame(frame), FFactoryInfo(&FindFactoryInfo(QUuid()))
{
}

// The children go first, while the panel and the frame they may refer to still exist.
// ReleaseLinkedController reaches the factory through FGUIFrame, so the frame has to outlive its
// editors.
TQuorEditorBase::~TQuorEditorBase()
{
    DeleteChildren();
    FOptions.reset();
    // The guarded pointer is null if a Qt parent has already destroyed the panel, and deleting
    // null does nothing. Deleting the panel here also ends its connection to the lambda that
    // captures this editor.
    delete FPanel.data();
    ReleaseLinkedController();
    FLevel = 0;
}

void TQuorEditorBase::DeleteChildren()
{
    std::deque<TQuorEditorBase*> children;
    // The list is emptied before the first delete, so code running in a child's destructor finds
    // no half-deleted siblings in FChildren.
    children.swap(FChildren);
    for (TQuorEditorBase* child : children) {
        // An externally owned child is detached but stays alive; clearing its parent pointer keeps
        // SetupPosition from looking for siblings in a destroyed parent.
        if (child->FExternallyOwned) {
            child->FParentEditor = nullptr;
            continue;
        }
        delete child;
    }
}

bool TQuorEditorBase::IsNameInList(const QString& name, const Bo_ns::TObjectsList& list)
{
    return list.ContainsCaption(name);
}

// The tests run in a fixed order. The option "ForceVisible" replaces only the name check: an
// editor let in by it can still be hidden by the "Visible" condition or by the multi-selection
// flag.
bool TQuorEditorBase::IsVisibleFor(const Bo_ns::TObjectsList& list)
{
    bool allowed = IsNameInList(FPropertyName, list);
    if (!allowed && FOptions && FOptions->GetPropertyCount() > 0)
        allowed = FOptions->GetPropUInt8(QStringLiteral("ForceVisible")) != 0;
    if (allowed)
        allowed = EvaluateCondition(QStringLiteral("Visible"));
    // The flag is read from the first selected object's property alone. Editors without a property
    // name, such as groups, skip this test, and so does a selection of one object.
    if (allowed && FDataSource && FDataSource->GetSelectedCount() >= 2 && !FPropertyName.isEmpty()) {
        auto* manager = dynamic_cast<Bo_ns::IQuorPropertyManager*>(
            FDataSource->GetBlockObject(FDataSource->GetFirstSelectedEntry()));
        Bo_ns::IQuorProperty* property = manager ? manager->FindProperty(FPropertyName, true) : nullptr;
        if (property && (property->GetFlags() & kHideForMultiSelection))
            allowed = false;
    }
    return allowed;
}

// Whatever is missing, be it definition, option, condition text, provider or selected list, counts
// as true, so a condition can only restrict. An empty selection is true as well, since the loop
// has nothing to reject.
bool TQuorEditorBase::EvaluateCondition(const QString& optionName)
{
    if (!FDefinition || !FDataSource)
        return true;
    if (!FDefinition->HasProperty(optionName, true))
        return true;
    const QString condition = GetPropertyText(FDefinition, optionName, true);
    if (condition.isEmpty())
        return true;
    IQuorEditorContainerProvider* provider = GetProvider();
    if (!provider)
        return true;
    Bo_ns::TObjectsList* selected = FDataSource->GetSelectedList();
    if (!selected)
        return true;
    for (const Bo_ns::TListObject& entry : *selected) {
        auto* object = dynamic_cast<Bo_ns::IQuorClass*>(FDataSource->GetBlockObject(&entry));
        // Just the result 1 counts as met; any other value from the provider fails the condition
        // for the whole selection.
        if (provider->EvaluateCondition(condition, object) != 1)
            return false;
    }
    return true;
}

QRect TQuorEditorBase::PanelGeometry()
{
    int32_t left = FLayoutRect.Left + FMargins[0];
    int32_t top = FLayoutRect.Top + FMargins[1];
    int32_t width = FLayoutRect.Width();
    // Layout rectangles are kept unscrolled. Only editors directly below the root subtract the
    // scroll position, because deeper panels lie on a panel that has already moved.
    if (FLevel == 1) {
        if (FGUIFrame) {
            left -= FGUIFrame->GetHorzScrollPos();
            top -= FGUIFrame->GetVertScrollPos();
        }
        QWidget* containerParent = FGUIFrame ? FGUIFrame->GetContainerParentControl() : nullptr;
        if (FAlign == alTop && containerParent) {
            // The panel is widened to the client area but not narrowed to it. With margins of 5 on
            // both sides and a layout width of 400, a container 500 wide gives 490, while one 300
            // wide gives 290 and the panel stays at 400.
            const int32_t client = containerParent->contentsRect().width() - FMargins[0] - FMargins[2];
            if (client >= width)
                width = client;
        }
    }
    return QRect(left, top, width, FLayoutRect.Height());
}

void TQuorEditorBase::DoEndUpdate()
{
    // An embedded editor has no panel of its own to place; it works on its parent control, which
    // others position.
    if (!IsEmbedded() && FPanel)
        FPanel->setGeometry(PanelGeometry());
    UpdateVisible(FShown);
}

void TQuorEditorBase::DoUpdateEdLabel()
{
    if (!FLabel)
        return;
    // The text read through "UseLabelData" overwrites FCaption, so with that option and a data
    // source a caption given to SetCaption is replaced before it is displayed.
    const QString labelData = GetOptionText(QStringLiteral("UseLabelData"));
    if (!labelData.isEmpty() && FDataSource)
        FCaption = FDataSource->GetSelectedPropertyText(labelData, true);
    FLabel->setText(FCaption);
    if (HasOption(QStringLiteral("LabelSize"))) {
        const int32_t size = FOptions->GetPropInt32(QStringLiteral("LabelSize"));
        // A negative "LabelSize", the registered default being -1, leaves the label's width as it
        // is; 0 is a valid width.
        if (size >= 0)
            FLabel->resize(size, FLabel->height());
    }
}

void TQuorEditorBase::SetEnabled(bool enabled)
{
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    UpdateEnabled();
}

QString TQuorEditorBase::GetInfoText()
{
    return QStringLiteral("%1(%2) - DS(%3) Prop(%4) Active(%5)")
        .arg(GetFactoryInfo()->TypeName, FCaption,
             FDataSource ? FDataSource->GetName() : QStringLiteral("<NO DataSource>"), FPropertyName,
             QString::fromUtf16(YesNo(FShown)));
}

// The panel is created on first need, and again if its Qt parent destroyed the earlier one. It
// starts hidden, so nothing appears before UpdateVisible has decided, and its 400 by 22 matches
// SetDefaultSize.
TQuorPanel* TQuorEditorBase::GetPanel()
{
    if (!FPanel) {
        FPanel = new TQuorPanel(FParentControl);
        FPanel->hide();
        FPanel->resize(400, 22);
        QObject::connect(FPanel.data(), &TQuorPanel::entered, [this] { OnPanelEnter(); });
    }
    return FPanel;
}

// Needs a definition, since without one there is nothing to fill the options from. A derived class
// that declares options of its own calls this first, so that the group exists.
void TQuorEditorBase::RegisterOptions()
{
    if (!FDefinition)
        return;
    Quor_ctrls::TControlOptions* options = GetOptions();
    options->SetGroupID(kOptionGroup, kOptionGroupNumber);
    DeclareOption(QStringLiteral("ForceVisible"), Bo_ns::ttypUInt8());
    DeclareOption(QStringLiteral("MSGID"), Bo_ns::ttypUInt32());
    DeclareOption(QStringLiteral("PickProperty"), Bo_ns::ttypUInt32());
    DeclareOption(QStringLiteral("LabelSize"), Bo_ns::ttypInt32());
    DeclareOption(QStringLiteral("UseLabelData"), Bo_ns::ttypString4096());
    // Both defaults are set explicitly because 0 has a meaning of its own for these options: it is
    // a usable pick kind and a usable label width.
    options->SetPropUInt32(QStringLiteral("PickProperty"), kPickOff);
    options->SetPropInt32(QStringLiteral("LabelSize"), -1);
}

void TQuorEditorBase::DeclareOption(const QString& name, Bo_ns::ttyp* type)
{
    Bo_ns::TQuorPropertyInfoTypesEx description(name, type, Bo_ns::tstorLocalStored(), Bo_ns::taccDirect(),
                                                Bo_ns::tpresDefault());
    GetOptions()->CreateProperty(description, kOptionGroupNumber, true);
}

QString TQuorEditorBase::GetDefinitionInfo()
{
    // The panel pointer is read directly instead of through GetPanel, so asking for this text does
    // not create a panel as a side effect.
    QWidget* control = IsEmbedded() ? FParentControl.data() : static_cast<QWidget*>(FPanel.data());
    QString text = QStringLiteral("Editor Definition ID/ChildID(%1/%2) IsRoot(%3) Height/Width(%4/%5):\n\t")
                       .arg(int32_t(GetUniqueID()))
                       .arg(FDefinition ? FDefinition->GetPropUInt32(QStringLiteral("ChildID")) : 0u)
                       .arg(QString::fromUtf16(YesNo(IsEmbedded())))
                       .arg(GetHeight())
                       .arg(GetWidth());
    text += FDefinition ? Bo_ns::DumpProperties(FDefinition, false) : QStringLiteral("<NO Definition>");
    text += QStringLiteral("\nControl(%1) Control-Width(%2)")
                .arg(control ? QString::fromLatin1(control->metaObject()->className()) : QString())
                .arg(control ? control->width() : 0);
    Bo_ns::IQuorPropertyManager* data = GetSelectedPropertyManager();
    text += QStringLiteral("\n\nData Element Props:\n\t");
    text += data ? Bo_ns::DumpProperties(data, false) : QStringLiteral("<NO Data>");
    return text;
}

// Measures from the lowest start to the highest end among the shown children, so a common offset
// does not count. Children at top 0 with height 22 and at top 22 with height 30 give 52; if the
// first is hidden, the second alone gives 30.
int32_t TQuorEditorBase::ChildrenExtent(bool vertical)
{
    bool any = false;
    int32_t low = 0;
    int32_t high = 0;
    for (TQuorEditorBase* child : FChildren) {
        if (!child->FShown)
            continue;
        const int32_t start = vertical ? child->GetTop() : child->GetLeft();
        const int32_t end = start + (vertical ? child->GetHeight() : child->GetWidth());
        low = any ? std::min(low, start) : start;
        high = any ? std::max(high, end) : end;
        any = true;
    }
    // No shown child gives no extent of the children: the content size stands.
    if (!any)
        return vertical ? FContentHeight : FContentWidth;
    return high - low;
}

// For a group the content height comes from its shown children, for a leaf from FContentHeight;
// the top and bottom margins are added in both cases.
int32_t TQuorEditorBase::GetHeight()
{
    return ChildrenExtent(true) + FMargins[1] + FMargins[3];
}

int32_t TQuorEditorBase::GetWidth()
{
    return ChildrenExtent(false) + FMargins[0] + FMargins[2];
}

int32_t TQuorEditorBase::GetInnerWidth()
{
    return GetWidth() - FMargins[0] - FMargins[2];
}

// Once the first layout pass has run, the layout rectangle is the truth even if the panel has not
// been moved yet. Before that the panel's position is used, with the scroll position added back so
// that both answers are in unscrolled coordinates.
int32_t TQuorEditorBase::GetTop()
{
    if (FLayoutState & lsPositioned)
        return FLayoutRect.Top;
    if (!FPanel)
        return 0;
    return FPanel->y() + (FLevel == 1 && FGUIFrame ? FGUIFrame->GetVertScrollPos() : 0);
}

int32_t TQuorEditorBase::GetLeft()
{
    if (FLayoutState & lsPositioned)
        return FLayoutRect.Left;
    if (!FPanel)
        return 0;
    return FPanel->x() + (FLevel == 1 && FGUIFrame ? FGUIFrame->GetHorzScrollPos() : 0);
}

// The result tells whether the size differed from 400 by 22 before the call. SetupPosition calls
// this once per layout, until lsDefaultSize is cleared again.
bool TQuorEditorBase::SetDefaultSize()
{
    const bool changed = FContentHeight != 22 || FContentWidth != 400;
    FContentHeight = 22;
    FContentWidth = 400;
    return changed;
}

QWidget* TQuorEditorBase::GetControl()
{
    return GetPanel();
}

void TQuorEditorBase::Activate()
{
    // Panels are placed without platform alignment, so a newly shown one needs no reset of its
    // position here: DoEndUpdate places it.
    if (!FShown)
        UpdateVisible(false);
    // A linked controller that sleeps is left asleep; any other mode is switched to follow whether
    // this editor is shown. FShown must therefore be set before this call, as SetShown does.
    if (FLinkedController && FLinkedController->GetEditMode() != cmSleep)
        FLinkedController->SetEditMode(FShown ? cmEdit : cmOff);
}

void TQuorEditorBase::UpdateEnabled()
{
    QWidget* target = IsEmbedded() ? FParentControl.data() : static_cast<QWidget*>(FPanel.data());
    if (target)
        Quor_ctrls::UpdateControlTree(target, FEnabled);
}

// Passes the text displayed by the clicked control to the data source as a filter. The result is
// true only if SetFilter accepted it; an unrecognised control gives the text "unknown".
bool TQuorEditorBase::DoPickProperty(QObject* control)
{
    // Without the option there is no pick mode at all.
    if (!HasOption(QStringLiteral("PickProperty")))
        return false;
    const uint32_t kind = FOptions->GetPropUInt32(QStringLiteral("PickProperty"));
    // A pick kind other than 0 needs the Ctrl key, so that plain clicks keep their normal meaning;
    // kind 0 picks without it.
    if (!IsCtrlKeyHeld() && kind != 0 && kind != kPickOff)
        return false;
    QString text = QStringLiteral("unknown");
    if (auto* box = qobject_cast<QCheckBox*>(control))
        text = box->text();
    else if (auto* pot = qobject_cast<TQuorPotCtrl*>(control))
        text = pot->ShownValueText();
    else if (auto* label = qobject_cast<QLabel*>(control))
        text = label->text();
    else if (auto* bits = qobject_cast<TQuorBitFieldEdit*>(control))
        text = bits->Text();
    if (kind == kPickOff || !FDataSource)
        return false;
    return FDataSource->SetFilter(kind, text);
}

void TQuorEditorBase::OnControlClick(QObject* control)
{
    if (HasOption(QStringLiteral("PickProperty")) &&
        FOptions->GetPropUInt32(QStringLiteral("PickProperty")) != kPickOff)
        DoPickProperty(control);
}

void TQuorEditorBase::SetHighlighted(bool highlighted)
{
    // Highlighting is tied to pick mode: without an active "PickProperty" the call changes
    // nothing, including the request to switch an existing highlight off.
    if (highlighted == FHighlighted || !HasOption(QStringLiteral("PickProperty")) ||
        FOptions->GetPropUInt32(QStringLiteral("PickProperty")) == kPickOff)
        return;
    FHighlighted = highlighted;
    DoHighlight(highlighted);
}

void TQuorEditorBase::DoHighlight(bool highlighted)
{
    if (!FLabel)
        return;
    QPalette palette = FLabel->palette();
    // The colours come from the application palette, not the label's own, so switching the
    // highlight off finds the normal text colour even after the label's palette was changed.
    palette.setColor(QPalette::WindowText,
                     FLabel->style() ? QGuiApplication::palette().color(highlighted ? QPalette::Highlight
                                                                                    : QPalette::WindowText)
                                     : QColor());
    FLabel->setPalette(palette);
}

void TQuorEditorBase::DoParentChanged()
{
    // Qt hides a widget when it is given a new parent, so the panel stays out of sight until
    // UpdateVisible shows it again.
    if (FPanel && !IsEmbedded())
        FPanel->setParent(FParentControl);
}

void TQuorEditorBase::SetDataSource(TQuorEditControllerBase* controller)
{
    if (controller == FDataSource)
        return;
    FDataSource = controller;
    if (FLinkedController)
        FLinkedController->SetContextController(controller);
    Update();
}

// Links a controller of the wanted type. A linked one of another type is released first, one of
// the same type is kept and just gets its context set again. The result is false if no controller
// could be found or made, for example for type 0 or without a data source.
bool TQuorEditorBase::BindController(uint32_t typeID, uint32_t contextTypeID)
{
    if (FLinkedController && FLinkedController->GetControllerTypeID() != typeID)
        ReleaseLinkedController();
    if (!FLinkedController && typeID != 0 && FDataSource) {
        // A controller already related to the data source is preferred and stays someone else's.
        // One made by the factory is marked as owned, which is what later obliges
        // ReleaseLinkedController to give it back.
        FLinkedController = FindRelatedController(FDataSource, typeID);
        if (!FLinkedController) {
            IQuorEditorContainerProvider* provider = GetProvider();
            IQuorEditControllerFactory* factory = provider ? provider->GetControllerFactory() : nullptr;
            IQuorEditController* made = factory ? factory->CreateController(nullptr, typeID, nullptr) : nullptr;
            FLinkedController = made ? made->GetSelf() : nullptr;
            FOwnsLinkedController = FLinkedController != nullptr;
        }
    }
    if (FLinkedController) {
        TQuorEditControllerBase* context =
            contextTypeID != 0 ? FindRelatedController(FDataSource, contextTypeID) : nullptr;
        // If no context type is asked for, or none of that type is found, the editor's own data
        // source serves as the context.
        FLinkedController->SetContextController(context ? context : FDataSource);
    }
    return FLinkedController != nullptr;
}

void TQuorEditorBase::ReleaseLinkedController()
{
    // A controller that was merely found is forgotten, not released, because its owner still uses
    // it.
    if (FLinkedController && FOwnsLinkedController) {
        IQuorEditorContainerProvider* provider = GetProvider();
        IQuorEditControllerFactory* factory = provider ? provider->GetControllerFactory() : nullptr;
        if (factory)
            factory->ReleaseController(nullptr, FLinkedController);
    }
    FLinkedController = nullptr;
    FOwnsLinkedController = false;
}

// Setting null removes the old options but keeps the margins and alignment last read, as
// InitEditorByDefinitions returns before ReadLayout.
void TQuorEditorBase::SetDefinition(Bo_ns::IQuorPropertyManager* definition)
{
    if (definition == FDefinition)
        return;
    FDefinition = definition;
    InitEditorByDefinitions();
}

bool TQuorEditorBase::SetPropertyName(const QString& name)
{
    if (name == FPropertyName)
        return false;
    // The clearing comes before the new name is stored, so DoClear still sees the property whose
    // value is on display.
    DoClear();
    FPropertyName = name;
    Update();
    return true;
}

bool TQuorEditorBase::SetCaption(const QString& caption)
{
    if (caption == FCaption)
        return false;
    FCaption = caption;
    DoUpdateEdLabel();
    return true;
}

void TQuorEditorBase::SetParentControl(QWidget* control)
{
    if (control == FParentControl)
        return;
    const bool embedded = IsEmbedded();
    // The filter has to come off while FParentControl still points to the old control; afterwards
    // the old one could no longer be reached. DoParentChanged runs with the new control in place.
    if (embedded)
        HookParentFrameClick(false);
    FParentControl = control;
    DoParentChanged();
    if (embedded)
        HookParentFrameClick(true);
}

void TQuorEditorBase::HookParentFrameClick(bool hook)
{
    if (!FParentControl)
        return;
    if (!hook) {
        if (FParentClickFilter)
            FParentControl->removeEventFilter(FParentClickFilter.get());
        return;
    }
    // One filter object is made on first use and reused for later parents. It compares the watched
    // object with the current parent control and returns false throughout, so the click still
    // reaches the control as usual.
    if (!FParentClickFilter)
        FParentClickFilter = std::make_unique<TEditorEventFilter>([this](QObject* watched, QEvent* event) {
            if (event->type() != QEvent::MouseButtonRelease || watched != FParentControl.data())
                return false;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->position().toPoint();
            // A click on a control lying on the frame is that control's, not the frame's.
            if (mouse->button() == Qt::LeftButton && FParentControl->rect().contains(at) &&
                !FParentControl->childAt(at))
                OnParentFrameClick();
            return false;
        });
    FParentControl->installEventFilter(FParentClickFilter.get());
}

// The child's level is derived from this editor's level at the time of the call and is not passed
// on to children it already has, so a tree gets correct levels when it is attached from the root
// downwards. Level 1, a direct child of the root, is the one that scrolls.
void TQuorEditorBase::AddChild(TQuorEditorBase* editor)
{
    if (!editor)
        return;
    FChildren.push_back(editor);
    editor->FLevel = FLevel + 1;
    editor->FParentEditor = this;
    editor->FIndex = int32_t(FChildren.size()) - 1;
}

// Searches the whole subtree, not just the direct children. A match is taken out of the list and
// deleted, unless it is externally owned: then it stays in the list and the search ends.
void TQuorEditorBase::RemoveChild(TQuorEditorBase* editor)
{
    for (auto it = FChildren.begin(); it != FChildren.end(); ++it) {
        if (*it == editor) {
            if (editor->FExternallyOwned)
                return;
            FChildren.erase(it);
            delete editor;
            return;
        }
        (*it)->RemoveChild(editor);
    }
}

Quor_ctrls::TControlOptions* TQuorEditorBase::GetOptions()
{
    if (!FOptions)
        FOptions = std::make_unique<Quor_ctrls::TControlOptions>();
    return FOptions.get();
}

// Creating the label also creates the panel it lies on. DoUpdateEdLabel skips editors without a
// label, so an editor that does not call this simply has none.
QLabel* TQuorEditorBase::GetLabel()
{
    if (!FLabel) {
        FLabel = new QLabel(GetPanel());
        // UpdateContentSize reads this property and adds kControlMargin to the label's right and
        // bottom edges.
        FLabel->setProperty("AlignWithMargins", true);
        FLabel->setGeometry(15, 8, 150, FLabel->sizeHint().height());
        if (HasOption(QStringLiteral("LabelSize"))) {
            const int32_t size = FOptions->GetPropInt32(QStringLiteral("LabelSize"));
            if (size >= 0)
                FLabel->resize(size, FLabel->height());
        }
    }
    return FLabel;
}

TQuorEditorContainer* TQuorEditorBase::GetContainer()
{
    return FGUIFrame ? FGUIFrame->GetContainer() : nullptr;
}

IQuorEditorContainerProvider* TQuorEditorBase::GetProvider()
{
    return FGUIFrame ? FGUIFrame->GetContainerProvider() : nullptr;
}

uint32_t TQuorEditorBase::GetUniqueID()
{
    return FDefinition ? FDefinition->GetPropUInt32(QStringLiteral("UniqueID")) : kNoUniqueID;
}

// As long as the placeholder from the constructor is in place, the derived class is asked to fill
// in its entry. The test compares addresses, so it relies on FindFactoryInfo returning a reference
// to the same object for the same key. If InitFactoryInfo sets nothing, the next call asks again.
const TFactoryInfo* TQuorEditorBase::GetFactoryInfo()
{
    if (FFactoryInfo == &FindFactoryInfo(QUuid()))
        InitFactoryInfo();
    return FFactoryInfo;
}

// The label and visibility are refreshed on each call, but the controls are created once, at the
// first call while shown. Hiding does not clear lsControlsCreated, so showing the editor again
// reuses them.
void TQuorEditorBase::BeginUpdate()
{
    DoUpdateEdLabel();
    if (FShown && !(FLayoutState & lsControlsCreated)) {
        // The bit is set before DoBeginUpdate, so an update triggered while the controls are being
        // created does not create them a second time.
        FLayoutState |= lsControlsCreated;
        DoBeginUpdate();
        for (TQuorEditorBase* child : FChildren) {
            const uint32_t before = FLayoutState & lsChildPass;
            // The mark is put on this editor, not on the child: if a child calls back into Update
            // here, that call stops after BeginUpdate. The earlier state of the bit is put back
            // because this loop may itself run inside a child pass.
            FLayoutState |= lsChildPass;
            child->BeginUpdate();
            FLayoutState = (FLayoutState & ~lsChildPass) | before;
        }
    }
    UpdateVisible(FShown);
}

void TQuorEditorBase::EndUpdate()
{
    // A hidden editor just has its panel hidden; its children are not visited, since their panels
    // disappear with it.
    if (!FShown) {
        UpdateVisible(false);
        return;
    }
    DoEndUpdate();
    for (TQuorEditorBase* child : FChildren) {
        FLayoutState |= lsChildPass;
        child->EndUpdate();
        FLayoutState &= ~lsChildPass;
    }
}

// The order matters: controls must exist before values are loaded, and the children must have
// their sizes before this editor is measured around them. During a child pass only BeginUpdate
// runs, without values or layout.
void TQuorEditorBase::Update()
{
    if (!FShown)
        return;
    struct TFinally
    {
        TQuorEditorBase* editor;
        // Runs on every way out, exceptions included. The second layout pass belongs here because
        // it needs the positions that SetupPosition(true) has just set, and FInUpdate drops only
        // after it, so the layout still counts as part of the update.
        ~TFinally()
        {
            if (!(editor->FLayoutState & lsChildPass) && (editor->FLayoutState & lsPositioned))
                editor->SetupPosition(false);
            editor->FInUpdate = false;
        }
    };
    FInUpdate = true;
    TFinally done{this};
    BeginUpdate();
    if (!(FLayoutState & lsChildPass)) {
        for (TQuorEditorBase* child : FChildren)
            child->Update();
        DoUpdate();
        SetupPosition(true);
    }
}

// Returns whether the editor ended up allowed. The child-pass bit is held throughout, so an Update
// started from here or by SetShown creates controls but loads no values and places nothing.
bool TQuorEditorBase::ActivateIfAllowed(const Bo_ns::TObjectsList& list)
{
    bool allowed = IsVisibleFor(list);
    TEditorAlignScope align(FParentControl);
    const uint32_t before = FLayoutState & lsChildPass;
    FLayoutState |= lsChildPass;
    struct TRestore
    {
        uint32_t& state;
        uint32_t before;
        ~TRestore() { state = (state & ~lsChildPass) | before; }
    } restore{FLayoutState, before};
    // A group is allowed only if at least one child is. The recursive call stands left of the "or"
    // so that it runs for each child; the other way round, the children after the first allowed
    // one would keep their old state.
    if (allowed && !FChildren.empty()) {
        allowed = false;
        for (auto it = FChildren.rbegin(); it != FChildren.rend(); ++it)
            allowed = (*it)->ActivateIfAllowed(list) || allowed;
    }
    if (allowed) {
        if (FShown)
            Update();
        else
            SetShown(true);
        SetEnabled(EvaluateCondition(QStringLiteral("Enabled")));
    } else {
        // If this editor is refused, its children are not asked at all; SetShown hides them
        // together with it.
        SetShown(false);
    }
    return allowed;
}

// The sort is stable, so editors with the same alignment keep their order. Alignments 5, 1, 3, 1
// become 1, 1, 3, 5: top rows first, then left-aligned ones, then the client editor that fits
// itself to a neighbour.
void TQuorEditorBase::SortChildren()
{
    std::stable_sort(FChildren.begin(), FChildren.end(),
                     [](const TQuorEditorBase* a, const TQuorEditorBase* b) { return a->FAlign < b->FAlign; });
}

bool TQuorEditorBase::SetShown(bool shown)
{
    if (FShown == shown)
        return false;
    // The flag changes first because Activate, Update and the children's layout all read it.
    FShown = shown;
    {
        TEditorAlignScope align(FParentControl);
        if (shown && !FChildren.empty() && !(FLayoutState & lsChildrenSorted)) {
            SortChildren();
            FLayoutState |= lsChildrenSorted;
        }
        if (!IsEmbedded())
            Activate();
        if (!shown) {
            // With these bits and the rectangle cleared, the next showing sorts, measures and
            // places again. lsControlsCreated is kept, so the existing widgets are reused.
            FLayoutState &= ~(lsDefaultSize | lsPositioned | lsSized | lsChildrenSorted);
            FLayoutRect = {};
            for (TQuorEditorBase* child : FChildren)
                child->SetShown(false);
        }
    }
    if (shown) {
        // The frame learns of the editor before its update, and on hiding it is told after
        // DoClear, so the editor is registered for as long as it holds a displayed value.
        if (FGUIFrame)
            FGUIFrame->AddShownEditor(GetUniqueID(), this);
        Update();
    } else {
        DoClear();
        if (FGUIFrame)
            FGUIFrame->RemoveShownEditor(GetUniqueID(), this);
    }
    return true;
}

// Clears the same bits as hiding does, for the whole subtree and hidden children too, but leaves
// visibility and controls alone. Without it SetupPosition would return early and keep the old
// rectangles.
void TQuorEditorBase::ResetLayout()
{
    FLayoutState &= ~(lsDefaultSize | lsPositioned | lsSized | lsChildrenSorted);
    FLayoutRect = {};
    for (TQuorEditorBase* child : FChildren)
        child->ResetLayout();
}

// Takes the control's right and bottom edges as the content size. A control at 15, 8 sized 150 by
// 13 that aligns with margins gives 168 by 24; an extra width of 10 makes that 178 by 24. Without
// a control the extras alone are the size.
bool TQuorEditorBase::UpdateContentSize(QWidget* control, int32_t extraWidth, int32_t extraHeight)
{
    int32_t right = 0;
    int32_t bottom = 0;
    if (control) {
        const int margin = control->property("AlignWithMargins").toBool() ? kControlMargin : 0;
        right = control->x() + control->width() + margin;
        bottom = control->y() + control->height() + margin;
    }
    const int32_t width = right + extraWidth;
    const int32_t height = bottom + extraHeight;
    const bool changed = width != FContentWidth || height != FContentHeight;
    FContentWidth = width;
    FContentHeight = height;
    return changed;
}

void TQuorEditorBase::InitEditorByDefinitions()
{
    if (IsEmbedded())
        return;
    // Dropping the group first keeps options of an earlier definition from surviving. They must be
    // declared again before the parser runs, since it writes into this options object.
    GetOptions()->RemoveGroup(kOptionGroup);
    RegisterOptions();
    if (!FDefinition)
        return;
    const QString options = GetPropertyText(FDefinition, QStringLiteral("Options"), true);
    if (!options.isEmpty()) {
        Quorparser::TQuorParser parser;
        parser.Execute(options, static_cast<Bo_ns::IQuorClass*>(GetOptions()));
        Bo_ns::TObjectsList referenced(nullptr, QStringLiteral("EDOptions"));
        parser.CollectReferences(&referenced, 32);
        ReadOptions(referenced);
    } else {
        // ReadOptions is called with an empty list too, so a derived editor can fall back to its
        // defaults when the definition has no options text.
        ReadOptions(Bo_ns::TObjectsList(nullptr, QStringLiteral("EDOptions")));
    }
    ReadLayout();
}

// Needs a definition, which the caller has checked. Margins are read as left, top, right, bottom;
// missing or unreadable parts become 0. "4,2" gives 4, 2, 0, 0, and "4,x,6" gives 4, 0, 6, 0.
void TQuorEditorBase::ReadLayout()
{
    std::fill(std::begin(FMargins), std::end(FMargins), 0);
    FAlign = int8_t(FDefinition->GetPropInt8(QStringLiteral("Align")));
    QString text = FDefinition->HasProperty(QStringLiteral("Margins"), true)
                       ? GetPropertyText(FDefinition, QStringLiteral("Margins"), true)
                       : QString();
    int taken = 0;
    const auto number = [](const QString& part) {
        bool ok = false;
        const int value = part.trimmed().toInt(&ok);
        return ok ? value : 0;
    };
    while (taken < 4) {
        const int comma = text.indexOf(u',');
        if (comma < 0)
            break;
        FMargins[taken++] = number(text.left(comma));
        text = text.mid(comma + 1);
    }
    // The loop takes only parts that end in a comma, so the last number is handled here. In
    // "4,2,4,2" the loop stores three values and this line the fourth; text after a fourth comma
    // is ignored.
    if (taken < 4 && !text.trimmed().isEmpty())
        FMargins[taken] = number(text);
}

// Works in two passes, each done once until the layout bits are cleared. The first places the
// editor next to its previous shown sibling, the second stretches it to the parent's size, which
// is known only after the siblings have been placed.
void TQuorEditorBase::SetupPosition(bool first)
{
    if (!FShown)
        return;
    if (first ? (FLayoutState & lsPositioned) : (FLayoutState & lsSized))
        return;
    // The children come first, because the size of a group is the extent of its shown children.
    if (first)
        for (TQuorEditorBase* child : FChildren)
            if (child->FShown)
                child->SetupPosition(true);
    if (!(FLayoutState & lsDefaultSize)) {
        FLayoutState |= lsDefaultSize;
        SetDefaultSize();
    }
    TQuorEditorBase* prev = nullptr;
    TQuorEditorBase* next = nullptr;
    if (FParentEditor) {
        const std::deque<TQuorEditorBase*>& siblings = FParentEditor->FChildren;
        for (int32_t i = std::min<int32_t>(FIndex - 1, int32_t(siblings.size()) - 1); i >= 0 && !prev; --i)
            if (siblings[size_t(i)]->FShown && siblings[size_t(i)] != this)
                prev = siblings[size_t(i)];
        // A client editor has no placement rule of its own: it takes on the alignment of the shown
        // sibling before it, or of the one after it if it comes first. FAlign itself is
        // overwritten, so later passes treat it like that neighbour.
        if (FAlign == alClient && !prev)
            for (size_t i = size_t(std::max(FIndex + 1, 0)); i < siblings.size() && !next; ++i)
                if (siblings[i]->FShown && siblings[i] != this)
                    next = siblings[i];
        if (next)
            FAlign = next->FAlign;
        else if (FAlign == alClient && prev)
            FAlign = prev->FAlign;
    }
    if (first) {
        FLayoutState |= lsPositioned;
        if (prev) {
            // A top-aligned editor starts a new row below the previous one, and so does a
            // left-aligned one after a top row. Two left-aligned ones share a row: if the previous
            // has left 0, top 22 and width 200, this one gets left 200, top 22.
            if (FAlign == alTop || (FAlign == alLeft && prev->FAlign == alTop)) {
                FLayoutRect.Top = prev->GetTop() + prev->GetHeight();
            } else if (FAlign == alLeft && prev->FAlign == alLeft) {
                FLayoutRect.Top = prev->GetTop();
                FLayoutRect.Left = prev->GetLeft() + prev->GetWidth();
            }
            FLayoutRect.Right = FLayoutRect.Left + GetInnerWidth();
            FLayoutRect.Bottom = FLayoutRect.Top + GetHeight();
        } else {
            FLayoutRect.Right = GetInnerWidth();
            FLayoutRect.Bottom = GetHeight();
        }
        return;
    }
    FLayoutState |= lsSized;
    for (TQuorEditorBase* child : FChildren)
        if (child->FShown)
            child->SetupPosition(false);
    if (FParentEditor) {
        // A top-aligned editor fills the parent's width less its own margins: with an inner width
        // of 400 and margins of 5 on both sides, Right becomes 390. A left-aligned one is
        // stretched to the parent's height instead.
        if (FAlign == alTop)
            FLayoutRect.Right = FParentEditor->GetInnerWidth() - FMargins[0] - FMargins[2];
        else if (FAlign == alLeft && !next)
            FLayoutRect.Bottom = FParentEditor->GetHeight();
    }
}

void TQuorEditorBase::UpdateVisible(bool shown)
{
    if (IsEmbedded())
        return;
    TQuorPanel* panel = GetPanel();
    // isHidden reports the panel's own state, whereas isVisible would also be false under a hidden
    // parent. Equal values mean that the panel differs from the request, so OnVisibleChanged runs
    // just for real changes.
    if (panel->isHidden() == shown) {
        panel->setVisible(shown);
        OnVisibleChanged();
    }
}

void TQuorEditorBase::OnPanelEnter()
{
    if (FGUIFrame)
        FGUIFrame->SetFocusedEditor(GetUniqueID());
}

int TQuorEditorBase::GetFrameClickColourIndex()
{
    return g_frameClickColour;
}

void TQuorEditorBase::OnParentFrameClick()
{
    static const QRgb colours[] = {0xFFFFFF, 0xC0C0C0, 0x20A5DA, 0xD7EBFA, 0x90EE90,
                                   0xFF00001A, 0xDCF5F5, 0x00FFFF, 0xFAFFF5, 0xB5E4FF};
    // The step comes before the panel test, so clicks count even when the editor has no panel.
    // Starting from 0, the first click uses entry 1, and after entry 9 the cycle returns to 0.
    g_frameClickColour = (g_frameClickColour + 1) % int(std::size(colours));
    if (!FPanel)
        return;
    // The values are the platform's colour words: red in the low byte.
    const QRgb value = colours[g_frameClickColour];
    QPalette palette = FPanel->palette();
    // For example, 0x20A5DA gives red 218, green 165 and blue 32. The highest byte is not used.
    palette.setColor(QPalette::Window, QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)));
    // A child widget does not paint its palette's window colour by itself, so without this the new
    // colour would not be seen.
    FPanel->setAutoFillBackground(true);
    FPanel->setPalette(palette);
}

void TQuorEditorBase::SetCtrlKeySource(std::function<bool()> source)
{
    CtrlKeySource() = std::move(source);
}

bool TQuorEditorBase::IsCtrlKeyHeld()
{
    if (CtrlKeySource())
        return CtrlKeySource()();
    // This asks for the keys held at this moment, not for those recorded with the last event Qt
    // delivered.
    return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
}

Bo_ns::IQuorPropertyManager* TQuorEditorBase::GetSelectedPropertyManager()
{
    if (!FDataSource || FDataSource->GetSelectedCount() == 0)
        return nullptr;
    return dynamic_cast<Bo_ns::IQuorPropertyManager*>(FDataSource->GetSelectedObject());
}

uint16_t TQuorEditorBase::TypeCodeOf(Bo_ns::IQuorProperty* property)
{
    const Bo_ns::ttyp* type = property ? property->GetDescription().Type : nullptr;
    return type ? type->Type : uint16_t(0);
}

QString TQuorEditorBase::ControlStateText(QWidget* control)
{
    const auto yesNo = [](bool value) { return QString::fromUtf16(YesNo(value)); };
    return QStringLiteral(", GUI-Init(%1) Visible(%2) Enabled(%3/Panel(%4))")
        .arg(yesNo(FLayoutState & lsControlsCreated), yesNo(control && !control->isHidden()),
             yesNo(control && control->isEnabled()), yesNo(FPanel && FPanel->isEnabled()));
}

QString TQuorEditorBase::GetOptionText(const QString& name)
{
    return HasOption(name) ? GetPropertyText(FOptions.get(), name, true) : QString();
}

// Does not create the options object, unlike GetOptions. Code in this class relies on a true
// result to use FOptions without a null check of its own.
bool TQuorEditorBase::HasOption(const QString& name)
{
    return FOptions && FOptions->HasProperty(name, false);
}
