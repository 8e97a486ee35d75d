#pragma once
// The logic link field: shows the logic source a setting uses, with the device prefix when the
// source lies on another device than the one that owns the value, and takes a new one dropped
// on it or assigned by the logic-source frame. It never writes the edited value: the chosen
// source becomes its pending ID and the owner hears of it through OnIDChange. Main thread only.
#include "TQuorLinkEdit.h"

namespace Krd_ns {
class ILogicID;
}

class TQuorLogicLink : public TQuorLinkEdit
{
    Q_OBJECT
    Q_PROPERTY(bool ShowDevice READ GetShowDevice WRITE SetShowDevice)
public:
    explicit TQuorLogicLink(QWidget* parent = nullptr);

    // Binds the reference (none: the empty one) and shows it.
    void SetLogicID(Krd_ns::ILogicID* id);
    // Takes the source as pending ID unless it is the bound source and not forced; forced, the
    // owner hears of it, unless the field is bound to nothing. Either way the field becomes its
    // frame's target again.
    void AssignLogicID(Krd_ns::ILogicID* id, bool force);
    virtual Krd_ns::ILogicID* GetLogicID() const { return m_logicID; }
    // Shows the bound reference (not the pending one).
    virtual void UpdateDisplay();
    // The source last assigned (not owned); the empty ID after construction.
    Krd_ns::ILogicID* GetPendingID() const { return m_pendingID; }

    // Stored only: the text decides the device prefix by itself.
    void SetShowDevice(bool on) { m_showDevice = on; }
    bool GetShowDevice() const { return m_showDevice; }
    void SetSourceFrame(IQuorSourceFrame* frame) { SetFrame(frame); }
    IQuorSourceFrame* GetSourceFrame() const { return GetFrame(); }

    // The field's drag handlers: one logic reference the bound value accepts.
    void DragOver(TQuorEditCtrlDragObject* source, const QPoint& pos, bool& accept);
    void DragDrop(TQuorEditCtrlDragObject* source, const QPoint& pos);

private:
    Krd_ns::ILogicID* m_logicID = nullptr;
    Krd_ns::ILogicID* m_pendingID = nullptr;
    bool m_showDevice = false;
};
