#pragma once
// A member of the talkback matrix: its label, the label of the device's
// display, its source signal, the logic that marks it on air, and the source
// and destination logic addresses it takes from the matrix device. Its member
// ID is its sibling ID, which it keeps until it goes. Main thread only.
#include "ILogicIDProviding.h"
#include "ITalkbackMember.h"
#include "KRObject.h"
#include "SignalProvidingObject.h"

#include "IItemIDProviding.h"

#include "AudioID.h"
#include "BVarString2.h"
#include "LogicID.h"

#include <memory>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class TLogicProviderID;
class TTalkbackMatrix;

class TTalkbackMember : public TKRObject,
                        public TSignalProvidingObject,
                        public ITalkbackMember,
                        public Bo_ns::IItemIDProviding,
                        public ILogicIDProviding
{
public:
    // {0F68B697-54E2-4DA8-AEFD-CDCA122093D5}
    static constexpr Bo_ns::TQuorClassID ClassID{0x0F68B697, 0x54E2, 0x4DA8, 0xAE, 0xFD,
                                                 0xCD, 0xCA, 0x12, 0x20, 0x93, 0xD5};
    static constexpr quint32 DestLogicType = 21;
    static constexpr quint32 SourceLogicType = 20;
    static constexpr quint32 AudioKind = 17;
    static constexpr quint16 LabelLength = 16;
    static constexpr quint16 LabelLCDLength = 18;
    // Schema 22 "Talk Member": IDs 1 to 254.
    static const Bo_ns::TObjectIDSchema* Schema();
    static const TAudioIDCreationInfo& AudioRecord();

    explicit TTalkbackMember(Bo_ns::IBlockObject* parent);
    ~TTalkbackMember() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void InitNew() override;
    void BeforeDelete() override;
    QString GetTypeName() const override { return QStringLiteral("Talk\\back\\"); }
    // Numbered by the member ID.
    QString GetDefaultLabel() const override { return QStringLiteral("(%1 %2)").arg(GetTypeName()).arg(GetID()); }
    // The matrix device: the member's addresses and signal live there.
    IBaseDevice* GetDevice() override;

    TAudioID& GetSource() { return m_source; }
    // The label is stored in its full width, as the display label is.
    Bo_ns::TBVarString2* GetLabelValue() override { return &m_label; }
    Bo_ns::TBVarString2& GetLCDLabel() { return m_lcd; }
    TTalkbackMatrix* GetMatrix() const;
    TLogicProviderID* GetDestProvider() const { return m_dest.get(); }
    TLogicProviderID* GetSourceProvider() const { return m_src.get(); }
    // With a device and creation: a new signal and new addresses there; with a device and without
    // creation: the signal and the addresses move there; without a device: both are given up.
    void Bind(IBaseDevice* device, bool create);

    // ITalkbackMember
    ISignalProvidingObject* AsSignalProviding() override { return this; }
    IKRObject* AsKRO() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    IBaseDevice* GetMatrixDevice() override;
    // IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;
    // ILogicIDProviding: the destination (0) and the source (1) provider while a matrix device is set.
    quint32 GetLogicProviderCount(bool rangesOnly) override;
    ILogicProviderID* GetLogicProvider(quint32 index, bool rangesOnly) override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TTalkbackMember"); }

private:
    void DeclareProperties();

    TAudioID m_source;
    TLogicID m_redLight;
    Bo_ns::TBVarString2 m_label;
    Bo_ns::TBVarString2 m_lcd;
    std::unique_ptr<TLogicProviderID> m_dest;
    std::unique_ptr<TLogicProviderID> m_src;
    std::unique_ptr<Bo_ns::TItemIDProvider> m_provider;
};

} // namespace Krd_ns
