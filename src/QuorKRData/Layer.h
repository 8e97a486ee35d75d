#pragma once
// One layer (A, B, ...) of a physical fader: the fader channel it carries
// ("FaderChID"), its insert point (one audio range of its own and
// "InsertSource"), three consecutive logic addresses (fader start, PFL, fader
// function), one pot address labelled with the layer's name, and the ordered
// DSP plug-ins inserted into its channel, shared by every layer of the same
// input pool in the same mixer. Lives in the fader's vector "&Layers",
// sibling ID = layer index. Main thread only.
#include "AudioID.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "ILayer.h"
#include "IPotIDProviding.h"
#include "KRObject.h"
#include "ILogicIDProviding.h"
#include "LogicProviderID.h"
#include "SignalProvidingObject.h"

#include <memory>

namespace Quordspinfo_ns {
class TDSPPluginIDs;
}

namespace Krd_ns {

class IFader;
class IFaderCh;
class TPotProviderID;

class TLayer : public TKRObject,
               public TSignalProvidingObject,
               public ILayer,
               public IVirtualMixerVirtualChild,
               public ILogicIDProviding,
               public IPotIDProviding
{
public:
    // {8F207D7A-5A05-4227-B8E4-57BA637A935F}
    static const Bo_ns::TQuorClassID ClassID;
    static constexpr quint32 PotType = 25;
    static constexpr quint32 PluginsID = 2;
    // The logic block: fader start at +0, PFL at +1, fader function at +2.
    static constexpr quint8 FaderStartType = 19;
    static constexpr quint8 PFLType = 7;
    static constexpr quint8 FaderFctType = 8;
    static constexpr quint16 LogicCount = 3;
    // The insert point's range: pre-fader signal, a stereo pair, an input.
    static constexpr quint32 InsertKind = 15;
    static constexpr quint32 InsertFormat = 1;
    static constexpr quint32 InsertChannels = 2;
    // The ID scheme whose empty value means "no pool".
    static constexpr quint32 PoolScheme = 78;

    explicit TLayer(Bo_ns::IBlockObject* parent);
    ~TLayer() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    // From another layer: its values and plug-ins; the layer keeps its own addresses.
    void CopyFrom(Bo_ns::IBlockObject* source, const Bo_ns::TBlockFilterVersion* version) override;
    QString GetTypeName() const override { return QStringLiteral("Layer"); }
    using TKRObject::GetDisplayName;
    // The fader's label directly followed by the layer's letter.
    QString GetDisplayName() override;
    // The stored label, else the display name.
    QString GetLabel() const override;
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
    void InitNew() override;
    void BeforeDelete() override;
    void OnIDChanged(quint32 oldID, quint32 newID) override;

    // The fader that owns the layer, or null.
    IFader* GetOwningFader();
    // The layer's letter: 'A' plus its sibling ID.
    QChar GetLetter() const { return QChar(char16_t(u'A' + GetID())); }
    TAudioID& InsertSource() { return m_insertSource; }
    Quordspinfo_ns::TDSPPluginIDs& Plugins() { return *m_plugins; }
    // The fader channel "FaderChID" refers to, or null.
    IFaderCh* GetFaderChannel();

    // ILayer
    IKRObject* AsKRO() override { return this; }
    TSignalProvidingObject* AsSignalProvidingObject() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    IPotIDProviding* AsPotIDProviding() override { return this; }
    quint32 GetDSPPluginCount(quint8 type) override;
    Bo_ns::IQuorEditObject* AddDSPPlugin(Quordspinfo_ns::TDSPPluginID plugin) override;
    bool RemoveDSPPluginOfType(Quordspinfo_ns::TDSPPluginID plugin) override;
    void CopyDSPPluginsFrom(ILayer* other) override;
    Bo_ns::IBVBaseVector* GetDSPPlugins() override;
    bool IsDSPPluginExcluded(quint8 type) override;
    bool InsertDSPPlugin(quint32 position, Quordspinfo_ns::TDSPPluginID plugin) override;
    bool DeleteDSPPlugin(quint32 position) override;
    bool MoveDSPPlugin(quint32 from, quint32 to) override;

    // IVirtualMixerVirtualChild: the layer belongs to its fader's mixer and cannot leave it.
    quint8 GetMixerKey() override;
    bool SetMixerKey(quint8) override { return false; }
    IVirtualMixer* GetVirtualMixer() override;

    // The base range.
    TLogicProviderID* GetLogicProviderID() { return m_baseLogic.get(); }
    // ILogicIDProviding
    quint32 GetLogicProviderCount(bool base) override { return base ? 1 : LogicCount; }
    // Kinds 0 fader start, 1 PFL, 2 fader function; with base, the base provider.
    TLogicProviderID* GetLogicProvider(quint32 kind, bool base) override;

    // IPotIDProviding
    quint32 GetPotProviderCount() override { return 1; }
    IPotProviderID* GetPotProvider(bool) override;
    TPotProviderID* GetLayerPotProvider() const { return m_pot.get(); }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TLayer"); }

private:
    void OnFaderChannelChanged();
    // After an edit of the list: the other layers of the channel's pool take it over.
    void UpdatePool();
    // Whether the channel is in no pool.
    bool IsNoPool(IFaderCh* channel);
    void RecordUndo(Bo_ns::IBlockObject* object, const QString& caption);

    // Made in this order; the destructor frees the plug-ins first and the base logic provider last.
    std::unique_ptr<Quordspinfo_ns::TDSPPluginIDs> m_plugins;
    std::unique_ptr<TLogicProviderID> m_baseLogic;
    std::unique_ptr<TLogicProviderID> m_faderStartLogic;
    std::unique_ptr<TLogicProviderID> m_pflLogic;
    std::unique_ptr<TLogicProviderID> m_faderFctLogic;
    std::unique_ptr<TPotProviderID> m_pot;
    TAudioID m_insertSource;
};

} // namespace Krd_ns
