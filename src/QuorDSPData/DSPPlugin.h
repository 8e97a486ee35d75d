#pragma once
// The DSP plug-in object of a project: a plug-in instance that owners keep in
// their plug-in lists and the class registry makes by its class ID. Stored as
// an empty "Values" block and its parameter words ("&Parameters").
#include "BaseDSPPlugin.h"
#include "IDSPPlugin.h"

#include "QuorClass.h"
#include "QuorEditObject.h"

namespace Quordspinfo_ns {

class TDSPPlugin : public Bo_ns::IQuorClass,
                   public TBaseDSPPlugin,
                   public Bo_ns::TQuorEditObject,
                   public IDSPPlugin
{
public:
    // {05C1BE61-77C8-49D3-8524-950C3182B956}
    static constexpr Bo_ns::TQuorClassID ClassID{0x05C1BE61, 0x77C8, 0x49D3, 0x85, 0x24, 0x95,
                                                 0x0C,       0x31,   0x82,   0xB9, 0x56};

    explicit TDSPPlugin(Bo_ns::IBlockObject* parent);
    ~TDSPPlugin() override;

    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override { return TBaseDSPPlugin::DoIOObject(filter); }

    // IQuorEditObject: the editors name a plug-in by its name; it cannot be renamed.
    QString GetName() const override { return TBaseDSPPlugin::GetName(); }
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(Bo_ns::IQuorEditObject*) override {}

    // IDSPPlugin
    Bo_ns::IBlockObject* AsBlockObject() override { return this; }
    Bo_ns::IQuorEditObject* AsEditObject() override { return this; }
    Bo_ns::IQuorClass* AsClass() override { return this; }
    bool Init(quint16 functionID, quint8 instance) override
    {
        return TBaseDSPPlugin::Init(functionID, instance);
    }
    quint16 GetFunctionID() const override { return TBaseDSPPlugin::GetFunctionID(); }
    QString GetParamsText() override { return TBaseDSPPlugin::GetParamsText(); }
    bool GetParamInfo(int index, TDSPParamInfo& info) override
    {
        return TBaseDSPPlugin::GetParamInfo(index, info);
    }
    bool SetParm(int index, qint32 value, bool allWords) override
    {
        return TBaseDSPPlugin::SetParm(index, value, allWords);
    }
    quint32 GetParamLong(quint32 word) override { return TBaseDSPPlugin::GetParamLong(word); }
    bool SetParamLong(quint32 word, quint32 value) override
    {
        return TBaseDSPPlugin::SetParamLong(word, value);
    }
    qint32 GetParm(int index) override { return TBaseDSPPlugin::GetParm(index); }
    const TDSPPlugInInfo* GetPlugInInfo() const override { return TBaseDSPPlugin::GetPlugInInfo(); }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Quordspinfo_ns::TDSPPlugin"); }
};

} // namespace Quordspinfo_ns
