#pragma once
// The drag object of the TFT view designer: the dragged controls' edit objects, the drag's mode
// and the drop rectangle ("DROPRECT_X/Y/W/H") that the designer, its drawer and the TFT view
// elements' controller share. Main thread only.
#include "TQuorEditCtrlDragObject.h"

#include <QPoint>

namespace Krd_ns {
class IKRObject;
class ITFTControl;
} // namespace Krd_ns

class TQuorTFTCtrlDragObject : public TQuorEditCtrlDragObject
{
public:
    enum TMode : int32_t
    {
        dmNone = 0,
        dmNewControl = 1, // a control type is dragged in from the element list
        dmMove = 4,
        dmResize = 5,
    };

    // Without size properties a dragged-in type is this big, in cells.
    static constexpr int kDefaultWidth = 4;
    static constexpr int kDefaultHeight = 2;

    TQuorTFTCtrlDragObject(QObject* control, TQuorEditControllerBase* source);

    // Drops the temporary rectangles of the carried controls, then the base reset; the start
    // control, the grab offset, the mode and the control type are cleared.
    void Reset() override;

    // The four drop-rectangle parameters, added together as fixed parameters when missing.
    void EnsureDropRect();
    int32_t GetDropX();
    int32_t GetDropY();
    uint32_t GetDropW();
    uint32_t GetDropH();
    void SetDropX(int32_t value);
    void SetDropY(int32_t value);
    void SetDropW(uint32_t value);
    void SetDropH(uint32_t value);

    // Keeps the type and reads its sizes: "DefaultWidth", "DefaultHeight", "MinWidth",
    // "MinHeight", "MaxWidth", "MaxHeight" as 8-bit values; a missing width is 4, a height 2.
    void ReadControlTypeSizes(Krd_ns::IKRObject* type);

    int32_t Left = 0;
    int32_t Top = 0;
    Krd_ns::ITFTControl* StartControl = nullptr;
    int32_t Mode = dmNone;
    QPoint GrabOffset;
    QPoint MinSize;
    QPoint MaxSize;
    QPoint DefaultSize;
    Krd_ns::IKRObject* ControlType = nullptr;
};
