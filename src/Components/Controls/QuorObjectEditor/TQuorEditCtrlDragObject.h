#pragma once
// The parameter object of every action of an edit controller and the drag object of every drag
// started in a controller's view: the objects an action works on, its targets, named typed
// parameters, the action's state and the drag's data. Controllers keep them in a pool and lend
// them out. Main thread only.
#include "IVisualizer.h"
#include "QuorEditControllerTypes.h"

#include "ListObject.h"
#include "QuorEditObject.h"
#include "QuorPropertyData.h"

#include <QPoint>
#include <QPointer>
#include <QString>

#include <memory>
#include <typeindex>

class QObject;
class TQuorEditControllerBase;
namespace Bo_ns {
class IBlockObject;
class IQuorClass;
class IUID;
class TQuorPropertyInfoTypesEx;
class TQuorPropertyManager;
} // namespace Bo_ns

// The window message that tells the application window an element action starts or ends.
inline constexpr uint32_t QUOR_WM_EC_ELEMENT_ACTION = 0x400 + 3;

// The group the named parameters live in.
inline constexpr quint16 kActionParamsGroupID = 1001;
QString ActionParamsGroupName();

enum TQuorDragState : int32_t
{
    dsDragEnter = 0,
    dsDragLeave = 1,
    dsDragMove = 2,
};

class TQuorEditCtrlDragObject : public Bo_ns::TQuorEditObject
{
public:
    enum : uint32_t
    {
        dofObjectsOwned = 0x1,
        dofTargetsOwned = 0x2,
        dofPrepared = 0x4,
        dofElementActionRunning = 0x8,
    };

    struct TStartPos
    {
        int32_t Column = -1;
        int32_t Index = -1;
        int32_t ListIndex = -1;
        int32_t Level = 0;
    };

    struct TActionInfo
    {
        uint8_t Enabled = 0;
        uint8_t AutoReset = 0;
        TQuorEditControllerAction ActionID = 0;
        TQuorEditControllerBase* Master = nullptr;
        TQuorEditControllerBase* Target = nullptr;
        TQuorEditControllerBase* Asked = nullptr;
    };

    TQuorEditCtrlDragObject(QObject* control, TQuorEditControllerBase* source);
    ~TQuorEditCtrlDragObject() override;
    TQuorEditCtrlDragObject(const TQuorEditCtrlDragObject&) = delete;
    TQuorEditCtrlDragObject& operator=(const TQuorEditCtrlDragObject&) = delete;

    virtual void Reset();
    // Whether the address is a drag object alive now (a word that carries either a drag object or
    // a control is told apart by it).
    static bool IsDragObject(const void* address);

    // IQuorEditObject
    QString GetName() const override;
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(Bo_ns::IQuorEditObject*) override {}
    void* GetEditData() const override { return nullptr; }

    Bo_ns::TQuorPropertyManager* GetParams();
    bool HasParams() const { return FParams != nullptr; }
    uint32_t GetFlags() const { return FFlags; }
    bool SetFlags(uint32_t bits, bool on);
    void ClearObjects();
    void ClearTargets();
    void AddObject(Bo_ns::IQuorEditObject* object, const Bo_ns::TListObject* templ);
    void AddObject(Bo_ns::IQuorEditObject* object, bool owned, const Bo_ns::TListObject* templ);
    void AddObject(Bo_ns::IBlockObject* object, bool owned, const Bo_ns::TListObject* templ);
    void AddTarget(Bo_ns::IQuorEditObject* object, int32_t flatIndex, const Bo_ns::TListObject* templ);
    void AddTarget(Bo_ns::IQuorEditObject* object, bool owned, int32_t flatIndex,
                   const Bo_ns::TListObject* templ);
    bool SetOwner(TQuorEditControllerBase* controller);
    TQuorEditControllerBase* GetOwner() const { return FOwner; }
    void SetElementActionRunning(bool on);
    bool IsElementActionRunning() const { return (FFlags & dofElementActionRunning) != 0; }
    // The platform's end of a drag: the drag is over, the object goes back to its pool.
    void Finished();
    // Mouse moves during a drag report the shift and control keys.
    void MouseMoved(Qt::KeyboardModifiers modifiers);

    QObject* GetControl() const { return FControl; }
    void SetControl(QObject* control) { FControl = control; }
    TQuorEditControllerBase* GetSourceController() const { return FSourceController; }
    Bo_ns::TObjectsList& Objects() { return FObjects; }
    Bo_ns::TObjectsList& Targets() { return FTargets; }
    TQuorECIndexSet& TargetIndices() { return FTargetIndices; }
    TStartPos& StartPos() { return FStartPos; }
    QPoint& StartPoint() { return FStartPoint; }
    TActionInfo& ActionInfo() { return FActionInfo; }
    QObject* GetSender() const { return FSender; }
    void SetSender(QObject* sender) { FSender = sender; }
    int32_t GetDragState() const { return FDragState; }
    void SetDragState(int32_t state) { FDragState = state; }
    Qt::KeyboardModifiers GetShiftState() const { return FShiftState; }
    TQuorEditControllerAction GetActionID() const { return FActionID; }
    void SetActionID(TQuorEditControllerAction id) { FActionID = id; }
    bool GetAccepted() const { return FAccepted; }
    void SetAccepted(bool on) { FAccepted = on; }
    int32_t GetHitIndex() const { return FHitIndex; }
    void SetHitIndex(int32_t index) { FHitIndex = index; }
    int32_t GetHitColumn() const { return FHitColumn; }
    void SetHitColumn(int32_t column) { FHitColumn = column; }

private:
    uint32_t FFlags = 0;
    TQuorEditControllerBase* FSourceController;
    std::unique_ptr<Bo_ns::TQuorPropertyManager> FParams;
    Bo_ns::TObjectsList FObjects;
    Bo_ns::TObjectsList FTargets;
    TQuorECIndexSet FTargetIndices;
    TStartPos FStartPos;
    QPoint FStartPoint;
    TActionInfo FActionInfo;
    QPointer<QObject> FSender;
    int32_t FDragState = dsDragMove;
    Qt::KeyboardModifiers FShiftState;
    TQuorEditControllerAction FActionID = 0;
    TQuorEditControllerBase* FOwner = nullptr;
    bool FAccepted = false;
    int32_t FHitIndex = -1;
    int32_t FHitColumn = -1;
    QPointer<QObject> FControl;
};

// The registry of parameter types: one property description per value type, owned by its
// registrar and registered at start-up.
bool RegisterParamDesc(Bo_ns::TQuorPropertyInfoTypesEx* description, std::type_index type);
bool UnregisterParamDesc(std::type_index type);
Bo_ns::TQuorPropertyInfoTypesEx* FindParamDesc(std::type_index type);

namespace EC_ns {
bool SetActionParamData(TQuorEditCtrlDragObject* params, std::type_index type, const QString& name,
                        const Bo_ns::TQuorPropertyData& value, Bo_ns::IQuorClass* object);
}

// Adds or overwrites one named parameter (names ignore letter case); false when the name is
// taken by a parameter of another type, the value is refused or the type has no description.
template <typename T> bool SetActionParam(TQuorEditCtrlDragObject* params, const QString& name, T value)
{
    if constexpr (std::is_pointer_v<T> && std::is_convertible_v<T, const Bo_ns::IQuorClass*>) {
        auto* object = const_cast<Bo_ns::IQuorClass*>(static_cast<const Bo_ns::IQuorClass*>(value));
        return EC_ns::SetActionParamData(params, typeid(T), name, Bo_ns::TQuorPropertyData(object), object);
    } else if constexpr (std::is_same_v<T, const char16_t*> || std::is_same_v<T, char16_t*>) {
        return EC_ns::SetActionParamData(params, typeid(T), name,
                                         Bo_ns::TQuorPropertyData(QString::fromUtf16(value ? value : u"")),
                                         nullptr);
    } else {
        return EC_ns::SetActionParamData(params, typeid(T), name, Bo_ns::TQuorPropertyData(value), nullptr);
    }
}

// A copy of one parameter's value; empty when it is missing.
Bo_ns::TQuorPropertyData GetActionParamData(TQuorEditCtrlDragObject* params, const QString& name);
// One parameter as text: the string of a text value, the text of an object value, else empty.
QString GetActionParamStr(TQuorEditCtrlDragObject* params, const QString& name);

// One parameter converted to T; a missing one reads as zero, false or none.
template <typename T> T GetActionParam(TQuorEditCtrlDragObject* params, const QString& name)
{
    const Bo_ns::TQuorPropertyData data = GetActionParamData(params, name);
    if constexpr (std::is_pointer_v<T>)
        return data.GetObject();
    else if constexpr (std::is_same_v<T, QString>)
        return GetActionParamStr(params, name);
    else
        return T(data);
}
