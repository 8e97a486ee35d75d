/*
 * Builds a tree node from children that belong to the project and its global data, looked up anew
 * on each call; the node itself owns none of them.
 */
#include "GeneralData.h"

#include "ColorPalettes.h"
#include "DocuData.h"
#include "GlobalData.h"
#include "IKRProject.h"

namespace Krd_ns {

using namespace Bo_ns;

TGeneralData::TGeneralData(IBlockObject* parent) : TKRObject(parent, 0, false, boUniqueNames)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"General");
}

qint16 TGeneralData::DoIOObject(TBlockFilter* filter)
{
    return DoIOValuesBlock(filter, false);
}

IBlockObject* TGeneralData::GetTreeChild(int index)
{
    IKRProject* project = GetProject();
    if (!project)
        return nullptr;
    IGlobalData* global = project->GetGlobalData();
    // The indexes are fixed: without documentation data, index 0 gives null and the fonts stay at
    // 1.
    switch (index) {
    case 0: {
        IDocuData* docu = project->GetDocuData();
        return docu ? docu->AsKRO()->AsBO() : nullptr;
    }
    case 1:
        return global ? global->GetFonts() : nullptr;
    case 2:
        return global && global->GetColorPalettes() ? global->GetColorPalettes()->AsKRObjectVec() : nullptr;
    default:
        return nullptr;
    }
}

} // namespace Krd_ns
