#pragma once
// Stand-in for the source selection frames until they are built: the audio-source frame as the
// controllers aim it at a reference and show or hide its host form. It only
// keeps what it was given, so that a controller's request can be checked. Main thread only.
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
