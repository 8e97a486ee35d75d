#pragma once
// A downmix turns a 5.1 signal (six multi-channel sources) into a stereo
// signal with one DSP plug-in of the function "5.1 Downmix", whose parameters
// it shows as its "PARAMS" properties. Lives in the audio system's vector
// "&Downmixes". Main thread only.
#include "AudioID.h"
#include "KRObject.h"
#include "SignalProvidingObject.h"

#include "DSPPluginVec.h"

#include "BVIVector.h"

namespace Krd_ns {

class IDownmix
{
public:
    virtual ISignalProvidingObject* AsSignalProvider() = 0;
    virtual IKRObject* AsKRO() = 0;
    // The DSP plug-ins; plug-in 0 is the downmix's.
    virtual Quordspinfo_ns::TDSPPluginVec* GetPlugins() = 0;
    virtual Bo_ns::TBVIVector<TAudioID>* GetMCSources() = 0;

protected:
    virtual ~IDownmix() = default;
};

class TDownmix : public TKRObject, public TSignalProvidingObject, public IDownmix
{
public:
    // {06574271-6E4D-4CFD-A47C-178F384A7839}
    static const Bo_ns::TQuorClassID ClassID;
    static constexpr quint32 PluginsID = 2;
    static constexpr quint32 MCSourcesID = 3;
    static constexpr quint32 DownmixFunction = 58;
    // The first instance of the function.
    static constexpr quint8 PluginInstance = 1;
    static constexpr quint16 MCSourcesGroup = 3;
    static constexpr quint16 ParamsGroup = 5;

    explicit TDownmix(Bo_ns::IBlockObject* parent);
    ~TDownmix() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("DMX"); }
    void AssignFrom(Bo_ns::IQuorEditObject* source) override;
    void InitNew() override;
    void BeforeDelete() override;

    ISignalProvidingObject* AsSignalProvider() override { return this; }
    IKRObject* AsKRO() override { return this; }
    Quordspinfo_ns::TDSPPluginVec* GetPlugins() override { return &m_plugins; }
    Bo_ns::TBVIVector<TAudioID>* GetMCSources() override { return &m_mcSources; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TDownmix"); }

private:
    // Names the sources and makes the "MC_SOURCES" and "PARAMS" properties again.
    void RebuildProperties();
    // Plug-in 0, null when the list is empty.
    Quordspinfo_ns::IDSPPlugin* GetPlugin();

    Quordspinfo_ns::TDSPPluginVec m_plugins;
    Bo_ns::TBVIVector<TAudioID> m_mcSources;
};

} // namespace Krd_ns
