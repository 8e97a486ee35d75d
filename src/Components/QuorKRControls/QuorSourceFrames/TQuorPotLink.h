#pragma once
// The pot link field: shows the pot a setting uses and takes a pot dropped on it. It never
// writes the edited value: the dropped pot becomes its pending ID for the time of the owner's
// OnIDChange. Main thread only.
#include "TQuorLinkEdit.h"

namespace Krd_ns {
class IPotID;
}

class TQuorPotLink : public TQuorLinkEdit
{
    Q_OBJECT
public:
    explicit TQuorPotLink(QWidget* parent = nullptr);

    // Binds the reference (none: the empty one) and shows it.
    void SetPotID(Krd_ns::IPotID* id);
    Krd_ns::IPotID* GetPotID() const { return m_potID; }
    // Takes the pot as pending ID unless it is the bound pot and not forced; forced, the owner
    // hears of it.
    void AssignPotID(Krd_ns::IPotID* id, bool force);
    // The pot being assigned while the owner hears of it; the empty ID otherwise.
    Krd_ns::IPotID* GetPendingID() const { return m_pendingID; }

    void SetShowStereo(bool on);
    bool GetShowStereo() const { return m_showStereo; }
    void SetShowDevice(bool on);
    bool GetShowDevice() const { return m_showDevice; }

    void UpdateDisplay();

    // The field's drag handlers: one pot reference the bound value accepts; the drop takes a
    // copy of it and empties the drag.
    void DragOver(TQuorEditCtrlDragObject* source, const QPoint& pos, bool& accept);
    void DragDrop(TQuorEditCtrlDragObject* source, const QPoint& pos);

private:
    Krd_ns::IPotID* m_potID = nullptr;
    Krd_ns::IPotID* m_pendingID = nullptr;
    bool m_showStereo = false;
    bool m_showDevice = false;
};
