#pragma once
// One layer (A to D) of a physical fader: which fader channel it carries
// ("FaderChID", the channel's item ID), its fixed insert ("InsertSource") and
// its pot address (pot type 25, one address while the layer exists). The
// layer's further settings (channel processings) are not kept here yet.
// Lives in the fader's vector "&Layers", sibling ID = layer index. Main thread only.
#include "AudioID.h"
#include "IPotIDProviding.h"
#include "KRObject.h"
#include "SignalProvidingObject.h"

#include <memory>

namespace Krd_ns {

class IFader;
class TPotProviderID;

class ILayer
{
public:
    // The layer index 0 to 3 (its sibling ID).
    virtual quint32 GetLayerIndex() = 0;
    // The fader that owns the layer, or null.
    virtual IFader* GetOwningFader() = 0;

protected:
    virtual ~ILayer() = default;
};

class TLayer : public TKRObject, public TSignalProvidingObject, public ILayer, public IPotIDProviding
{
public:
    // {8F207D7A-5A05-4227-B8E4-57BA637A935F}
    static const Bo_ns::TQuorClassID ClassID;
    static constexpr quint32 PotType = 25;

    explicit TLayer(Bo_ns::IBlockObject* parent);
    ~TLayer() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("Layer"); }
    void InitNew() override;
    void BeforeDelete() override;
    void OnIDChanged(quint32 oldID, quint32 newID) override;

    quint32 GetLayerIndex() override { return GetID(); }
    IFader* GetOwningFader() override;

    TAudioID& InsertSource() { return m_insertSource; }

    // IPotIDProviding
    quint32 GetPotProviderCount() override { return 1; }
    IPotProviderID* GetPotProvider(bool) override;
    TPotProviderID* GetLayerPotProvider() const { return m_pot.get(); }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TLayer"); }

private:
    // The fader's label and the layer's letter.
    QString PotName();

    TAudioID m_insertSource;
    quint32 m_faderChID = 0;
    std::unique_ptr<TPotProviderID> m_pot;
};

} // namespace Krd_ns
