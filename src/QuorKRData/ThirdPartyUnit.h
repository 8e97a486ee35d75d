#pragma once
// A unit of another maker attached to a device (a box whose inputs and outputs are wired to the
// console): it takes part in the signal naming and routing through its two signal ranges and
// its channels, but carries no hardware configuration. Kept in the device's list
// "ThirdPartyUnit"; its further properties come from the XML definition "TThirdPartyUnit".
// Main thread only.
#include "IThirdPartyUnit.h"
#include "KRXMLObject.h"
#include "SignalProvidingObject.h"

#include "IItemIDProviding.h"

#include "BVarString2.h"

#include <memory>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class TKRObjectVec;

class TThirdPartyUnit : public TKRXMLObject,
                        public TSignalProvidingObject,
                        public IThirdPartyUnit,
                        public Bo_ns::IItemIDProviding
{
public:
    // {8BE7DBA9-2B7D-4887-8722-6E2FB766C487}
    static constexpr Bo_ns::TQuorClassID ClassID{0x8BE7DBA9, 0x2B7D, 0x4887, 0x87, 0x22,
                                                 0x6E,       0x2F,   0xB7,   0x66, 0xC4, 0x87};
    static constexpr quint32 ChannelsID = 2;
    // The kind and format of both signal ranges.
    static constexpr quint32 AudioKind = 63;
    static constexpr quint32 AudioFormat = 3;
    static constexpr quint16 AssignedUnitLength = 127;
    // Schema 116 "ThirdPartyUnit": numbers 1 to 65520.
    static const Bo_ns::TObjectIDSchema* Schema();

    explicit TThirdPartyUnit(Bo_ns::IBlockObject* parent);
    ~TThirdPartyUnit() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void InitNew() override;
    void BeforeDelete() override;
    // A unit takes nothing over from another object.
    void CopyFrom(Bo_ns::IBlockObject*, const Bo_ns::TBlockFilterVersion*) override {}
    QString GetTypeName() const override { return QStringLiteral("Sel"); }
    // With the long form, after the device's description and ".".
    QString GetLongDescription(bool longForm);
    TKRObjectVec* GetChannels() const { return m_channels.get(); }

    // IThirdPartyUnit
    ISignalProvidingObject* AsSignalProviding() override { return this; }
    IKRObject* AsKRO() override { return this; }
    void CreateSignals(quint32 inputs, quint32 outputs) override;
    QString GetAssignedUnit() override { return m_assignedUnit.GetText(); }
    void SetAssignedUnit(const QString& text) override { m_assignedUnit.SetText(text); }
    IKRChannel* AddChannel(quint32 index, quint32 direction, const QString& label) override;
    IKRChannel* GetChannel(quint32 index, quint32 direction) override;
    void RemoveChannel(quint32 index, quint32 direction) override;
    quint32 CountChannels(quint32 direction) override;
    // IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TThirdPartyUnit"); }

private:
    // The direction of the channel: the output bit of its audio ID.
    static quint32 DirectionOf(IKRChannel* channel);

    Bo_ns::TBVarString2 m_assignedUnit;
    std::unique_ptr<TKRObjectVec> m_channels;
    std::unique_ptr<Bo_ns::TItemIDProvider> m_provider;
};

} // namespace Krd_ns
