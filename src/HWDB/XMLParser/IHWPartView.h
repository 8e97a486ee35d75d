#pragma once
// A drawing of a hardware part: bounding box, options and paint commands.
#include <QtGlobal>

namespace Hwinfo_ns {

class IHWInfo;
class IHWPaintCmd;
class IHWPartInfo;

class IHWPartView
{
public:
    virtual IHWInfo* AsHWInfo() = 0;
    // Whether the view's key value "HIDDEN_SUBPARTS" lists the number.
    virtual bool IsSubPartHidden(quint32 number) = 0;
    // The part the view belongs to; null when it has none.
    virtual IHWPartInfo* GetViewPart() = 0;
    // The view's own command with the ID; null when it holds none.
    virtual IHWPaintCmd* GetPaintCmd(quint32 id) = 0;

protected:
    ~IHWPartView() = default;
};

} // namespace Hwinfo_ns
