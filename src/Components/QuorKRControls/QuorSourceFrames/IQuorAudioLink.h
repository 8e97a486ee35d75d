#pragma once
// What the audio-source frame needs of an audio link field it serves: the field learns which
// frame serves it, and takes a source through its own drag-over and drop handlers, as a drop on
// it from the frame's tree would reach them. The audio link field implements it.
class QObject;
class TQuorAudioFrm;
class TQuorEditCtrlDragObject;

class IQuorAudioLink
{
public:
    virtual void SetSourceFrame(TQuorAudioFrm* frame) = 0;
    // Whether the field takes what the drag object carries (the sender is the frame).
    virtual bool DoLinkDragOver(QObject* sender, TQuorEditCtrlDragObject* source) = 0;
    virtual void DoLinkDragDrop(QObject* sender, TQuorEditCtrlDragObject* source) = 0;

protected:
    ~IQuorAudioLink() = default;
};
