#pragma once
// A copy of a draft device: its configuration comes from the clone finaliser, its hardware
// from the draft, so it has nothing to fit.
#include "BaseDevice.h"

#include <memory>

namespace Krd_ns {

class TCloneDeviceConfig;

class TCloneDevice : public TBaseDevice
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);
    // Sibling ID of the clone configuration inside the device.
    static constexpr quint32 CloneConfigID = 30;

    explicit TCloneDevice(Bo_ns::IBlockObject* parent);
    ~TCloneDevice() override;
    // The values, then the clone configuration unless the filter asks for values only.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void InitNewDevice() override;
    // The draft's name followed by " - Clone"; "Clone" without a draft.
    QString GetDeviceTypeName() override;
    // The master unit's part type of the draft; 0 without a draft or its unit.
    quint32 GetMasterUnitType() override;
    ICloneConfig* GetCloneConfig() override;
    // The configuration the project's clone finaliser generates for this clone alone, copied from
    // the clone's stored stream; false, and the stream untouched, when the generation fails.
    bool WriteConfiguration(QIODevice* stream, Bo_ns::TBFProgressCallback progress, void* progressData) override;
    TCloneDeviceConfig* GetConfig() const { return m_config.get(); }
    // A clone shows nothing of its own in the tree.
    int GetTreeChildCount() override { return 0; }
    Bo_ns::IBlockObject* GetTreeChild(int) override { return nullptr; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TCloneDevice"); }
    qint32 DoUpdateHWFitting(bool) override { return 4; }

private:
    // The draft device as a device of the project's lists; null without one.
    TBaseDevice* GetDraft();

    std::unique_ptr<TCloneDeviceConfig> m_config;
};

} // namespace Krd_ns
