#pragma once
// One page of a TFT screen: a grid of 5 x 5 pixel cells (at most 255 x 255)
// whose size follows the view type, with the controls placed on it. The TFT
// designer hit-tests and places controls through it. Main thread only.
#include "TFTRect.h"

#include <QtGlobal>

namespace Bo_ns {
class IItemIDProviding;
}

namespace Quorpaint_ns {
class TQuorBitmap;
}

namespace Krd_ns {

class IKeyCarrier;
class IKRObject;
class ITFTControl;
class ITFTScheme;
class TKRFlexKeyPosButtonRefs;
class TKRObjectVec;

// View types (the defines of "TFT_VIEW_TYPE").
enum TTFTViewType : quint8
{
    TVT_FADER = 0,
    TVT_MASTER = 1,
    TVT_MASTER30 = 2,
    TVT_MASTER10 = 3,
    TVT_NONE = 255,
};

// Design types (the defines of "TFT_PREVIEW"): the TFT hardware the preview imitates.
enum TTFTPreviewType : quint8
{
    TPT_DEFAULT = 0,
    TPT_MASTER3947 = 1,
    TPT_MASTER3921 = 2,
    TPT_FADER3947 = 3,
    TPT_FADER3921 = 4,
    TPT_MASTER3933 = 5,
    TPT_FADER3933 = 6,
    TPT_FADER3921_5 = 7,
    TPT_FADER3921_6 = 8,
};

class ITFTView
{
public:
    // The cells of the grid map: 255 x 255, cell (x, y) at y * 255 + x.
    static constexpr int GridSize = 255;
    static constexpr quint16 FreeCell = 0xFFFF;

    virtual ITFTControl* GetControl(quint32 index) = 0;
    virtual IKRObject* AsKRO() = 0;
    virtual IKeyCarrier* AsKeyCarrier() = 0;
    // One undo step "Add TFT Control"; the new control of the element type at the rectangle.
    virtual ITFTControl* AddControl(quint16 elemType, const TTFTRect& rect, ITFTControl* templ) = 0;
    virtual TKRObjectVec* GetControls() = 0;
    virtual ITFTScheme* GetScheme() = 0;
    virtual quint8 GetWidth() = 0;
    virtual quint8 GetHeight() = 0;
    virtual ITFTControl* GetControlAt(qint32 x, qint32 y) = 0;
    virtual quint32 CountControlsOfType(quint16 elemType) = 0;
    // The number of controls that intersect the rectangle; the one control when exactly one does.
    virtual quint32 FindControlInRect(const TTFTRect& rect, ITFTControl** control) = 0;
    // Whether the rectangle can take a control, the ignored one left out; the rectangle shrinks by
    // the controls that span it.
    virtual bool IsAreaFree(TTFTRect& rect, ITFTControl* ignore) = 0;
    virtual quint8 TranslateKindCode(quint8 code) = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProvider() = 0;
    virtual void RebuildGridMap() = 0;
    virtual const quint16* GetGridMap(bool rebuild) = 0;
    virtual bool CanScaleControls(quint32 oldWidth, quint32 newWidth, quint32 oldHeight, quint32 newHeight,
                                  bool& fits, bool& sizeOK) = 0;
    virtual bool ScaleControls(quint32 oldWidth, quint32 newWidth, quint32 oldHeight, quint32 newHeight,
                               bool force, bool keep) = 0;
    virtual quint16 GetKeysProviderID() = 0;
    virtual bool HasBackgroundBitmap() = 0;
    virtual Quorpaint_ns::TQuorBitmap* GetBackgroundBitmap() = 0;
    virtual TKRFlexKeyPosButtonRefs* GetFlexKeyPosButtonRefs() = 0;
    // The view's picture as the designer draws it, kept for the unit painters; owned by the view.
    virtual Quorpaint_ns::TQuorBitmap* GetPicture() = 0;
    // False until a picture was made, and again once the view changed (any thread may read it).
    virtual bool IsPictureValid() = 0;
    virtual void SetPictureValid(bool valid) = 0;

protected:
    virtual ~ITFTView() = default;
};

} // namespace Krd_ns
