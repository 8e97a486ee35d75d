#pragma once
// The program's property-editor kinds as typed from their documentation: type name, factory name
// (none where the program chooses it) and GUID, in registration order.
#include <cstring>
#include <iterator>

namespace editortest {

struct TKindRow
{
    const char* TypeName;
    const char* FactoryName;
    const char* Guid;
};

// The thirteen kinds in registration order.
inline const TKindRow kEditorKinds[] = {
    {"LogicLink", "ED_LogicLink", "{C8D4AF03-C7AF-4E0D-BDFE-EE218FF32096}"},
    {"LogicLinkMulti", "ED_LogicLinkMulti", "{8B1B4793-8FBC-477E-A9B4-F91A65F913A4}"},
    {"ColorList", "ED_ColorList", "{032C9C5E-356A-4A4C-88EA-AD43E3AFD74E}"},
    {"AudioLink", "ED_AudioLink", "{18F4FCE4-DEF8-4367-BC81-F84272F05841}"},
    {"AudioLinkMulti", "ED_AudioLinkMulti", "{4897E187-82B7-43CB-B8D5-E13A554AAD99}"},
    {"KeyEdit", "ED_Keys", "{BFEE0AE7-6F53-49E8-AACE-CBE1E51A815D}"},
    {"KeyColorList", "ED_KeyColors", "{4277DC81-9654-494A-84B5-157C059DDC45}"},
    {"ConditionalLabelList", "ED_KeyLabels", "{4B0197D3-0FF3-4831-9859-4E048C9DB926}"},
    {"EncoderFctnSet", "ED_EncoderFunctions", "{336A372E-75AA-4C79-9DD7-BDC9C7AF6140}"},
    {"PotLink", nullptr, "{488F2967-B07D-475E-8157-AB628BBC2216}"},
    {"EDGroup", "ED_Group", "{79FDC5F4-889E-4B7E-8F4A-56F3832AF609}"},
    {"KeyPreview", "ED_KeyPreview", "{F1657797-4E20-4921-B10B-FD5209C8DEE7}"},
    {"TFTPreview", "ED_TFTPreview", "{22A0AE89-98FB-4A40-BBE7-B1B503FF459F}"},
};

// The row of the type name; the first row for an unknown name, which no test asks.
inline const TKindRow& KindRow(const char* typeName)
{
    for (const TKindRow& row : kEditorKinds)
        if (std::strcmp(row.TypeName, typeName) == 0)
            return row;
    return kEditorKinds[0];
}

} // namespace editortest
