#include "ProjectEditorTypes.h"

#include "TQuorEdit_Colors.h"
#include "TQuorEdit_KeyColors.h"
#include "TQuorEdit_KeyLabels.h"

const std::vector<TProjectEditorType>& ProjectEditorTypes()
{
    static const std::vector<TProjectEditorType> types{
        {QStringLiteral("ColorList"), QStringLiteral("ED_ColorList"), ProjectEditorKinds::ColorList,
         &TQuorEdit_Colors::CreateInstance, &TQuorEdit_Colors::GetClassDoc},
        {QStringLiteral("KeyColorList"), QStringLiteral("ED_KeyColors"), ProjectEditorKinds::KeyColorList,
         &TQuorEdit_KeyColors::CreateInstance, &TQuorEdit_KeyColors::GetClassDoc},
        {QStringLiteral("ConditionalLabelList"), QStringLiteral("ED_KeyLabels"),
         ProjectEditorKinds::ConditionalLabelList, &TQuorEdit_KeyLabels::CreateInstance,
         &TQuorEdit_KeyLabels::GetClassDoc},
    };
    return types;
}

void RegisterProjectEditorTypes()
{
    for (const TProjectEditorType& type : ProjectEditorTypes()) {
        RegisterEditorFactory(type.Kind, {type.Create, type.Documentation, type.FactoryName});
        RegisterEditorName(type.TypeName, type.Kind);
    }
}
