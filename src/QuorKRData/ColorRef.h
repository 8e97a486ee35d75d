#pragma once
// The one-byte colour reference held by every property of type "KR5_COLOR":
// the colour-code ID in bits 0-6 ("__color_idx") and a flash flag in bit 7
// ("flash"). It lives as long as the property value that holds it; whether its
// ID names a colour code is the caller's business. Main thread only.
#include "KRObject.h"

#include "QuorClassID.h"

namespace Krd_ns {

class IColorRef
{
public:
    virtual IKRObject* AsKRO() = 0;

protected:
    virtual ~IColorRef() = default;
};

class TColorRef : public TKRObject, public IColorRef
{
public:
    // {7A560B0D-9471-4AAA-A627-1940B7E4D7FA}
    static constexpr Bo_ns::TQuorClassID ClassID{0x7A560B0D, 0x9471, 0x4AAA, 0xA6, 0x27,
                                                 0x19, 0x40, 0xB7, 0xE4, 0xD7, 0xFA};
    // White, steady.
    static constexpr quint8 DefaultData = 0x0F;
    static constexpr quint8 IndexMask = 0x7F;
    static constexpr quint8 FlashBit = 0x80;

    // The factory's form: class parameter 1, a text, is the default (see TakeDefault).
    TColorRef(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);
    ~TColorRef() override;

    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);

    // IQuorClass: a new colour reference of the same class information with the same byte.
    Bo_ns::IQuorClass* Clone() override;
    bool CanClone() override { return true; }

    // TBlockObject: the single byte "Data", no value group, no child.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    int GetFixedBlockSize() const override { return 1; }

    // TKRObject
    void AssignFrom(Bo_ns::IQuorEditObject* source) override;
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;

    // IColorRef
    IKRObject* AsKRO() override { return this; }

    // The change event of "__color_idx": after a change (kind 2) the object that holds this
    // reference hears of it, when it watches the property.
    void OnIndexChanged(Bo_ns::IQuorProperty* property, const Bo_ns::TQuorPropertyData& oldValue,
                        const Bo_ns::TQuorPropertyData& newValue, int kind);

    quint8 GetData() const { return m_data; }
    void SetData(quint8 data);
    quint8 GetColorIndex() const { return m_data & IndexMask; }
    bool IsFlashing() const { return (m_data & FlashBit) != 0; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TColorRef"); }

private:
    void CreateColorProperties();
    // A text with ":" assigns the properties it names ("$__color_idx:2;$flash:1");
    // any other text is an expression whose value becomes the whole byte.
    void TakeDefault(const QString& text);

    quint8 m_data = DefaultData;
};

} // namespace Krd_ns
