/*
 * Turns the data source's selection into one visible frame of editors. Updates from the data
 * source arrive in OnUpdate, which activates the container or goes through
 * DataSource_HandleSelect; Setup then picks a frame and Update refreshes it, while a selection
 * that still fits the current frame skips Setup. Setup works only while FActive is set and FSetUp
 * is not, so a new choice of frame needs FSetUp cleared first. FFrames and FGenericFrame own the
 * frames; FCurrentFrame and FInfoFrame merely point at them, so ClearFrames resets them together.
 * Information texts go through the container's own controller and info object, which
 * EnsureController creates on demand.
 */
#include "TQuorEditorContainer.h"

#include "TQuorEditorFactory.h"
#include "TQuorEditorGUIFrame.h"
#include "TQuorEditorGUIFrameXML.h"
#include "TQuorEditorBase.h"

#include "EditControllerTrace.h"
#include "IQuorEC_Container.h"
#include "IQuorEditControllerFactory.h"
#include "IQuorEditorContainerProvider.h"
#include "TQuorEditControllerBase.h"

#include "IBlockObject.h"
#include "IQuorPropertyManager.h"
#include "IQuorXMLDefined.h"
#include "IQuorXMLDefinitionProvider.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <iterator>

using namespace Bo_ns;

namespace {

// Calls back on every resize of the watched widget.
class TResizeWatch : public QObject
{
public:
    explicit TResizeWatch(std::function<void(QObject*)> onResize) : m_onResize(std::move(onResize)) {}

protected:
    // Runs before the watched widget handles the event itself, and passes the event on, so
    // watching never swallows a resize.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && m_onResize)
            m_onResize(watched);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QObject*)> m_onResize;
};

QString Upper(const QString& name)
{
    return name.toUpper();
}

} // namespace

// The container starts inactive, so the Setup call inside SetParentControl does nothing yet. The
// parent control has to be set before CreateFrame, which takes the frame's parent, geometry and
// object name from it, and the frame has to exist before EnsureController passes it to
// CreateContainer.
TQuorEditorContainer::TQuorEditorContainer(uint32_t controllerKind, QWidget* parentControl,
                                           TQuorEditControllerBase* dataSource, IQuorEditorContainerProvider* provider,
                                           TGetFrameEvent onGetFrame)
    : FControllerKind(controllerKind), FProvider(provider), FOnGetFrame(std::move(onGetFrame))
{
    SetDataSource(dataSource);
    SetParentControl(parentControl);
    CreateFrame();
    EnsureController();
}

TQuorEditorContainer::~TQuorEditorContainer()
{
    // Frames go first, while the data source, the controller and the info object they work with
    // still exist. The window frame goes last, since the editors and the controller container were
    // created on it.
    ClearFrames();
    SetDataSource(nullptr);
    IQuorEditControllerFactory* factory = FProvider ? FProvider->GetControllerFactory() : nullptr;
    // When the factory reports the controller as released, the pointer is dropped here so that the
    // delete below becomes a no-op on null.
    if (FController && factory && factory->ReleaseController(FController->GetContainer(), FController))
        FController = nullptr;
    if (FControllerContainer) {
        FControllerContainer->DeactivateControllers(nullptr);
        FControllerContainer->ReleaseControllers();
    }
    delete FController;
    FController = nullptr;
    if (factory && FControllerContainer)
        factory->DeleteContainer(FControllerContainer);
    FControllerContainer = nullptr;
    ReleaseInfoObject();
    ReleaseFrame();
}

void TQuorEditorContainer::UnlinkMaster(IQuorEditController* master)
{
    if (master)
        master->RemoveSlave(this);
}

// Returns whether the source changed. Replacing an existing source also deactivates the container
// through ClearFrames, so it has to be activated again before it shows anything of the new one.
bool TQuorEditorContainer::SetDataSource(TQuorEditControllerBase* controller)
{
    if (controller == FDataSource)
        return false;
    if (TQuorEditControllerBase* old = FDataSource) {
        // The cached frames were built for the old source, so they are dropped before the link to
        // it is cut.
        ClearFrames();
        UnlinkMaster(old);
    }
    FDataSource = controller;
    if (FDataSource)
        FDataSource->AddSlave(this);
    return true;
}

bool TQuorEditorContainer::SetParentControl(QWidget* control)
{
    if (control == FParentControl)
        return false;
    FParentControl = control;
    // Null during construction, as CreateFrame runs later. With a null control the frame is left
    // without a parent, and SetActive attaches it again once there is a parent control.
    if (FFrame) {
        FFrame->setParent(control);
        if (control)
            FFrame->setGeometry(control->rect());
    }
    if (control) {
        control->setEnabled(true);
        if (FOwnsFrame && FResizeFilter)
            control->installEventFilter(FResizeFilter.get());
    }
    // The cached name contains the parent control's object name, so GetName has to build it anew.
    FName.clear();
    Setup();
    return true;
}

bool TQuorEditorContainer::SetParentContainer(TQuorEditorContainer* container)
{
    if (container == FParentContainer)
        return false;
    FParentContainer = container;
    return true;
}

bool TQuorEditorContainer::SetInfoFlags(uint32_t bits, bool set)
{
    if (set) {
        if (FInfoFlags & bits)
            return false;
        FInfoFlags |= bits;
        return true;
    }
    if (!(FInfoFlags & bits))
        return false;
    FInfoFlags &= ~bits;
    return true;
}

void TQuorEditorContainer::SetGUIFrameType(const QString& name)
{
    // Upper case makes the comparison ignore case and matches the form in which GetXMLFrame and
    // IsSameSelection look up definitions.
    const QString upper = Upper(name);
    if (upper == FGUIFrameType)
        return;
    FGUIFrameType = upper;
    // While the container is inactive the Setup call below does nothing; the cleared flag then
    // makes the next SetActive(true) choose the frame for the new type.
    FSetUp = false;
    // The generic frame takes the new type whatever the selection, so that a later
    // multi-selection shows the type asked for.
    if (FGenericFrame)
        FGenericFrame->SetFrameType(FGUIFrameType);
    Setup();
}

QString TQuorEditorContainer::GetName()
{
    if (FName.isEmpty()) {
        // Takes the low 32 bits of the address as eight zero-padded hex digits: an object at
        // 0x7f12345678ab under a control named Pane gives EDC_Pane(0x345678ab). On 64-bit systems
        // the number is thus a label for traces, not a full address.
        const QString address = QStringLiteral("%1").arg(quint32(quintptr(this)), 8, 16, QLatin1Char('0'));
        FName = FParentControl ? QStringLiteral("EDC_%1(0x%2)").arg(FParentControl->objectName(), address)
                               : QStringLiteral("EDC(0x%1)").arg(address);
    }
    return FName;
}

// The frame and its controller.

void TQuorEditorContainer::CreateFrame()
{
    QWidget* frame = nullptr;
    if (FOnGetFrame) {
        FOwnsFrame = false;
        // The callback's return value is ignored; only the reference counts. If it is still null
        // afterwards, the container builds and owns a scroll area, just as without a callback.
        FOnGetFrame(this, frame);
    }
    FFrame = frame;
    // One filter serves the viewport, the frame and the parent control, and tells them apart by
    // the watched pointer. It is created before the frame because the code below installs it on
    // all three.
    FResizeFilter = std::make_unique<TResizeWatch>([this](QObject* watched) {
        QScrollArea* scroller = GetScrollArea();
        if (scroller && watched == scroller->viewport()) {
            // The viewport takes its new size after the scroll area's own resize is seen, so the
            // page follows the viewport itself.
            if (QWidget* content = GetFrameControl(); content && content != FFrame.data())
                content->resize(scroller->viewport()->width(), content->height());
        } else if (watched == FFrame.data()) {
            if (QWidget* content = GetFrameControl(); content && content != FFrame.data())
                if (QScrollArea* area = GetScrollArea())
                    content->resize(area->viewport()->width(), content->height());
            // A null caller marks a relayout that starts here rather than one passed on by another
            // container.
            Relayout(nullptr);
        } else if (watched == FParentControl.data() && FOwnsFrame && FFrame) {
            FFrame->setGeometry(FParentControl->rect());
        }
    });
    if (!FFrame) {
        FOwnsFrame = true;
        auto* area = new QScrollArea(FParentControl);
        area->setObjectName(QStringLiteral("Frame_EDC_") +
                            (FParentControl ? FParentControl->objectName() : QStringLiteral("NOPARENT")));
        area->setFrameShape(QFrame::NoFrame);
        if (FParentControl) {
            area->setGeometry(FParentControl->rect());
            FParentControl->installEventFilter(FResizeFilter.get());
        }
        FFrame = area;
    }
    // Applies to a scroll area handed in by the host as well. Automatic resizing is turned off
    // because the two dimensions have different sources: the width follows the viewport, the
    // height comes from SetClientHeight, and a page taller than the viewport can then scroll.
    if (auto* area = qobject_cast<QScrollArea*>(FFrame.data())) {
        if (!area->widget()) {
            auto* content = new QWidget;
            content->setObjectName(FFrame->objectName() + QStringLiteral("_Client"));
            area->setWidget(content);
        }
        area->setWidgetResizable(false);
        area->widget()->resize(area->viewport()->width(), area->widget()->height());
        area->viewport()->installEventFilter(FResizeFilter.get());
    }
    FFrame->installEventFilter(FResizeFilter.get());
}

void TQuorEditorContainer::ReleaseFrame()
{
    // FFrame is a QPointer, so it is already null if the parent widget destroyed the frame first,
    // and nothing is deleted twice. A frame from the host only loses the event filter and stays
    // alive.
    if (FFrame) {
        FFrame->removeEventFilter(FResizeFilter.get());
        if (QScrollArea* area = GetScrollArea())
            area->viewport()->removeEventFilter(FResizeFilter.get());
        if (FParentControl)
            FParentControl->removeEventFilter(FResizeFilter.get());
        if (FOwnsFrame)
            delete FFrame.data();
    }
    FFrame = nullptr;
    FOwnsFrame = true;
    FResizeFilter.reset();
}

QScrollArea* TQuorEditorContainer::GetScrollArea() const
{
    return qobject_cast<QScrollArea*>(FFrame.data());
}

QWidget* TQuorEditorContainer::GetFrameControl() const
{
    QScrollArea* area = GetScrollArea();
    // Falls back to the frame itself when the host supplied a plain widget, so editors are then
    // placed directly on it.
    return area && area->widget() ? area->widget() : FFrame.data();
}

// Does nothing for a plain host frame, whose size belongs to the host. A negative height counts as
// 0.
void TQuorEditorContainer::SetClientHeight(int32_t height)
{
    QWidget* content = GetFrameControl();
    QScrollArea* area = GetScrollArea();
    if (!content || !area || content == FFrame.data())
        return;
    content->resize(area->viewport()->width(), std::max(0, height));
}

// Creates whatever is still absent and can be called repeatedly: the constructor calls it, and so
// does each real change in SetActive. That is how an info object released by Deactivate comes back
// on the next activation.
void TQuorEditorContainer::EnsureController()
{
    IQuorEditControllerFactory* factory = FProvider ? FProvider->GetControllerFactory() : nullptr;
    if (!FControllerContainer && factory)
        FControllerContainer = factory->CreateContainer(FFrame);
    if (!FController && factory) {
        IQuorEditController* made = factory->CreateController(FControllerContainer, FControllerKind, nullptr);
        FController = made ? made->GetSelf() : nullptr;
        if (FController) {
            FController->SetOnQueryContext(
                [this](TQuorEditControllerBase*, TQuorEditControllerBase*, IBlockObject*& context) {
                    // FInfoObject is read when the controller asks, not when the callback is set,
                    // so a recreated info object is picked up without registering again.
                    context = FInfoObject;
                    return true;
                });
            // No undo manager for the information object.
            FController->GetOptions()->insert(7);
        }
    }
    if (!FInfoObject && FProvider) {
        FInfoObject = FProvider->CreateTempObject(QString::fromLatin1(kInfoClass));
        InitInfoObject();
    }
    // The mode is derived from FActive, so SetActive has to store the new state before it calls
    // this method. A controller in cmSleep is left asleep.
    if (FController && FController->GetEditMode() != cmSleep)
        FController->SetEditMode(FActive ? cmEdit : cmOff);
}

void TQuorEditorContainer::InitInfoObject()
{
    auto* manager = dynamic_cast<IQuorPropertyManager*>(FInfoObject);
    if (!manager)
        return;
    const auto text = [](const char* name) {
        return TQuorPropertyInfoTypesEx(QString::fromLatin1(name), ttypString4096(), tstorLocalStored(), taccDirect(),
                                        tpresDefault());
    };
    TQuorPropertyInfoTypesEx set[] = {text("LabelNoSel"),      text("LabelNoProps"),  text("LabelNoPropsEd"),
                                      text("LabelNoDefType"),  text("LabelNoMultiSel"), text("LabelNoGUIDef"),
                                      text("STR_INFO_001")};
    // The properties have to exist before the texts below are stored in them. STR_INFO_001 is left
    // without a text here because ShowInfo writes the current message into it.
    manager->CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    manager->SetPropText(QStringLiteral("LabelNoSel"), QStringLiteral("Please select an element"));
    manager->SetPropText(QStringLiteral("LabelNoProps"), QStringLiteral("This element has no options"));
    manager->SetPropText(QStringLiteral("LabelNoPropsEd"), QStringLiteral("No element property to show"));
    manager->SetPropText(QStringLiteral("LabelNoDefType"),
                         QStringLiteral("Element does not support property editor GUI"));
    manager->SetPropText(QStringLiteral("LabelNoGUIDef"), QStringLiteral("Got no GUI definition for property edit."));
}

void TQuorEditorContainer::ReleaseInfoObject()
{
    if (!FInfoObject)
        return;
    // Takes the controller out of editing while its context object still exists, since its query
    // callback hands out this very object.
    if (FController)
        FController->SetEditMode(cmOff);
    if (FProvider)
        FProvider->ReleaseTempObject(FInfoObject);
    FInfoObject = nullptr;
}

// Creates one read-only text editor on first use and returns the same one afterwards. It is marked
// as externally owned because the container deletes it itself in ClearFrames.
TQuorEditorBase* TQuorEditorContainer::GetInfoEditor()
{
    if (!FInfoEditor) {
        FInfoEditor = CreateEditor(QStringLiteral("StringRO"), nullptr, GetFrameControl(), FController, QString());
        if (FInfoEditor)
            FInfoEditor->SetExternallyOwned(true);
    }
    return FInfoEditor;
}

// Activation and the choice of the frame.

bool TQuorEditorContainer::SetActive(bool active)
{
    if (FActive == active)
        return false;
    FActive = active;
    if (FFrame && !FFrame->parentWidget() && FParentControl)
        FFrame->setParent(FParentControl);
    EnsureController();
    if (active) {
        if (FSetUp && !IsSameSelection())
            FSetUp = false;
        if (!FSetUp) {
            // Setup requires FActive to be true already, and its result then decides whether it
            // stays so. With a frame type set but no data source, or with a locked GUI, Setup
            // fails and the container is inactive again, so a later update can retry the
            // activation.
            FActive = Setup();
            return FActive;
        }
        Update();
        return true;
    }
    HideCurrentFrame();
    return true;
}

// The info object goes last: SetActive(false) may still create one through EnsureController, and
// the cached info frame works on it until ClearFrames destroys that frame.
void TQuorEditorContainer::Deactivate()
{
    SetActive(false);
    ClearFrames();
    ReleaseInfoObject();
}

void TQuorEditorContainer::HideCurrentFrame()
{
    if (FCurrentFrame)
        FCurrentFrame->SetActivated(false, true);
}

// 0 stands for no frame or the generic frame. It cannot clash with a cached frame, because
// GetXMLFrame rejects the key 0.
uint32_t TQuorEditorContainer::GetCurrentFrameKey() const
{
    return FCurrentFrame && FCurrentFrame != FGenericFrame.get() ? FCurrentFrame->GetKey() : 0;
}

// Chooses the frame for the current selection and returns whether the choice stands. A result of
// true does not promise a visible frame: a single object without an XML definition leaves
// FCurrentFrame null and still counts as set up.
bool TQuorEditorContainer::Setup()
{
    Quorinfo_ns::TQuorFI fi(u"TQuorEditorContainer::Setup", EditControllerTrace::Engine());
    if (!FActive || FSetUp)
        return FSetUp;
    if (FFrame)
        FFrame->setVisible(true);
    FSetUp = true;
    // From here on, old means a frame that still has to be switched off at the end. Branches that
    // keep it in use or switch it off themselves set it to null.
    TQuorEditorGUIFrame* old = FCurrentFrame;
    FCurrentFrame = nullptr;
    if (FGUIFrameType.isEmpty()) {
        ShowInfo(QStringLiteral("Got no GUI definition for property edit."));
        if (old == FInfoFrame)
            old = nullptr;
    } else if (!FDataSource || FDataSource->GetGUILockLevel() != 0) {
        // Leaves the choice open, so the next selection update or activation tries again once a
        // source is present and unlocked.
        FSetUp = false;
    } else {
        TObjectsList* selected = FDataSource->GetSelectedList();
        const uint32_t count = selected ? selected->Size() : 0;
        if (count == 0) {
            QString text;
            // With nothing selected, the message depends on whether there is anything to select: a
            // source holding 3 objects asks for a selection, an empty one asks for an element to
            // be added. Each message appears only if its flag in FInfoFlags is set.
            if (FDataSource->GetObjectCount(nullptr, false, true) > 0) {
                if (FInfoFlags & ifPleaseSelect)
                    text = QStringLiteral("Please select an element");
            } else if (FInfoFlags & ifPleaseAdd) {
                text = QStringLiteral("Please add an element");
            }
            if (!text.isEmpty())
                ShowInfo(text);
            else
                Update();
            if (old == FInfoFrame)
                old = nullptr;
        } else if (count == 1) {
            if (auto* defined = dynamic_cast<IQuorXMLDefined*>(FDataSource->GetSelectedObject())) {
                TQuorEditorGUIFrame* frame = GetXMLFrame(defined->GetXMLClassName(false), FGUIFrameType, nullptr);
                FCurrentFrame = frame;
                // The previous frame is switched off before Update activates the new one, so the
                // editors of both are not active on the same page together. If both are the same
                // cached frame, it simply stays on.
                if (old && old != frame)
                    old->SetActivated(false, true);
                old = nullptr;
                Update();
            }
        } else {
            TQuorEditorGUIFrame* frame = GetGenericFrame();
            FCurrentFrame = frame;
            if (old && old != frame)
                old->SetActivated(false, true);
            old = nullptr;
            Update();
        }
    }
    // Reached with a frame left over from before, for example when an information text replaces an
    // object's editors or the GUI is locked. The window is hidden meanwhile, so the old editors do
    // not vanish one by one on screen.
    if (old) {
        if (FFrame)
            FFrame->setVisible(false);
        old->SetActivated(false, true);
        if (FFrame)
            FFrame->setVisible(true);
    }
    return FSetUp;
}

bool TQuorEditorContainer::Update()
{
    Quorinfo_ns::TQuorFI fi(u"TQuorEditorContainer::Update", EditControllerTrace::Engine());
    // The frame is taken before FOnBeforeUpdate runs, so this pass works on that frame even if the
    // callback makes another one current.
    TQuorEditorGUIFrame* frame = FCurrentFrame;
    if (FOnBeforeUpdate)
        FOnBeforeUpdate(this);
    if (frame) {
        if (FDataSource && FDataSource->GetGUILockLevel() == 0)
            frame->Update(FActive);
        else
            frame->SetActivated(false, true);
    }
    if (FOnAfterUpdate)
        FOnAfterUpdate(this);
    return frame != nullptr;
}

// Asks whether the current frame still fits the selection, not whether the same object is
// selected. Moving from one object to another of the same class gives true if their property sets
// match, and Update alone then suffices. An empty or multiple selection gives false and leads to a
// full Setup.
bool TQuorEditorContainer::IsSameSelection()
{
    if (!FDataSource)
        return false;
    TObjectsList* selected = FDataSource->GetSelectedList();
    if (!selected || selected->Size() != 1)
        return false;
    IQuorEditObject* object = FDataSource->GetSelectedObject();
    auto* defined = dynamic_cast<IQuorXMLDefined*>(object);
    if (!defined || !dynamic_cast<IQuorPropertyManager*>(object) || FGUIFrameType.isEmpty())
        return false;
    IQuorXMLDefinitionProvider* definitions = FProvider ? FProvider->GetXMLDefinitionProvider() : nullptr;
    if (!definitions || !FCurrentFrame || FCurrentFrame == FGenericFrame.get())
        return false;
    const uint32_t key = definitions->GetXMLClassValue(Upper(defined->GetXMLClassName(false)), FGUIFrameType);
    // The definition has to exist, and the frame shown has to be the very one cached under its
    // key.
    if (key == 0 || key != FCurrentFrame->GetKey() || FindFrame(key) != FCurrentFrame)
        return false;
    TObjectsList props(nullptr, QStringLiteral("_IS_Props"));
    // Objects of one class may still differ in their properties, so the key of the present
    // property set is compared with the one the frame holds. The list is only scratch space for
    // the call.
    return GetCommonProperties(*selected, props) == FCurrentFrame->GetPropertySetKey();
}

void TQuorEditorContainer::DataSource_HandleSelect()
{
    Quorinfo_ns::TQuorFI fi(u"TQuorEditorContainer::DataSource_HandleSelect", EditControllerTrace::Engine());
    if (!FActive)
        return;
    if (IsSameSelection()) {
        Update();
        return;
    }
    FSetUp = false;
    Setup();
}

void TQuorEditorContainer::OnUpdate(IQuorEditController* face, uint32_t reason)
{
    TQuorEditControllerBase* master = face ? face->GetSelf() : nullptr;
    const QString text = QStringLiteral("%1 - UpdtReason(%2/%3) master(%4)")
                             .arg(GetName(), GetUpdateReasonName(reason))
                             .arg(reason)
                             .arg(master ? master->GetName() : QStringLiteral("<NO Master>"));
    EditControllerTrace::NamedScope fi(u"TQuorEditorContainer::OnUpdate", text);
    // isVisible is true only if all ancestors are visible too, so a container on a hidden page
    // does not activate itself.
    const bool showing = FFrame && FFrame->isVisible();
    switch (reason) {
    case surComplete:
    case surContext:
    case surSelection:
    case surGUIUpdate:
    case surGUIUpdateBE:
        if (!master || master->GetEditMode() != cmEdit)
            return;
        // surGUIUpdateBE passes even while the GUI is locked. An active container then reaches
        // Update or Setup, both of which switch the editors off during the lock.
        if (reason != surGUIUpdateBE && master->GetGUILockLevel() != 0)
            return;
        if (master->GetContext() && reason == surGUIUpdateBE && master->GetGUILockLevel() == 0 && !FActive &&
            showing)
            SetActive(true);
        else
            DataSource_HandleSelect();
        return;
    case surModeChangeFMM:
        SetActive(master && master->GetEditMode() == cmEdit && showing);
        // SetActive does nothing when the container was already active, so the selection is
        // checked here in that case as well.
        if (FActive)
            DataSource_HandleSelect();
        return;
    default:
        return;
    }
}

void TQuorEditorContainer::ShowInfo(const QString& text)
{
    if (!FActive)
        return;
    // The text has to be stored before Update, which refreshes the info frame. The frame may be
    // null if the provider has no definition for it; Update then runs only the callbacks.
    if (auto* manager = dynamic_cast<IQuorPropertyManager*>(FInfoObject))
        manager->SetPropText(QStringLiteral("STR_INFO_001"), text);
    FCurrentFrame = GetInfoFrame();
    Update();
}

// The frame cache.

TQuorEditorGUIFrame* TQuorEditorContainer::FindFrame(uint32_t key) const
{
    const auto found = FFrames.find(key);
    return found != FFrames.end() ? found->second.get() : nullptr;
}

TQuorEditorGUIFrame* TQuorEditorContainer::GetGenericFrame()
{
    if (!FGenericFrame)
        FGenericFrame = std::make_unique<TQuorEditorGUIFrame>(this, FGUIFrameType);
    return FGenericFrame.get();
}

TQuorEditorGUIFrameXML* TQuorEditorContainer::GetInfoFrame()
{
    if (!FInfoFrame)
        FInfoFrame = GetXMLFrame(QString::fromLatin1(kInfoClass), QString::fromLatin1(kGenericFrame), FController);
    return FInfoFrame;
}

// Returns the cached frame for this class and type, building it on first use, or null if there is
// no provider or no definition. The controller matters only when the frame is built; a cached
// frame is returned unchanged.
TQuorEditorGUIFrameXML* TQuorEditorContainer::GetXMLFrame(const QString& className, const QString& frameType,
                                                          TQuorEditControllerBase* controller)
{
    const QString upperClass = Upper(className), upperType = Upper(frameType);
    IQuorXMLDefinitionProvider* definitions = FProvider ? FProvider->GetXMLDefinitionProvider() : nullptr;
    const uint32_t key = definitions ? definitions->GetXMLClassValue(upperClass, upperType) : 0;
    if (key == 0)
        return nullptr;
    if (TQuorEditorGUIFrame* found = FindFrame(key))
        return dynamic_cast<TQuorEditorGUIFrameXML*>(found);
    auto frame = std::make_unique<TQuorEditorGUIFrameXML>(this, upperClass, upperType, controller);
    frame->SetKey(key);
    TQuorEditorGUIFrameXML* made = frame.get();
    FFrames[key] = std::move(frame);
    return made;
}

void TQuorEditorContainer::ClearFrames()
{
    // Deactivates while the current frame still exists, since hiding it goes through
    // FCurrentFrame. The info editor is then detached before the frames are destroyed, and deleted
    // only after them.
    SetActive(false);
    FSetUp = false;
    FCurrentFrame = nullptr;
    if (FInfoEditor)
        FInfoEditor->SetParentControl(nullptr);
    FFrames.clear();
    FGenericFrame.reset();
    delete FInfoEditor;
    FInfoEditor = nullptr;
    FInfoFrame = nullptr;
}

int32_t TQuorEditorContainer::GetHeight()
{
    return FCurrentFrame ? FCurrentFrame->GetHeight() : 0;
}

int32_t TQuorEditorContainer::GetWidth()
{
    return FCurrentFrame ? FCurrentFrame->GetWidth() : 0;
}

// Passes the request up to the outermost container, which lays out its current frame. If container
// C sits in P, a resize of C's frame calls P.Relayout(C), and P updates its bounds. A call that
// comes from the parent itself is not sent back up but lays out this container's own frame.
void TQuorEditorContainer::Relayout(TQuorEditorContainer* caller)
{
    if (caller == this || FInRelayout)
        return;
    // Laying out editors can resize the frame, and the resize filter would then enter here again;
    // the flag stops that loop. The local object clears it on every way out, exceptions included.
    FInRelayout = true;
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{FInRelayout};
    if (FParentContainer && FParentContainer != caller)
        FParentContainer->Relayout(this);
    else if (FCurrentFrame && FCurrentFrame->IsActivated())
        FCurrentFrame->UpdateBounds();
}
