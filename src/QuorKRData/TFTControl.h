#pragma once
// A TFT control: one element on a TFT view. Its kind ("ElemType", list
// "TFT_ELEMENT_TYPES") selects the XML definition "TFT_ELEMENT_TYPE.<define>"
// that gives its properties; the kind's list entry gives its size limits.
// A button carries a key and a logic address, an up/down element a pot
// address. Lives in its view's "&Controls", its sibling ID being its
// identity there. Main thread only.
#include "IEncoder.h"
#include "IKeyCarrier.h"
#include "ILogicIDProviding.h"
#include "IPotIDProviding.h"
#include "ITFTControl.h"
#include "KRXMLObject.h"

#include "IItemIDProviding.h"

#include <memory>
#include <optional>

namespace Bo_ns {
class TItemIDProvider;
}

namespace Krd_ns {

class TTFTView;

class TTFTControl : public TKRXMLObject,
                    public ITFTControl,
                    public IEncoder,
                    public IKeyCarrier,
                    public Bo_ns::IItemIDProviding,
                    public ILogicIDProviding,
                    public IPotIDProviding
{
public:
    // {1F6CA289-17FE-46B2-A165-DC35E9E58944}
    static constexpr Bo_ns::TQuorClassID ClassID{0x1F6CA289, 0x17FE, 0x46B2, 0xA1, 0x65,
                                                 0xDC, 0x35, 0xE9, 0xE5, 0x89, 0x44};
    static constexpr const char* GenericClassName = "TFT_ELEMENT_TYPE.GENERIC";
    static constexpr const char* DefineNamespace = "TFT_ELEMENT_TYPE";
    static constexpr quint16 DefaultFaderSel = 0x40FF;
    // What an up/down element's pot is called until the element names it.
    static constexpr const char* UpDownLabel = "UpDown";
    // Files from this version on keep the kinds' size limits while they are read.
    static constexpr quint32 SizeLimitsVersion = 0x08006500;
    // The device logic's source that a transparent element shows until told otherwise: "Device Running".
    static constexpr quint32 DeviceRunningSource = 3;
    // One grid cell is 5 x 5 pixels.
    static constexpr int CellPixels = 5;

    explicit TTFTControl(Bo_ns::IBlockObject* parent);
    ~TTFTControl() override;

    // TKRObject
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void InitNew() override;
    void BeforeDelete() override;
    QString GetTypeName() const override { return QStringLiteral("Element"); }
    QString GetLabel() const override;
    QString GetDefaultLabel() const override;
    QString GetDisplayName() override;
    using TKRObject::GetDisplayName;
    void AssignFrom(Bo_ns::IQuorEditObject* source) override;
    using TKRObject::GetIOUnit;

    // TKRXMLObject: the definition follows "ElemType".
    QString GetTypePropertyName() override { return QStringLiteral("ElemType"); }
    void RefreshXMLClass() override;
    bool ExecuteXMLHandler(Bo_ns::IQuorProperty* property, int event, const QString& text,
                           const Bo_ns::TQuorPropertyData& oldValue,
                           const Bo_ns::TQuorPropertyData& newValue) override;

    // ITFTControl
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    Bo_ns::IQuorXMLDefined* AsXMLDefined() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    IKRObject* AsKRO() override { return this; }
    IKeyCarrier* AsKeyCarrier() override { return this; }
    IPotIDProviding* AsPotIDProviding() override { return this; }
    bool SetElemType(quint16 value) override;
    quint16 GetElemType() override;
    TTFTRect GetRect(int mode) override;
    IKey* GetKey() override;
    bool LiesWithin(const TTFTRect& rect) override;
    bool Intersects(const TTFTRect& rect) override;
    QPoint GetPosition() override;
    bool SetPosition(qint32 x, qint32 y) override;
    QPoint GetSize() override;
    bool SetSize(quint8 width, quint8 height) override;
    bool IsResizable() override;
    bool Scale(quint32 oldWidth, quint32 newWidth, quint32 oldHeight, quint32 newHeight, bool force,
               bool scaleEdges) override;
    bool CanScale(quint32 oldWidth, quint32 newWidth, quint32 oldHeight, quint32 newHeight, bool& fits,
                  bool& sizeOK) override;
    QString GetEncoderLabel() override;
    ITFTScheme* GetScheme() override;
    bool SetRect(const TTFTRect& rect) override;
    IKRObject* GetKindEntry() override;
    quint32 GetColorIndex(const QString& propertyName) override;
    ITFTView* GetView() override;
    void ConvertOldButton(quint16 firstKeyAddress) override;
    void ImportFrom(ITFTControl* source, ITFTImportExportControl* control) override;
    quint32 GetStackRank() override;
    void SetDragRect(qint32 left, qint32 top, qint32 right, qint32 bottom) override;
    void ClearDragRect() override;

    // IEncoder
    QString GetEncoderLabel(bool withSide) override;
    quint32 GetAddrOffset() override { return 0; }
    IPotProviderID* GetPotProvider() override;
    quint32 GetLocalNumber(quint32) override { return 0; }
    IIOUnit* GetIOUnit(bool) override { return nullptr; }
    quint32 GetPotType() override;

    // IKeyCarrier
    const IKRObject* AsKRO() const override { return this; }
    ILogicProviderID* GetKeysProvider() override;
    qint32 GetKeyLogicBase() override { return -4; }
    void UpdateKeysProviderCount() override;
    IKey* GetKey(quint32) override { return GetKey(); }
    IKey* GetKeyAt(qint32) override { return GetKey(); }
    qint32 IndexOfKey(IKey* key) override;
    qint32 GetKeyCount() override;
    IKey* GetOrAddKey(quint32, quint8) override { return GetKey(); }
    void ReleaseKey(IKey**) override {}
    bool CanEditKey(IKey*) override { return false; }
    bool DeleteKey(IKey**) override { return false; }
    bool OwnsKey(IKey*) override { return true; }
    bool InsertIndependentKey(quint32) override { return false; }
    quint32 GetIndependentKeyInfo() override { return 0; }
    bool DeleteIndependentKey(quint32) override { return false; }
    bool IsKeyFunctionAllowed(quint8 position, quint16 functionID) override;
    bool UsesDefaultUnit() override { return false; }
    quint32 GetMaxFaderLayers() override { return 1; }
    qint32 GetKeyCarrierType() override;
    Bo_ns::IBaseObjectVector* GetKeyVector() override { return nullptr; }
    const Bo_ns::IBaseObjectVector* GetKeyVector() const override { return nullptr; }
    quint32 GetCarrierPartType() override { return 3933; }
    QString GetKeyPath(IKey* key, quint8 flag) override;
    qint32 GetKeyContextKind() override { return 1; }

    // IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;
    // ILogicIDProviding: a button's "LPID".
    quint32 GetLogicProviderCount(bool rangesOnly) override;
    ILogicProviderID* GetLogicProvider(quint32 index, bool rangesOnly) override;
    // IPotIDProviding: an up/down element's "PotProviderID".
    quint32 GetPotProviderCount() override;
    IPotProviderID* GetPotProvider(bool base) override;

    // IFixEncoders, for the domain's repair of colliding pot ranges: the first gives up the
    // up/down element's pot range, the second names its pot after the element.
    void FixEncoders() override;
    void FixEncoderLinks() override;

    // The button grid of a button list 2015; true when a count changed.
    bool UpdateButtonGrid();
    // A transparent element's "Logic1" becomes the device's running logic (when the device has one).
    void SetDeviceRunningLogic();
    // Gives the up/down element's pot the label; the pot is made when the device has none at
    // the element's address.
    void LabelPot(const QString& label);
    bool HasDragRect() const { return m_dragRect.has_value(); }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TTFTControl"); }

private:
    void DeclareProperties();
    void UpdateXMLDefinition();
    TTFTView* View() const;
    // An attribute of the kind's list entry; the fallback without an entry or attribute.
    qint32 KindAttribute(const QString& name, qint32 fallback);
    bool ApplySizeLimits(const QString& property);
    bool IsReadingBelow(quint32 version) const;

    std::unique_ptr<Bo_ns::TItemIDProvider> m_provider;
    std::optional<TTFTRect> m_dragRect;
    // The version of the data being read; 0 outside a read.
    quint32 m_readVersion = 0;
};

} // namespace Krd_ns
