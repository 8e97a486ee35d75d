#pragma once
// One element placed on a TFT view: a button, meter, clock, encoder,
// picture and so on, its kind being its element type. The TFT designer and
// the element editors paint, move, resize, copy and delete controls through
// it. Main thread only.
#include "TFTRect.h"

#include <QPoint>
#include <QString>
#include <QtGlobal>

namespace Bo_ns {
class IBlockObject;
class IItemIDProviding;
class IQuorXMLDefined;
} // namespace Bo_ns

namespace Krd_ns {

class IKey;
class IKeyCarrier;
class IKRObject;
class ILogicIDProviding;
class IPotIDProviding;
class ITFTImportExportControl;
class ITFTScheme;
class ITFTView;

// Element types (the defines of "TFT_ELEMENT_TYPE") the code relies on.
enum TTFTElemType : quint16
{
    TET_GENERIC = 0,
    TET_TRANSPARENT = 1,
    TET_BUTTON = 2,
    TET_PPM = 4,
    TET_ENCODER = 11,
    TET_UPDOWN = 14,
    TET_LOUDNESSMETER = 22,
    TET_PPM51 = 23,
    TET_BUTTONLIST2 = 24,
    TET_PICTURE = 27,
};

class ITFTControl
{
public:
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;
    virtual Bo_ns::IQuorXMLDefined* AsXMLDefined() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
    virtual IKRObject* AsKRO() = 0;
    virtual IKeyCarrier* AsKeyCarrier() = 0;
    virtual IPotIDProviding* AsPotIDProviding() = 0;
    virtual bool SetElemType(quint16 value) = 0;
    virtual quint16 GetElemType() = 0;
    // Mode 0 and 1 answer the drag rectangle while one is set; mode 2 always the stored place.
    virtual TTFTRect GetRect(int mode) = 0;
    // The key of a button; null for other kinds.
    virtual IKey* GetKey() = 0;
    virtual bool LiesWithin(const TTFTRect& rect) = 0;
    virtual bool Intersects(const TTFTRect& rect) = 0;
    virtual QPoint GetPosition() = 0;
    virtual bool SetPosition(qint32 x, qint32 y) = 0;
    virtual QPoint GetSize() = 0;
    virtual bool SetSize(quint8 width, quint8 height) = 0;
    virtual bool IsResizable() = 0;
    virtual bool Scale(quint32 oldWidth, quint32 newWidth, quint32 oldHeight, quint32 newHeight, bool force,
                       bool scaleEdges) = 0;
    virtual bool CanScale(quint32 oldWidth, quint32 newWidth, quint32 oldHeight, quint32 newHeight, bool& fits,
                          bool& sizeOK) = 0;
    virtual QString GetEncoderLabel() = 0;
    virtual ITFTScheme* GetScheme() = 0;
    virtual bool SetRect(const TTFTRect& rect) = 0;
    // The list entry of the kind: "Name", "DefaultLabel" and the size limits; null without one.
    virtual IKRObject* GetKindEntry() = 0;
    virtual quint32 GetColorIndex(const QString& propertyName) = 0;
    virtual ITFTView* GetView() = 0;
    // Moves the button data of old files into the control; the first key address of the view.
    virtual void ConvertOldButton(quint16 firstKeyAddress) = 0;
    virtual void ImportFrom(ITFTControl* source, ITFTImportExportControl* control) = 0;
    // 1 for the last control of the view.
    virtual quint32 GetStackRank() = 0;
    virtual void SetDragRect(qint32 left, qint32 top, qint32 right, qint32 bottom) = 0;
    virtual void ClearDragRect() = 0;

protected:
    virtual ~ITFTControl() = default;
};

// The view of the control as block object; null without a control or view.
Bo_ns::IBlockObject* TFTViewObjectOf(ITFTControl* control);

} // namespace Krd_ns
