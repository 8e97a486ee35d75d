#pragma once
// The audio link field: shows the audio source a setting uses and takes a new one dropped on it
// or assigned by the audio-source frame. Bound to a stream name it is editable: the name is
// typed under its character filter and handed to the owner when committed. It never writes the
// edited value: the chosen source becomes its pending ID and the owner hears of it through
// OnIDChange (and OnTextChange). Main thread only.
#include "TQuorLinkEdit.h"

#include <cstddef>
#include <memory>

namespace Bo_ns {
class ICharFilter;
}
namespace Krd_ns {
class TAudioID;
class TStreamNameID;
} // namespace Krd_ns

class TQuorAudioLink : public TQuorLinkEdit
{
    Q_OBJECT
public:
    explicit TQuorAudioLink(QWidget* parent = nullptr);
    ~TQuorAudioLink() override;

    // Binds a plain audio reference (none: the empty one): the field is read-only and the
    // stereo and device options are cleared. The pending ID is dropped.
    void SetAudioID(Krd_ns::TAudioID* id);
    // Binds a stream name: the field is editable under the name's character filter.
    void SetAudioID(Krd_ns::TStreamNameID* name);
    void SetAudioID(std::nullptr_t) { SetAudioID(static_cast<Krd_ns::TAudioID*>(nullptr)); }
    // The bound audio reference; the empty one while a stream name is bound.
    Krd_ns::TAudioID* GetAudioID() const { return m_audioID; }
    // The bound stream name, or none.
    Krd_ns::TStreamNameID* GetStreamNameID() const { return m_streamName; }
    // The source last assigned: the field's own copy of it, so that it outlives what it was
    // copied from; the empty ID after construction, none after a binding.
    Krd_ns::TAudioID* GetPendingID() const { return m_pendingID; }

    // Takes the source as pending ID unless it is the bound source and not forced; forced, the
    // owner hears of it. Either way the field becomes its frame's target again.
    void AssignAudioID(Krd_ns::TAudioID* id, bool force);

    void SetShowStereo(bool on);
    bool GetShowStereo() const { return m_showStereo; }
    void SetShowDevice(bool on);
    bool GetShowDevice() const { return m_showDevice; }
    void SetSourceFrame(IQuorSourceFrame* frame) { SetFrame(frame); }
    IQuorSourceFrame* GetSourceFrame() const { return GetFrame(); }

    // A typed stream name not yet committed.
    bool IsModified() const { return m_modified; }
    const Bo_ns::ICharFilter* GetValidator() const { return m_validator; }

    void UpdateDisplay();

    // The field's drag handlers: one audio reference the bound value accepts.
    void DragOver(TQuorEditCtrlDragObject* source, const QPoint& pos, bool& accept);
    void DragDrop(TQuorEditCtrlDragObject* source, const QPoint& pos);

    // The stream-name handlers, installed while a stream name is bound (Enter 13, Backspace 8,
    // Escape 27, Ctrl with a letter 1 .. 26). False when the key is swallowed.
    bool OnEditKeyPress(QObject* sender, QChar key, bool ctrl);
    void OnEditKeyDown(QObject* sender, int key);
    void OnEditEnter();
    void OnEditExit(QObject* sender);
    void OnEditChange();

    // The typed text is for the owner: it reads it and stores it in the stream name.
    TNotifyEvent OnTextChange;

protected:
    bool event(QEvent* event) override;

private:
    void MarkModified();
    void CommitText();

    Krd_ns::TAudioID* m_audioID = nullptr;
    Krd_ns::TStreamNameID* m_streamName = nullptr;
    Krd_ns::TAudioID* m_pendingID = nullptr;
    std::unique_ptr<Krd_ns::TAudioID> m_pendingCopy;
    const Bo_ns::ICharFilter* m_validator = nullptr;
    bool m_showStereo = false;
    bool m_showDevice = false;
    bool m_modified = false;
};
