#pragma once
// One group (0 to 2) of a virtual mixer's automatic microphone mixer. It
// carries the automix DSP plug-in, whose "Group" setting always holds the
// group's number; fader channels choose their group through "AMXGroup".
// Main thread only.
#include "KRXMLObject.h"

#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"

#include "DSPPlugin.h"

#include "IItemIDProviding.h"

#include <memory>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class IAutomixGroup
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
    // Null when the group has no plug-in.
    virtual Quordspinfo_ns::IDSPPlugin* GetPlugin() = 0;

protected:
    ~IAutomixGroup() = default;
};

class TAutomixGroup : public TKRXMLObject,
                      public IVirtualMixerVirtualChild,
                      public IAutomixGroup,
                      public Bo_ns::IItemIDProviding
{
public:
    // {E2C3EAA6-BFA9-4A72-9E37-6856C7FE5BD4}
    static constexpr Bo_ns::TQuorClassID ClassID{0xE2C3EAA6, 0xBFA9, 0x4A72, 0x9E, 0x37,
                                                 0x68, 0x56, 0xC7, 0xFE, 0x5B, 0xD4};
    // The automix plug-in: DSP function 0x3D ("Automix Sum"), variant 0; its parameter 5,
    // "Group", is the group.
    static constexpr quint16 PluginFunction = 0x3D;
    static constexpr int GroupSetting = 5;
    static constexpr quint32 PluginID = 0;
    // Schema 80 "AutomixGrp": groups 0 to 2, 3 for none.
    static const Bo_ns::TObjectIDSchema* Schema();

    explicit TAutomixGroup(Bo_ns::IBlockObject* parent);
    ~TAutomixGroup() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void InitNew() override;
    void BeforeDelete() override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    // The stored plug-in always carries the group's number.
    void BeforeIO(Bo_ns::TBlockFilter* filter) override;
    void OnIDChanged(quint32 oldID, quint32 newID) override;
    QString GetTypeName() const override { return QStringLiteral("AMX Group"); }
    // "(AMX Group A)" for group 0, B for 1, ...
    QString GetDefaultLabel() const override;
    void AssignFrom(Bo_ns::IQuorEditObject* source) override;

    // IVirtualMixerVirtualChild: the key is the holding mixer's and cannot be set.
    quint8 GetMixerKey() override;
    bool SetMixerKey(quint8) override { return false; }
    IVirtualMixer* GetVirtualMixer() override;

    // IAutomixGroup
    IKRObject* AsKRO() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    Quordspinfo_ns::IDSPPlugin* GetPlugin() override { return m_plugin.get(); }

    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TAutomixGroup"); }

private:
    void StoreGroupInPlugin(quint32 group);

    std::unique_ptr<Bo_ns::TItemIDProvider> m_provider;
    std::unique_ptr<Quordspinfo_ns::TDSPPlugin> m_plugin;
};

} // namespace Krd_ns
