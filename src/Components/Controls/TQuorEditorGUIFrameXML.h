#pragma once
// The GUI frame of one XML-defined class and one frame type: every group and editor the class's
// frame definition lists, for the objects selected in the container's data source or in a
// controller of its own. Unlike the generic frame it intersects nothing, compares no layout key
// and is built once in its lifetime: on the first update that has a selection. Main thread only.
#include "TQuorEditorGUIFrame.h"

class TQuorEditorGUIFrameXML : public TQuorEditorGUIFrame
{
public:
    // Names in upper case; a null controller means the container's data source.
    TQuorEditorGUIFrameXML(TQuorEditorContainer* container, const QString& className, const QString& frameType,
                           TQuorEditControllerBase* controller);
    ~TQuorEditorGUIFrameXML() override;

    // The key of the class's frame definition under which the container caches the frame.
    bool SetKey(uint32_t key) override;
    uint32_t GetKey() override { return FKey; }
    // Activation keeps the built tree; deactivation leaves the hiding to the update that follows.
    void OnActivatedChanged() override {}
    // An XML frame keeps its frame type.
    bool SetFrameType(const QString&) override { return false; }
    TQuorEditControllerBase* GetDataSource() override;
    bool BuildEditors() override;

    const QString& GetClassName() const { return FClassName; }

protected:
    bool BuildsOnlyWithSelection() const override { return true; }

private:
    QString FClassName;
    TQuorEditControllerBase* FController;
};
