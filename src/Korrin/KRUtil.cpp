#include "KRUtil.h"

#include "IBlockObject.h"
#include "IQuorPropertyManager.h"
#include "QuorPropertyData.h"
#include "TreeObject.h"

QString GetPropertyText(Bo_ns::IQuorPropertyManager* manager, const QString& name, bool typed)
{
    Bo_ns::TQuorPropertyData value;
    if (typed)
        value.SetFlag(Bo_ns::TQuorPropertyData::pdTyped, true);
    if (manager && manager->GetPropertyValue(name, value))
        return value.AsText();
    // A missing property reads as the "not set" number, whose text is empty.
    return Bo_ns::TQuorPropertyData(int(0x7FFFFFFF)).AsText();
}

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
