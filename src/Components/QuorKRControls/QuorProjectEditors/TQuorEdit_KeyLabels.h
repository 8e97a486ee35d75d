#pragma once
// The property editor of kind "ConditionalLabelList": the key colour list in its label mode, for the
// key's prioritised conditional labels (a label text and the condition source that selects it).
// Main thread only.
#include "TQuorEdit_KeyColors.h"

class TQuorEdit_KeyLabels : public TQuorEdit_KeyColors
{
public:
    TQuorEdit_KeyLabels(IQuorEditorGUIFrame* frame, QWidget* parent, TQuorEditControllerBase* dataSource,
                        const QString& propertyName);

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();
};
