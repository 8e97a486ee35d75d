#pragma once
// One function block of a part definition: a numbered group of the elements
// the part offers, switched on by the modes.
#include <QtGlobal>

namespace Hwinfo_ns {

class IHWInfo;
class IHWDBMessageProvider;
class IHWPartCombi;

class IHWFctBlock
{
public:
    virtual IHWInfo* GetHWInfo() = 0;
    virtual IHWDBMessageProvider* GetMessageProvider() = 0;
    // By sibling ID; null when the block has none.
    virtual IHWPartCombi* GetSubPart(quint32 id) = 0;
    virtual IHWPartCombi* GetComponent(quint32 id) = 0;

protected:
    ~IHWFctBlock() = default;
};

} // namespace Hwinfo_ns
