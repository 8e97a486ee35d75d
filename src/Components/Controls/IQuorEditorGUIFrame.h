#pragma once
// What a property editor needs of the GUI frame that built it: the frame's editor container and
// that container's provider and parent control, the scroll positions saved across a relayout, the
// register of shown editors and the remembered focused editor. The GUI frame of editors
// implements it. Main thread only.
#include <cstdint>

class QWidget;
class IQuorEditorContainerProvider;
class TQuorEditorBase;
class TQuorEditorContainer;

class IQuorEditorGUIFrame
{
public:
    virtual TQuorEditorContainer* GetContainer() = 0;
    // The provider of the frame's container; null when it has none.
    virtual IQuorEditorContainerProvider* GetContainerProvider() = 0;
    // The control on which the container's frame lies; null when there is none.
    virtual QWidget* GetContainerParentControl() = 0;
    virtual int32_t GetHorzScrollPos() = 0;
    virtual int32_t GetVertScrollPos() = 0;
    virtual void AddShownEditor(uint32_t uniqueID, TQuorEditorBase* editor) = 0;
    // Drops the entry only while it still names this editor.
    virtual void RemoveShownEditor(uint32_t uniqueID, TQuorEditorBase* editor) = 0;
    // The editor whose panel took the input focus, by unique ID; the frame gives it the focus
    // back after a rebuild.
    virtual void SetFocusedEditor(uint32_t uniqueID) = 0;

protected:
    ~IQuorEditorGUIFrame() = default;
};
