/*
 * Runs the key colour list in label mode: the constructor passes true for the base's labelMode
 * parameter, and because the base keeps that flag const, an instance stays in this mode for life.
 * Rows, buttons, the text field and drag and drop are inherited as they are; creation and the
 * class documentation are what this class adds.
 */
#include "TQuorEdit_KeyLabels.h"

TQuorEdit_KeyLabels::TQuorEdit_KeyLabels(IQuorEditorGUIFrame* frame, QWidget* parent,
                                         TQuorEditControllerBase* dataSource, const QString& propertyName)
    : TQuorEdit_KeyColors(frame, parent, dataSource, propertyName, true)
{
}

TQuorEditorBase* TQuorEdit_KeyLabels::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                     TQuorEditControllerBase* dataSource, const QString& propertyName)
{
    return new TQuorEdit_KeyLabels(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_KeyLabels::GetClassDoc()
{
    // Built on the first call and kept until the program ends, so the returned pointer stays valid
    // and the caller must not delete it.
    static const TQuorClassDocInfo doc = MakeEditorClassDoc(
        QStringLiteral("ConditionalLabelList"),
        QStringLiteral("Control zu Hinzufügen oder Entfernen von Conditional Labels (Label und Logic Source), oder "
                       "zum Ändern deren Priorität. Unterstützt Drag&Drop für LogicSource und Prioritätsänerung (TODO)"),
        {{QStringLiteral("KeyLabel"), QStringLiteral("Property vom typ [KR5_KEYLABEL] (@ref StringTypes)"), {}}},
        QStringLiteral("Unterstüte Options"),
        {{QStringLiteral("EnableAddRemove"),
          QStringLiteral("En-/Disable Buttons at right side (Add, Remove, Up/Down Priority)"), {}},
         {QStringLiteral("EnableLogic"), QStringLiteral("En-/Disable Button at the right side (Select...)"), {}}});
    return &doc;
}
