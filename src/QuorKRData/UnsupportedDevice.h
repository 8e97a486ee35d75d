#pragma once
// The placeholder of a device the program does not support: it keeps its name and numbers.
#include "BaseDevice.h"

namespace Krd_ns {

class TUnsupportedDevice : public TBaseDevice
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);
    explicit TUnsupportedDevice(Bo_ns::IBlockObject* parent);
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void InitNewDevice() override;
    // A placeholder shows nothing of its own in the tree.
    int GetTreeChildCount() override { return 0; }
    Bo_ns::IBlockObject* GetTreeChild(int) override { return nullptr; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TUnsupportedDevice"); }
};

} // namespace Krd_ns
