/*
 * Builds and sizes the nested widgets of a group and answers the layout's questions about it.
 * GetPanel creates them on first demand, from the kind and the ShowHeader option known by then,
 * and leaves FClientControl at the innermost one, which GetControl hands out for the children to
 * lie on. GetHeight and GetWidth report the content plus the group box and header extras;
 * DoEndUpdate then spreads the given bounds over the widgets from the outside in. A header click
 * hides FPanel and asks the frame for a new layout, in which GetHeight counts the header alone.
 * The root builds no widgets, so most methods branch on IsEmbedded first.
 */
#include "TQuorEdit_EDGroup.h"

#include "TControlOptions.h"
#include "TQuorEditorGUIFrame.h"
#include "TQuorPanel.h"

#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyManager.h"
#include "ttyp.h"

#include <QGroupBox>
#include <QMouseEvent>

#include <functional>

namespace {

// The grey strip above a group with "ShowHeader": a click folds the group.
class TGroupHeader : public QFrame
{
public:
    TGroupHeader(QWidget* parent, std::function<void()> onClick) : QFrame(parent), m_onClick(std::move(onClick))
    {
        // A child widget does not paint its Window colour by itself; without this the grey set
        // below would not show.
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::gray);
        setPalette(palette);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QFrame::mouseReleaseEvent(event);
        // Counts as a click only when the left button is released inside the strip, so dragging
        // off it before letting go cancels the fold.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

// The panel starts hidden, so a half-built group never shows; Activate or DoEndUpdate makes it
// visible later.
TQuorPanel* NewPanel(QWidget* parent, int32_t tag)
{
    auto* panel = new TQuorPanel(parent);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setProperty("Tag", tag);
    panel->hide();
    return panel;
}

} // namespace

TQuorEdit_EDGroup::TQuorEdit_EDGroup(IQuorEditorGUIFrame* frame, QWidget* parent, TQuorEditControllerBase* dataSource,
                                     int32_t kind)
    : TQuorEditorBase(frame, parent, dataSource), FGroupKind(kind)
{
    // AddGroup's answer is kept as the group's index. The root, and a group whose frame is not a
    // TQuorEditorGUIFrame, keep the index -1.
    if (kind != gkRoot) {
        if (TQuorEditorGUIFrame* guiFrame = Frame())
            FGroupIndex = guiFrame->AddGroup(this);
    } else {
        // The root lies on the frame itself: the frame's clicks are its own.
        HookParentFrameClick(true);
    }
}

TQuorEdit_EDGroup::~TQuorEdit_EDGroup()
{
    TQuorEditorGUIFrame* guiFrame = Frame();
    if (guiFrame) {
        // Undoes the AddGroupPanel of GetPanel while the panel still exists. A group whose panel
        // was never built has nothing to take back.
        if (FPanel)
            guiFrame->TakeGroupPanel(FPanel);
        guiFrame->RemoveGroup(this);
    }
    // The children go before the panels because their controls lie on the client control. Deleting
    // from the inside out is safe for the pointers below: they are QPointers, which turn null when
    // a widget dies, and deleting null does nothing.
    DeleteChildren();
    // The group box and its inner panel go with the group panel.
    delete FPanel.data();
    delete FHeader.data();
    delete FOuterPanel.data();
}

TQuorEditorBase* TQuorEdit_EDGroup::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                   TQuorEditControllerBase* dataSource, const QString&)
{
    return new TQuorEdit_EDGroup(frame, parent, dataSource, gkPlain);
}

const TQuorClassDocInfo* TQuorEdit_EDGroup::GetClassDoc()
{
    static const TQuorClassDocInfo doc{QStringLiteral("EDGroup"), QStringLiteral("..."), {}};
    return &doc;
}

// Null when the editor sits in another implementation of IQuorEditorGUIFrame, so callers test the
// result before they register, remove or lay out anything.
TQuorEditorGUIFrame* TQuorEdit_EDGroup::Frame() const
{
    return dynamic_cast<TQuorEditorGUIFrame*>(FGUIFrame);
}

QString TQuorEdit_EDGroup::KindName() const
{
    switch (FGroupKind) {
    case gkGroupBox:
        return QStringLiteral("GroupBox");
    case gkPanel:
        return QStringLiteral("Panel");
    default:
        return QStringLiteral("RootGroup");
    }
}

QWidget* TQuorEdit_EDGroup::GetHeader() const
{
    return FHeader;
}

// The widget to place, show or reparent as a whole. Null until GetPanel has built the panel, and
// for the root at all times.
QWidget* TQuorEdit_EDGroup::OuterControl() const
{
    return FOuterPanel ? static_cast<QWidget*>(FOuterPanel.data()) : static_cast<QWidget*>(FPanel.data());
}

// A group binds no property, so it accepts whatever name it is asked about.
bool TQuorEdit_EDGroup::IsNameInList(const QString&, const Bo_ns::TObjectsList&)
{
    return true;
}

bool TQuorEdit_EDGroup::IsVisibleFor(const Bo_ns::TObjectsList& list)
{
    return !FChildren.empty() && TQuorEditorBase::IsVisibleFor(list);
}

bool TQuorEdit_EDGroup::CanActivate()
{
    return !FChildren.empty();
}

void TQuorEdit_EDGroup::DoBeginUpdate()
{
    if (!IsEmbedded())
        GetPanel();
}

// Builds the widgets once; later calls return the same outermost panel. Nesting with header and
// group box is outer panel, then header and FPanel side by side, then the group box in FPanel,
// then the inner frame. ShowHeader counts only at this first call, so the options must have been
// read before it.
TQuorPanel* TQuorEdit_EDGroup::GetPanel()
{
    if (IsEmbedded())
        return nullptr;
    if (!FPanel) {
        TQuorPanel* first = NewPanel(FParentControl, FGroupTag);
        if (FShowHeader) {
            FOuterPanel = first;
            FHeader = new TGroupHeader(first, [this] { OnHeaderClick(); });
            FHeader->setGeometry(0, 0, first->width(), kHeaderHeight);
            FHeader->hide();
            FPanel = NewPanel(first, FGroupTag);
            FPanel->move(0, kHeaderHeight);
        } else {
            FPanel = first;
        }
        // The default place for the children; the group box branch below replaces it with its
        // inner frame.
        FClientControl = FPanel.data();
        if (FGroupKind == gkGroupBox) {
            FGroupBox = new QGroupBox(FPanel);
            FGroupBox->setTitle(u' ' + FCaption + u' ');
            // The count is taken before AddGroupPanel below adds this panel, so with no panels
            // registered yet the name is ED_GrpBox_0.
            FGroupBox->setObjectName(
                QStringLiteral("ED_GrpBox_%1").arg(Frame() ? qint64(Frame()->GroupPanelCount()) : 0));
            auto* inner = new QFrame(FGroupBox);
            inner->setFrameShape(QFrame::NoFrame);
            inner->hide();
            FClientControl = inner;
        } else if (FGroupKind == gkPanel) {
            // Sets only the left margin to zero; the other three keep their values.
            FPanel->setContentsMargins(0, FPanel->contentsMargins().top(), FPanel->contentsMargins().right(),
                                       FPanel->contentsMargins().bottom());
        }
        FClientControl->setProperty("Tag", FGroupTag);
        if (TQuorEditorGUIFrame* guiFrame = Frame())
            guiFrame->AddGroupPanel(FPanel);
    }
    // FOuterPanel is declared as a QFrame but is only ever filled from NewPanel, which makes a
    // TQuorPanel, so the downcast holds.
    return FOuterPanel ? static_cast<TQuorPanel*>(FOuterPanel.data()) : FPanel.data();
}

// The root has no panel of its own to place and returns at once. Otherwise the bounds are handed
// inwards: 200 x 100 with a header gives FPanel 200 x 85 at y 15, and a group box in it 197 x 82.
// Sizes are held at zero or more, so bounds lower than the header cannot yield a negative height.
void TQuorEdit_EDGroup::DoEndUpdate()
{
    if (IsEmbedded())
        return;
    QWidget* outer = OuterControl();
    if (FClientControl && outer) {
        const QRect bounds = PanelGeometry();
        const int32_t width = bounds.width(), height = bounds.height();
        outer->setGeometry(bounds);
        if (FHeader) {
            FHeader->setGeometry(0, 0, width, kHeaderHeight);
            FPanel->setGeometry(0, kHeaderHeight, width, std::max(0, height - kHeaderHeight));
        }
        if (FGroupBox) {
            FGroupBox->setGeometry(0, 0, std::max(0, FPanel->width() - kGroupBoxInset),
                                   std::max(0, FPanel->height() - kGroupBoxInset));
            FClientControl->setGeometry(FGroupBox->contentsRect());
        }
    } else {
        TQuorEditorBase::DoEndUpdate();
    }
    // Touches the outermost widget alone. With a header, FPanel keeps its own hidden flag, and so
    // a folded group stays folded through a layout.
    if (QWidget* shown = OuterControl())
        shown->setVisible(FShown);
}

bool TQuorEdit_EDGroup::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(EditorKinds::EDGroup);
    return true;
}

void TQuorEdit_EDGroup::RegisterOptions()
{
    TQuorEditorBase::RegisterOptions();
    if (FDefinition)
        DeclareOption(QStringLiteral("ShowHeader"), Bo_ns::ttypUInt8());
    // ReadOptions sets the flag only when the list names the option, so it has to be cleared here
    // for a definition without it.
    FShowHeader = false;
}

void TQuorEdit_EDGroup::ReadOptions(const Bo_ns::TObjectsList& list)
{
    if (list.ContainsCaption(QStringLiteral("ShowHeader")))
        FShowHeader = GetOptions()->GetPropUInt8(QStringLiteral("ShowHeader")) != 0;
}

QString TQuorEdit_EDGroup::GetDefinitionInfo()
{
    if (FChildren.empty())
        return QStringLiteral("<NO Client>");
    const auto childID = [](TQuorEditorBase* editor) {
        Bo_ns::IQuorPropertyManager* definition = editor->GetDefinition();
        return definition ? definition->GetPropUInt32(QStringLiteral("ChildID")) : 0u;
    };
    // Asking for the panel builds it if it does not exist yet, so this report can create the
    // group's widgets.
    QWidget* control = IsEmbedded() ? FParentControl.data() : static_cast<QWidget*>(GetPanel());
    QString text = QStringLiteral("%1(\"%2\") dimensions T/H = %3/%4;  L/W = %5/%6; ID/ChildID(%7/%8)\n"
                                  "Clients(%9):\n")
                       .arg(KindName(), FCaption)
                       .arg(GetTop())
                       .arg(quint32(GetHeight()))
                       .arg(GetLeft())
                       .arg(quint32(GetWidth()))
                       .arg(qint32(GetUniqueID()))
                       .arg(childID(this))
                       .arg(quint32(FChildren.size()));
    text += QStringLiteral("Control(%1) Control-Width/Height(%2/%3)\n")
                .arg(control ? QString::fromLatin1(control->metaObject()->className()) : QString())
                .arg(control ? control->width() : 0)
                .arg(control ? control->height() : 0);
    // Hidden children get no line here, though the Clients count above includes them.
    for (TQuorEditorBase* child : FChildren) {
        if (!child->IsShown())
            continue;
        const TFactoryInfo* info = child->GetFactoryInfo();
        text += QStringLiteral("\n%1(\"%2\") T/H = %3/%4;  L/W = %5/%6; ID/ChildID(%7/%8)")
                    .arg(info ? info->TypeName : QString(), child->GetCaption())
                    .arg(child->GetTop())
                    .arg(quint32(child->GetHeight()))
                    .arg(child->GetLeft())
                    .arg(quint32(child->GetWidth()))
                    .arg(qint32(child->GetUniqueID()))
                    .arg(childID(child));
    }
    return text;
}

// The root is as high as its shown children together. Other groups add their extras to the base
// height: 60 for the content becomes 60 + 25 + 15 = 100 with group box and header. While FPanel is
// hidden the content counts as zero, which leaves 15 for a folded group and closes the gap below
// it.
int32_t TQuorEdit_EDGroup::GetHeight()
{
    if (IsEmbedded()) {
        int32_t height = 0;
        for (TQuorEditorBase* child : FChildren)
            if (child->IsShown())
                height += child->GetHeight();
        return height;
    }
    int32_t height = 0;
    if (FPanel && !FPanel->isHidden()) {
        height = TQuorEditorBase::GetHeight();
        if (FGroupBox && FClientControl)
            height += kGroupBoxExtra;
    }
    if (FHeader)
        height += kHeaderHeight;
    return height;
}

// Widens by the group box extra once the box exists; before GetPanel has run, the plain base width
// is returned. GetInnerWidth follows the same rule.
int32_t TQuorEdit_EDGroup::GetWidth()
{
    int32_t width = TQuorEditorBase::GetWidth();
    if (FGroupBox && FClientControl)
        width += kGroupBoxExtra;
    return width;
}

int32_t TQuorEdit_EDGroup::GetInnerWidth()
{
    int32_t width = TQuorEditorBase::GetInnerWidth();
    if (FGroupBox && FClientControl)
        width += kGroupBoxExtra;
    return width;
}

bool TQuorEdit_EDGroup::SetDefaultSize()
{
    UpdateContentSize(nullptr, GetWidth(), GetHeight());
    return true;
}

// Never builds anything for the root, whose children go straight onto the parent control. For
// other kinds the first call creates the panels.
QWidget* TQuorEdit_EDGroup::GetControl()
{
    if (IsEmbedded())
        return FParentControl;
    if (!FClientControl)
        GetPanel();
    return FClientControl;
}

// Shows from the inside out and hides from the outside in, so the outermost widget, where there is
// one, changes the screen in one step. Showing sets FPanel visible too, which opens a group that a
// header click had folded.
void TQuorEdit_EDGroup::Activate()
{
    if (FShown) {
        GetPanel();
        if (FPanel)
            FPanel->setVisible(true);
        if (FClientControl)
            FClientControl->setVisible(true);
        if (FHeader)
            FHeader->setVisible(true);
        if (FOuterPanel)
            FOuterPanel->setVisible(true);
        return;
    }
    if (FOuterPanel)
        FOuterPanel->setVisible(false);
    if (FPanel)
        FPanel->setVisible(false);
    if (FClientControl)
        FClientControl->setVisible(false);
    if (FHeader)
        FHeader->setVisible(false);
}

// Qt hides a widget when its parent changes, so a shown group reappears only with the next
// DoEndUpdate or Activate.
void TQuorEdit_EDGroup::DoParentChanged()
{
    // The client control stays inside the group: clearing its parent would take a plain group's
    // own panel (or a group box's inner panel) off the screen.
    if (QWidget* outer = OuterControl())
        outer->setParent(FParentControl);
}

void TQuorEdit_EDGroup::OnHeaderClick()
{
    if (!FPanel)
        return;
    // isHidden reads the panel's own flag, whereas isVisible would also be false when merely an
    // ancestor is hidden, and the toggle would then go the wrong way.
    FPanel->setVisible(FPanel->isHidden());
    // An update alone keeps the positions of the last layout: the frame lays its tree out anew,
    // so that the editors below close or open the gap.
    if (TQuorEditorGUIFrame* guiFrame = Frame())
        guiFrame->UpdateBounds();
}
