#include "TQuorEditCtrlDragObject.h"

#include "EditControllerTrace.h"
#include "TQuorEditControllerBase.h"

#include "BBaseStringIntf.h"
#include "IBlockObject.h"
#include "IQuorApp.h"
#include "IQuorProperty.h"
#include "MsgTarget.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"
#include "WideFormat.h"
#include "tstor.h"

#include <QObject>

#include <deque>
#include <mutex>
#include <unordered_set>
#include <utility>

using namespace Bo_ns;

QString ActionParamsGroupName()
{
    return QStringLiteral("__ACTION_PARAMS__");
}

namespace {

// Every drag object alive: the application window's source requests carry a drag object or a
// control in the same word, and only this tells them apart.
std::mutex& LiveMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::unordered_set<const void*>& LiveObjects()
{
    static std::unordered_set<const void*> objects;
    return objects;
}

} // namespace

bool TQuorEditCtrlDragObject::IsDragObject(const void* address)
{
    if (!address)
        return false;
    std::lock_guard lock(LiveMutex());
    return LiveObjects().count(address) != 0;
}

TQuorEditCtrlDragObject::TQuorEditCtrlDragObject(QObject* control, TQuorEditControllerBase* source)
    : FSourceController(source), FControl(control)
{
    {
        std::lock_guard lock(LiveMutex());
        LiveObjects().insert(this);
    }
    FObjects.SetName(QStringLiteral("DragSrcObjs"));
    FTargets.SetName(QStringLiteral("DragHitObjs"));
    FObjects.SetOwnerData(static_cast<IQuorEditObject*>(this));
    FTargets.SetOwnerData(static_cast<IQuorEditObject*>(this));
    Reset();
}

TQuorEditCtrlDragObject::~TQuorEditCtrlDragObject()
{
    Reset();
    std::lock_guard lock(LiveMutex());
    LiveObjects().erase(this);
}

void TQuorEditCtrlDragObject::Reset()
{
    // An action that ends by a reset still tells the application it ended.
    SetElementActionRunning(false);
    ClearObjects();
    ClearTargets();
    FAccepted = false;
    FHitIndex = -1;
    FHitColumn = -1;
    FActionID = 0;
    FShiftState = {};
    FDragState = dsDragMove;
    FSender = nullptr;
    SetOwner(nullptr);
    if (FParams)
        FParams->RemoveGroup(ActionParamsGroupName());
    FActionInfo = TActionInfo();
    FFlags = 0;
    FStartPoint = QPoint(0, 0);
    FStartPos = TStartPos();
}

QString TQuorEditCtrlDragObject::GetName() const
{
    const QString control =
        FControl ? QString::fromLatin1(FControl->metaObject()->className()) : QStringLiteral("<NO Control>");
    return platform::WideFormat::sprintf(
        u"%s/DCO(0x%08X) Control(%s) Action(%i) Enabled(%s) DOs(%u) DOHs(%u)",
        FSourceController ? FSourceController->GetName() : QStringLiteral("<NO Parent>"),
        unsigned(quintptr(static_cast<const IQuorEditObject*>(this))), control, int(FActionID),
        FActionInfo.Enabled ? QStringLiteral("YES") : QStringLiteral("NO"), unsigned(FObjects.Size()),
        unsigned(FTargets.Size()));
}

TQuorPropertyManager* TQuorEditCtrlDragObject::GetParams()
{
    if (!FParams)
        FParams = std::make_unique<TQuorPropertyManager>(nullptr);
    return FParams.get();
}

bool TQuorEditCtrlDragObject::SetFlags(uint32_t bits, bool on)
{
    const uint32_t flags = on ? (FFlags | bits) : (FFlags & ~bits);
    if (flags == FFlags)
        return false;
    FFlags = flags;
    return true;
}

void TQuorEditCtrlDragObject::ClearObjects()
{
    if (FFlags & dofObjectsOwned)
        FObjects.ReleaseEditObjects();
    FObjects.Clear();
}

void TQuorEditCtrlDragObject::ClearTargets()
{
    if (FFlags & dofTargetsOwned)
        FTargets.ReleaseEditObjects();
    FTargets.Clear();
    FTargetIndices.clear();
}

namespace {
template <typename T> TListObject EntryOf(T* object, bool owned, const TListObject* templ)
{
    TListObject entry;
    if (templ) {
        entry.SetValue(templ->GetValue());
        entry.SetData(templ->GetData());
        entry.SetCaption(templ->Caption());
    }
    entry.SetObject(object, owned);
    return entry;
}
} // namespace

void TQuorEditCtrlDragObject::AddObject(IQuorEditObject* object, const TListObject* templ)
{
    AddObject(object, (FFlags & dofObjectsOwned) != 0, templ);
}

void TQuorEditCtrlDragObject::AddObject(IQuorEditObject* object, bool owned, const TListObject* templ)
{
    FObjects.Add(EntryOf(object, owned, templ));
    SetFlags(dofObjectsOwned, owned);
}

void TQuorEditCtrlDragObject::AddObject(IBlockObject* object, bool owned, const TListObject* templ)
{
    FObjects.Add(EntryOf(object, owned, templ));
    SetFlags(dofObjectsOwned, owned);
}

void TQuorEditCtrlDragObject::AddTarget(IQuorEditObject* object, int32_t flatIndex, const TListObject* templ)
{
    AddTarget(object, (FFlags & dofTargetsOwned) != 0, flatIndex, templ);
}

void TQuorEditCtrlDragObject::AddTarget(IQuorEditObject* object, bool owned, int32_t flatIndex,
                                        const TListObject* templ)
{
    FTargets.Add(EntryOf(object, owned, templ));
    SetFlags(dofTargetsOwned, owned);
    if (flatIndex >= 0)
        FTargetIndices.insert(uint32_t(flatIndex));
}

bool TQuorEditCtrlDragObject::SetOwner(TQuorEditControllerBase* controller)
{
    if (controller == FOwner)
        return false;
    if (FOwner)
        FOwner->ReleaseParamObject(this);
    FOwner = controller;
    if (FOwner)
        FOwner->AcquireParamObject(this);
    return true;
}

void TQuorEditCtrlDragObject::SetElementActionRunning(bool on)
{
    if (!SetFlags(dofElementActionRunning, on))
        return;
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    if (platform::MsgTarget* window = app ? app->GetHandle() : nullptr)
        window->send(QUOR_WM_EC_ELEMENT_ACTION, quintptr(static_cast<TQuorEditCtrlDragObject*>(this)), 0);
}

void TQuorEditCtrlDragObject::Finished()
{
    // The drag ends for the platform first; whatever it throws, the object still goes back.
    try {
        Reset();
    } catch (...) {
        EditControllerTrace::Print(EditControllerTrace::kMsgActionFailed, u"%s - %s",
                                   QStringLiteral("TQuorEditCtrlDragObject::Finished"),
                                   QStringLiteral("Reset()"));
    }
}

void TQuorEditCtrlDragObject::MouseMoved(Qt::KeyboardModifiers modifiers)
{
    FShiftState.setFlag(Qt::ShiftModifier, modifiers.testFlag(Qt::ShiftModifier));
    FShiftState.setFlag(Qt::ControlModifier, modifiers.testFlag(Qt::ControlModifier));
}

// The parameter types' registry.

namespace {
using TParamDesc4Type = std::pair<std::type_index, TQuorPropertyInfoTypesEx*>;

std::deque<TParamDesc4Type>& ParamRegistry()
{
    static std::deque<TParamDesc4Type> registry;
    return registry;
}
} // namespace

bool RegisterParamDesc(TQuorPropertyInfoTypesEx* description, std::type_index type)
{
    if (!description || FindParamDesc(type))
        return false;
    ParamRegistry().emplace_back(type, description);
    return true;
}

bool UnregisterParamDesc(std::type_index type)
{
    auto& registry = ParamRegistry();
    for (auto it = registry.begin(); it != registry.end(); ++it)
        if (it->first == type) {
            registry.erase(it);
            return true;
        }
    return false;
}

TQuorPropertyInfoTypesEx* FindParamDesc(std::type_index type)
{
    for (const auto& entry : ParamRegistry())
        if (entry.first == type)
            return entry.second;
    return nullptr;
}

namespace EC_ns {

bool SetActionParamData(TQuorEditCtrlDragObject* params, std::type_index type, const QString& name,
                        const TQuorPropertyData& value, IQuorClass* object)
{
    TQuorPropertyInfoTypesEx* registered = FindParamDesc(type);
    if (!params || !registered)
        return false;
    TQuorPropertyInfoTypesEx description = TQuorPropertyInfoTypesEx::Clone(*registered);
    description.Name = name.toUpper();
    // An object-valued type stores the object given, none included: a null pointer reads back null.
    if (object || (description.Storage && description.Storage->Kind == tstor::tsObject))
        description.BindObject(object);
    TQuorPropertyManager* manager = params->GetParams();
    manager->SetGroupID(ActionParamsGroupName(), kActionParamsGroupID);
    IQuorProperty* property = manager->CreateProperty(description, kActionParamsGroupID, true);
    if (!property)
        return false;
    // A value equal to the one held is kept, not refused: the parameter holds what was asked.
    const quint8 result = property->SetValue(value);
    if (result == 1)
        return true;
    TQuorPropertyData held;
    return result == 0 && property->GetValue(held) && held == value;
}

} // namespace EC_ns

TQuorPropertyData GetActionParamData(TQuorEditCtrlDragObject* params, const QString& name)
{
    TQuorPropertyData data;
    if (params && params->HasParams())
        params->GetParams()->GetPropertyValue(name, data);
    return data;
}

QString GetActionParamStr(TQuorEditCtrlDragObject* params, const QString& name)
{
    const TQuorPropertyData data = GetActionParamData(params, name);
    if (data.GetType() == TQuorPropertyData::VT_LPWSTR)
        return data.AsText();
    if (IQuorClass* object = data.GetObject()) {
        if (auto* text = dynamic_cast<TBBaseStringIntf*>(object))
            return text->GetText();
        return data.AsText();
    }
    return QString();
}
