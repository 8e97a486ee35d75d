#pragma once
// The base of every property editor. An editor shows one property of the objects selected in its
// data-source controller on a panel of its own, with an optional label; editors form a tree that
// a GUI frame builds from editor definitions. The base decides when an editor is shown (the
// definition's conditions on every selected object, the multi-selection flag of the property),
// runs the batched update cycle, stacks the panels by each definition's alignment and margins,
// and can bind a further controller of a given type. Concrete editors show and change the value.
// Main thread only; re-entrance is kept out by the layout state bits and FInUpdate.
#include "TQuorEditorFactory.h"

#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class IQuorEditorContainerProvider;
class IQuorEditorGUIFrame;
class TQuorEditControllerBase;
class TQuorEditorContainer;
class TQuorPanel;
namespace Bo_ns {
class IQuorProperty;
class IQuorPropertyManager;
class TObjectsList;
class ttyp;
} // namespace Bo_ns
namespace Quor_ctrls {
class TControlOptions;
}

// A layout rectangle: left, top, right, bottom inside the parent's content area.
struct TEditorRect
{
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool operator==(const TEditorRect&) const = default;
};

class TQuorEditorBase
{
public:
    // Layout state bits.
    enum : uint32_t {
        lsControlsCreated = 0x01,
        lsChildPass = 0x02,
        lsDefaultSize = 0x04,
        lsPositioned = 0x08,
        lsSized = 0x10,
        lsChildrenSorted = 0x20,
    };
    // Alignment codes with a placement rule.
    enum : int8_t { alTop = 1, alLeft = 3, alClient = 5 };
    // The unique ID of an editor without a definition.
    static constexpr uint32_t kNoUniqueID = 0x7FFFFFFA;
    // The option "PickProperty" not set.
    static constexpr uint32_t kPickOff = 0xFFFFFFFF;
    // The property description flag that hides an editor for a multi-selection.
    static constexpr uint16_t kHideForMultiSelection = 0x0008;
    // The option group of every editor.
    static const QString kOptionGroup;
    static constexpr uint16_t kOptionGroupNumber = 1000;
    // The margin a control that aligns with margins keeps on each side.
    static constexpr int kControlMargin = 3;

    TQuorEditorBase(IQuorEditorGUIFrame* frame, QWidget* parent, TQuorEditControllerBase* dataSource,
                    const QString& propertyName);
    // Group editors: the controller is stored, no property and no update.
    TQuorEditorBase(IQuorEditorGUIFrame* frame, QWidget* parent, TQuorEditControllerBase* dataSource);
    virtual ~TQuorEditorBase();
    TQuorEditorBase(const TQuorEditorBase&) = delete;
    TQuorEditorBase& operator=(const TQuorEditorBase&) = delete;

    virtual bool IsNameInList(const QString& name, const Bo_ns::TObjectsList& list);
    virtual bool IsVisibleFor(const Bo_ns::TObjectsList& list);
    // The definition's condition of that name on every selected object; true without one.
    virtual bool EvaluateCondition(const QString& optionName);
    virtual bool CanActivate() { return true; }
    virtual void SetFocus() {}
    virtual void DoBeginUpdate() {}
    virtual void DoEndUpdate();
    virtual void DoUpdate() = 0;
    virtual void DoClear() = 0;
    virtual void DoUpdateEdLabel();
    virtual void SetEnabled(bool enabled);
    virtual QString GetInfoText();
    virtual bool InitFactoryInfo() { return false; }
    virtual TQuorPanel* GetPanel();
    virtual void RegisterOptions();
    // The names of the options that the definition's "Options" text referenced.
    virtual void ReadOptions(const Bo_ns::TObjectsList&) {}
    virtual QString GetDefinitionInfo();
    virtual int32_t GetHeight();
    virtual int32_t GetWidth();
    virtual int32_t GetInnerWidth();
    virtual int32_t GetTop();
    virtual int32_t GetLeft();
    virtual bool SetDefaultSize();
    virtual QWidget* GetControl();
    virtual void Activate();
    virtual void UpdateEnabled();
    virtual bool DoPickProperty(QObject* control);
    virtual void OnControlClick(QObject* control);
    virtual void SetHighlighted(bool highlighted);
    virtual void DoHighlight(bool highlighted);
    virtual void OnVisibleChanged() {}
    virtual void DoParentChanged();
    virtual bool IsEmbedded() { return false; }

    void SetDataSource(TQuorEditControllerBase* controller);
    TQuorEditControllerBase* GetDataSource() const { return FDataSource; }
    bool BindController(uint32_t typeID, uint32_t contextTypeID);
    TQuorEditControllerBase* GetLinkedController() const { return FLinkedController; }
    void SetDefinition(Bo_ns::IQuorPropertyManager* definition);
    Bo_ns::IQuorPropertyManager* GetDefinition() const { return FDefinition; }
    bool SetPropertyName(const QString& name);
    const QString& GetPropertyName() const { return FPropertyName; }
    bool SetCaption(const QString& caption);
    const QString& GetCaption() const { return FCaption; }
    void SetParentControl(QWidget* control);
    QWidget* GetParentControl() const { return FParentControl; }
    IQuorEditorGUIFrame* GetGUIFrame() const { return FGUIFrame; }
    void AddChild(TQuorEditorBase* editor);
    void RemoveChild(TQuorEditorBase* editor);
    void DeleteChildren();
    const std::deque<TQuorEditorBase*>& GetChildren() const { return FChildren; }
    TQuorEditorBase* GetParentEditor() const { return FParentEditor; }
    Quor_ctrls::TControlOptions* GetOptions();
    QLabel* GetLabel();
    TQuorEditorContainer* GetContainer();
    // The provider of the frame's container; null without a frame.
    IQuorEditorContainerProvider* GetProvider();
    uint32_t GetUniqueID();
    const TFactoryInfo* GetFactoryInfo();
    void BeginUpdate();
    void EndUpdate();
    void Update();
    bool ActivateIfAllowed(const Bo_ns::TObjectsList& list);
    bool SetShown(bool shown);
    bool IsShown() const { return FShown; }
    void ResetLayout();
    bool UpdateContentSize(QWidget* control, int32_t extraWidth, int32_t extraHeight);
    void InitEditorByDefinitions();
    void SetupPosition(bool first);
    void UpdateVisible(bool shown);

    bool IsInUpdate() const { return FInUpdate; }
    bool IsEnabled() const { return FEnabled; }
    bool IsHighlighted() const { return FHighlighted; }
    uint32_t GetLayoutState() const { return FLayoutState; }
    int32_t GetLevel() const { return FLevel; }
    int8_t GetAlign() const { return FAlign; }
    int32_t GetIndex() const { return FIndex; }
    int32_t GetGroupTag() const { return FGroupTag; }
    void SetGroupTag(int32_t tag) { FGroupTag = tag; }
    bool IsExternallyOwned() const { return FExternallyOwned; }
    void SetExternallyOwned(bool owned) { FExternallyOwned = owned; }
    // Left, top, right, bottom.
    const int32_t* GetMargins() const { return FMargins; }
    const TEditorRect& GetLayoutRect() const { return FLayoutRect; }
    int32_t GetContentWidth() const { return FContentWidth; }
    int32_t GetContentHeight() const { return FContentHeight; }

    // The panel's focus: tells the GUI frame which editor had it.
    void OnPanelEnter();
    // The click on the frame under an embedded editor colours the panel for debugging.
    void OnParentFrameClick();
    // The position in the colour cycle of those clicks, process-wide: one step per click.
    static int GetFrameClickColourIndex();

    // Whether the Ctrl key is held, for the pick mode; tests set their own (empty: the keyboard).
    static void SetCtrlKeySource(std::function<bool()> source);
    static bool IsCtrlKeyHeld();

protected:
    // The property manager of the data-source controller's first selected object; null when
    // there is no controller, no selection or no property manager.
    Bo_ns::IQuorPropertyManager* GetSelectedPropertyManager();
    // Where DoEndUpdate puts the panel: the layout rectangle inside the margins, a direct child of
    // the root moved by the frame's scroll positions and, aligned to the top, as wide as the
    // container's client area.
    QRect PanelGeometry();
    // An option read as text, empty when it is not declared.
    QString GetOptionText(const QString& name);
    bool HasOption(const QString& name);
    // The value type code of the property's description; 0 without one.
    static uint16_t TypeCodeOf(Bo_ns::IQuorProperty* property);
    // The trace of a value editor's control: ", GUI-Init(%s) Visible(%s) Enabled(%s/Panel(%s))".
    QString ControlStateText(QWidget* control);
    // Adds an option of the type to the group "CTRL_OPTIONS" (after the base's RegisterOptions).
    void DeclareOption(const QString& name, Bo_ns::ttyp* type);
    // An embedded editor takes the clicks on the parent control itself (not on what lies on it):
    // hooks or unhooks them.
    void HookParentFrameClick(bool hook);

    TQuorEditControllerBase* FDataSource = nullptr;
    TQuorEditControllerBase* FLinkedController = nullptr;
    bool FOwnsLinkedController = false;
    QPointer<QWidget> FParentControl;
    IQuorEditorGUIFrame* FGUIFrame = nullptr;
    QString FPropertyName;
    bool FInUpdate = false;
    bool FShown = false;
    QString FCaption;
    uint32_t FLayoutState = 0;
    int32_t FGroupTag = -1;
    Bo_ns::IQuorPropertyManager* FDefinition = nullptr;
    std::unique_ptr<Quor_ctrls::TControlOptions> FOptions;
    bool FEnabled = true;
    std::deque<TQuorEditorBase*> FChildren;
    bool FExternallyOwned = false;
    TQuorEditorBase* FParentEditor = nullptr;
    bool FHighlighted = false;
    int32_t FLevel = 0;
    int8_t FAlign = 0;
    int32_t FIndex = -1;
    const TFactoryInfo* FFactoryInfo = nullptr;
    int32_t FMargins[4] = {0, 0, 0, 0};
    QPointer<TQuorPanel> FPanel;
    QPointer<QLabel> FLabel;
    int32_t FContentWidth = 0;
    int32_t FContentHeight = 0;
    TEditorRect FLayoutRect;

private:
    // Watches the parent control's clicks while the editor is embedded.
    std::unique_ptr<QObject> FParentClickFilter;
    void ReadLayout();
    // Height (vertical) or width of the shown children's extent, the content size without any.
    int32_t ChildrenExtent(bool vertical);
    void SortChildren();
    void ReleaseLinkedController();
};

// Holds the widget's updates off for a scope (its alignment disabled) and restores the state it
// found on every path out.
class TEditorAlignScope
{
public:
    explicit TEditorAlignScope(QWidget* widget);
    ~TEditorAlignScope();
    TEditorAlignScope(const TEditorAlignScope&) = delete;
    TEditorAlignScope& operator=(const TEditorAlignScope&) = delete;

private:
    QPointer<QWidget> m_widget;
    bool m_wasEnabled = false;
};
