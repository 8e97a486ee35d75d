#pragma once
// Stand-in for the source selection frames until they are built: the logic- and audio-source
// frames as the controllers aim them at a reference and show or hide their host forms. They only
// keep what they were given, so that a controller's request can be checked. Main thread only.
#include <QObject>

namespace Bo_ns {
class IQuorEditObject;
}

// What a source frame was last aimed at, and whether its host form is shown.
class TSourceFrameTarget
{
public:
    // Stores the target (a reference's edit-object view); a device number of 0 keeps the previous one.
    void AssignTarget(int deviceNumber, QObject* linkControl, int flags, Bo_ns::IQuorEditObject* target);
    // Shows the host form when there is a target to serve, else hides it.
    void ShowHostForm()
    {
        m_hostShown = m_editTarget != nullptr;
        ++m_showRequests;
    }

    int GetDeviceNumber() const { return m_deviceNumber; }
    QObject* GetLinkControl() const { return m_linkControl; }
    int GetFlags() const { return m_flags; }
    Bo_ns::IQuorEditObject* GetEditTarget() const { return m_editTarget; }
    bool IsHostShown() const { return m_hostShown; }
    int GetShowRequests() const { return m_showRequests; }

private:
    int m_deviceNumber = 0;
    QObject* m_linkControl = nullptr;
    int m_flags = 0;
    Bo_ns::IQuorEditObject* m_editTarget = nullptr;
    bool m_hostShown = false;
    int m_showRequests = 0;
};

// The logic-source frame.
class TQuorLogicFrame : public TSourceFrameTarget
{
};

// The audio-source frame.
class TQuorAudioFrm : public TSourceFrameTarget
{
};

// ---- audio link field ---------------------------------------------------------------------------
#include "AudioID.h"

#include <functional>

// The audio link field a frame pairs with a list: it shows the source it is bound to, and what the
// user types or drops into it becomes its source and is announced by the ID-change event.
class TQuorAudioLink : public QObject
{
public:
    using TIDChangeEvent = std::function<void(TQuorAudioLink* link)>;

    // Binds the field to that source, which it then shows; announces nothing.
    void SetAudioID(const Krd_ns::TAudioID& id)
    {
        m_id = id;
        ++m_bindings;
    }
    const Krd_ns::TAudioID& GetAudioID() const { return m_id; }
    // The user's entry: the field takes the source and announces the change.
    void EnterAudioID(const Krd_ns::TAudioID& id);
    void SetOnIDChange(TIDChangeEvent event) { m_onIDChange = std::move(event); }
    int GetBindings() const { return m_bindings; }

private:
    Krd_ns::TAudioID m_id{quint32(0), quint32(0)};
    TIDChangeEvent m_onIDChange;
    int m_bindings = 0;
};

// ---- the unit edit controller --------------------------------------------------------------------
// Until the unit edit controller is built: the operations the IO unit controllers hand it in a unit
// drag object, carried out through the device's and the units' own connection operations.
#include "BUnitItemIdent.h"
#include "TQuorEditCtrlDragObject.h"
#include "TQuorUnitDragCtrlObj.h"
#include "UnitItemIdent.h"

#include <functional>
#include <vector>

class TCtrlHWPartData;
namespace Bo_ns {
class TObjectsList;
}
namespace Hwinfo_ns {
class IHWPartInfo;
}
namespace Krd_ns {
class IBaseDevice;
class IIOUnit;
} // namespace Krd_ns

// The unit edit controller: the edited device, unit and identifier, and the unit operations.
class TQuorUnitEditController
{
public:
    using TSenderEvent = std::function<void(void* sender)>;
    using TSelectEvent = std::function<void(void* sender, Krd_ns::TBUnitItemIdent* ident, int result)>;
    using TGetDragObject = std::function<TQuorEditCtrlDragObject*()>;

    TQuorUnitEditController() = default;
    // The console editor is one of its kinds and is kept as this class.
    virtual ~TQuorUnitEditController() = default;
    TQuorUnitEditController(const TQuorUnitEditController&) = delete;
    TQuorUnitEditController& operator=(const TQuorUnitEditController&) = delete;

    // Sets the device; the edited unit and identifier are cleared.
    void SetDevice(Krd_ns::IBaseDevice* device);
    Krd_ns::IBaseDevice* GetDevice() const { return m_device; }
    // A new packed identifier resolves the edited unit through the device and fires OnSelect.
    void SetIdent(const Krd_ns::TBUnitItemIdent& ident);
    const Krd_ns::TBUnitItemIdent& GetIdent() const { return m_ident; }
    Krd_ns::IIOUnit* GetUnit() const { return m_unit; }
    void SetItemFilter(quint32 filter);
    quint32 GetItemFilter() const { return m_itemFilter; }
    void SetExecutor(void* executor) { m_executor = executor; }
    int SetPartsBrowseView(void* view);
    // Forgets device, unit and identifier.
    void Release();

    // Fires OnEditBegin, carries out the drag object's operation kind, stores the result code in
    // it and fires OnEditStop.
    void ExecuteUnitEdit(Krd_ns::TQuorUnitDragCtrlObj* drag, bool& handled);
    int32_t GetLastResult() const { return m_result; }
    int32_t GetEditKind() const { return m_kind; }

    bool IsPortConnected(quint16 port);
    bool IsEditedPortConnected() { return IsPortConnected(m_ident.GetPort()); }
    // Device, unit and port of the peer at the edited port; empty when none.
    void GetConnectedIdent(bool follow, Krd_ns::TUnitItemIdent& ident);
    bool CanDeleteUnit(quint16 unitNumber);
    // Removes the unit with its connections: 3 done, 4 failed.
    int32_t RemoveIOUnit(Krd_ns::IIOUnit* unit);
    bool SetUnitMode(Krd_ns::IIOUnit* unit, quint32 mode, quint32 partMode);
    // Nothing to switch to in this form: 3.
    int32_t ListUnitModes(Bo_ns::TObjectsList* list);
    bool CanMountPart(Hwinfo_ns::IHWPartInfo* part) { return part != nullptr; }
    // The part-drag hooks: nothing to do here.
    bool PartDragBegin(TCtrlHWPartData*) { return false; }
    bool PartDragOver(TCtrlHWPartData*) { return false; }
    bool PartDragEnd(TCtrlHWPartData*) { return false; }

    TSenderEvent OnEditStop;
    TSenderEvent OnEditBegin;
    TSenderEvent OnViewUpdate;
    TSelectEvent OnSelect;
    TGetDragObject OnGetDragObject;

protected:
    // Records the operation kind and result code and fires OnEditStop.
    void Stop(int32_t kind, int32_t result);

private:
    int32_t Execute(Krd_ns::TQuorUnitDragCtrlObj* drag);
    Krd_ns::IIOUnit* UnitOf(const Krd_ns::TUnitItemIdent& ident) const;

    Krd_ns::IBaseDevice* m_device = nullptr;
    Krd_ns::IIOUnit* m_unit = nullptr;
    Krd_ns::TBUnitItemIdent m_ident;
    quint32 m_itemFilter = 0;
    void* m_executor = nullptr;
    void* m_partsView = nullptr;
    int32_t m_kind = 0;
    int32_t m_result = 0;
};

// ---- pot link field ---------------------------------------------------------------------------
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

namespace Krd_ns {
class TPotID;
}
class TQuorEditCtrlDragObject;

// The pot link field: a read-only field that shows the pot of one pot reference (its target),
// "(not assigned)" while it has none, and takes a pot dropped on it. Its drag handlers are
// events, as the platform's are; they start as the field's own.
class TQuorPotLink : public QObject
{
    Q_OBJECT
public:
    using TDragOverEvent = std::function<void(TQuorEditCtrlDragObject* source, const QPoint& pos, bool& accept)>;
    using TDragDropEvent = std::function<void(TQuorEditCtrlDragObject* source, const QPoint& pos)>;

    explicit TQuorPotLink(QObject* parent = nullptr);
    ~TQuorPotLink() override;

    // The reference the field edits (none: the field only keeps what is dropped on it).
    void SetTarget(Krd_ns::TPotID* target);
    Krd_ns::TPotID* GetTarget() const { return m_target; }
    // The field's pot: its own copy of what was last set or dropped; none before.
    Krd_ns::TPotID* GetPotID() const { return m_pot.get(); }
    // Takes a copy of the pot and writes it into the target.
    void SetPotID(const Krd_ns::TPotID& pot);
    QString GetText() const;

    // Accepts a drag that carries exactly one pot reference which the target accepts.
    void DragOver(TQuorEditCtrlDragObject* source, const QPoint& pos, bool& accept);
    // Takes a copy of the carried pot, empties the drag's objects and targets, and sets the copy.
    void DragDrop(TQuorEditCtrlDragObject* source, const QPoint& pos);

    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;

private:
    Krd_ns::TPotID* m_target = nullptr;
    std::unique_ptr<Krd_ns::TPotID> m_pot;
};

// ---- marks of the unit edit controller -------------------------------------------------------------
// The unit items a running drag marks in the painter, collected for the unit edit controller.

// The unit items at which a part of the type and mode can be mounted, under the resource name
// ("MOUNT"): the mounting rules are the unit edit controller's own, so this form marks none.
// Answers the number of marks.
int MarkMountPositionsOf(TQuorUnitEditController& uec, quint32 partType, quint32 partMode,
                         std::vector<Krd_ns::TUnitItemIdent>& marks, const QString& name);
// The identifier's port and the port of the edited device connected to it (none when it is free).
// Answers the number of marks.
int MarkConnectionsOf(TQuorUnitEditController& uec, const Krd_ns::TUnitItemIdent& ident,
                      std::vector<Krd_ns::TUnitItemIdent>& marks, bool follow);
