#pragma once
// A TFT view: one page of a device's TFT screen. A grid of cells whose size,
// key count and preview come from the selected view type (list
// "TFT_VIEW_TYPES"), the controls placed on it ("&Controls", element
// "TFTCONTROL"), the keys of old files ("&Keys"), its item ID in the schema
// "TFT View" and its flexible key-position references. A map of the grid
// tells which control covers a cell. Lives in its scheme's "&Views". Main
// thread only.
#include "ITFTView.h"
#include "KeyCarrierCollector.h"

#include "IItemIDProviding.h"

#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace Bo_ns {
class TItemIDProvider;
}

namespace Krd_ns {

class TTFTControl;

class TTFTView : public TKeyCarrierCollector, public ITFTView, public Bo_ns::IItemIDProviding
{
public:
    // {0530ACD5-558B-4FF1-9883-14E1D74267BD}
    static constexpr Bo_ns::TQuorClassID ClassID{0x0530ACD5, 0x558B, 0x4FF1, 0x98, 0x83,
                                                 0x14, 0xE1, 0xD7, 0x42, 0x67, 0xBD};
    static constexpr quint32 ControlsID = 3;
    static constexpr quint32 FlexKeyPosButtonRefsID = 4;
    // Files before this version kept the buttons as keys of the view.
    static constexpr quint32 ButtonsInControlsVersion = 0x07630000;

    explicit TTFTView(Bo_ns::IBlockObject* parent);
    ~TTFTView() override;

    // TKRObject
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("View"); }
    QString GetDefaultLabel() const override;
    QString GetDisplayName() override { return GetLabel(); }
    using TKRObject::GetDisplayName;
    void AssignFrom(Bo_ns::IQuorEditObject* source) override;
    // Type, design, background picture, group and label of another view.
    void CopyViewValues(TTFTView* other);
    // A new view takes the next free number of its scheme.
    void InitNew() override;
    void BeforeDelete() override;
    bool CanUpdateHWData(quint32 oldVersion, quint32 newVersion) override;

    // IKeyCarrier: the key of the control with the sibling ID.
    IKey* GetKey(quint32 number) override;

    // ITFTView
    ITFTControl* GetControl(quint32 index) override;
    using TKeyCarrierCollector::AsKRO; // the carrier's const face stays
    IKRObject* AsKRO() override { return this; }
    IKeyCarrier* AsKeyCarrier() override { return this; }
    ITFTControl* AddControl(quint16 elemType, const TTFTRect& rect, ITFTControl* templ) override;
    TKRObjectVec* GetControls() override { return m_controls.get(); }
    ITFTScheme* GetScheme() override;
    quint8 GetWidth() override { return m_width; }
    quint8 GetHeight() override { return m_height; }
    ITFTControl* GetControlAt(qint32 x, qint32 y) override;
    quint32 CountControlsOfType(quint16 elemType) override;
    quint32 FindControlInRect(const TTFTRect& rect, ITFTControl** control) override;
    bool IsAreaFree(TTFTRect& rect, ITFTControl* ignore) override;
    quint8 TranslateKindCode(quint8 code) override;
    Bo_ns::IItemIDProviding* AsItemIDProvider() override { return this; }
    void RebuildGridMap() override;
    const quint16* GetGridMap(bool rebuild) override;
    bool CanScaleControls(quint32 oldWidth, quint32 newWidth, quint32 oldHeight, quint32 newHeight, bool& fits,
                          bool& sizeOK) override;
    bool ScaleControls(quint32 oldWidth, quint32 newWidth, quint32 oldHeight, quint32 newHeight, bool force,
                       bool keep) override;
    quint16 GetKeysProviderID() override { return m_keysProviderID; }
    bool HasBackgroundBitmap() override { return m_background.load() != nullptr; }
    Quorpaint_ns::TQuorBitmap* GetBackgroundBitmap() override;
    TKRFlexKeyPosButtonRefs* GetFlexKeyPosButtonRefs() override { return m_flexKeyRefs.get(); }
    Quorpaint_ns::TQuorBitmap* GetPicture() override;
    bool IsPictureValid() override { return m_pictureValid.load(); }
    void SetPictureValid(bool valid) override { m_pictureValid.store(valid); }

    // A change below the view makes its picture old.
    bool NotifyChanged(Bo_ns::IBlockObject* object) override;

    // IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    quint8 GetMaxKeys() const { return m_maxKeys; }
    quint32 GetOptions() const { return m_options; }
    // Takes Width, Height and MaxKeys from the view type's list entry; true when the size changed.
    bool UpdateFromViewType();
    // The after-load step of old files: design type, buttons into the controls, keys dropped.
    void ConvertOldButtons();

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TTFTView"); }

private:
    void DeclareProperties();
    // The change handler of "viewtype": the design type of the entry, then the size.
    bool OnViewTypeChanged();
    TTFTControl* ControlAt(quint32 index) const;

    std::unique_ptr<Bo_ns::TItemIDProvider> m_provider;
    std::unique_ptr<TKRObjectVec> m_controls;
    std::unique_ptr<TKRFlexKeyPosButtonRefs> m_flexKeyRefs;
    quint8 m_width = 0;
    quint8 m_height = 0;
    quint8 m_maxKeys = 0;
    quint32 m_options = 0;
    quint16 m_keysProviderID = 0;
    std::vector<quint16> m_gridMap;
    std::map<quint32, bool> m_scaleCache;
    std::atomic<Quorpaint_ns::TQuorBitmap*> m_background{nullptr};
    std::unique_ptr<Quorpaint_ns::TQuorBitmap> m_picture;
    std::atomic<bool> m_pictureValid{false};
};

} // namespace Krd_ns
