#pragma once
// One layer (A to D) of a physical fader: which fader channel it carries
// ("FaderChID", the channel's item ID) and its fixed insert ("InsertSource").
// The layer's further settings (channel processings) are not kept here yet.
// Lives in the fader's vector "&Layers", sibling ID = layer index. Main thread only.
#include "AudioID.h"
#include "KRObject.h"
#include "SignalProvidingObject.h"

namespace Krd_ns {

class IFader;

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

class TLayer : public TKRObject, public TSignalProvidingObject, public ILayer
{
public:
    // {8F207D7A-5A05-4227-B8E4-57BA637A935F}
    static const Bo_ns::TQuorClassID ClassID;

    explicit TLayer(Bo_ns::IBlockObject* parent);
    ~TLayer() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("Layer"); }
    void BeforeDelete() override;

    quint32 GetLayerIndex() override { return GetID(); }
    IFader* GetOwningFader() override;

    TAudioID& InsertSource() { return m_insertSource; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TLayer"); }

private:
    TAudioID m_insertSource;
    quint32 m_faderChID = 0;
};

} // namespace Krd_ns
