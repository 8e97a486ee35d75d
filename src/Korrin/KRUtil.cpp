#include "KRUtil.h"

#include "IBlockObject.h"
#include "IQuorPropertyManager.h"
#include "QuorPropertyData.h"
#include "TreeObject.h"

Bo_ns::IBlockObject** GetCheckedNodeData(Bo_ns::IBlockObject** nodeData, std::source_location site)
{
    static Bo_ns::IBlockObject* noNode = nullptr;
    if (!nodeData) {
        noNode = nullptr; // a caller that wrote through it must not leave a pointer for the next
        return &noNode;
    }
    if (!Bo_ns::IBlockObject::IsBlockObject(*nodeData, site.function_name()))
        *nodeData = nullptr;
    return nodeData;
}

Bo_ns::TTreeObject* GetNodeTreeObject(Bo_ns::IBlockObject* const* nodeData, std::source_location site)
{
    if (!nodeData || !Bo_ns::IBlockObject::IsBlockObject(*nodeData, site.function_name()))
        return nullptr;
    return dynamic_cast<Bo_ns::TTreeObject*>(*nodeData);
}
