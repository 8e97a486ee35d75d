#pragma once
// The project's documentation data: it holds the object tags and their
// groups. Child 15 of the project root. Main thread only.
#include "KRObject.h"

#include <memory>

namespace Bo_ns {
class IObjectTagManager;
class IUndoManager;
class TObjectTagManager;
} // namespace Bo_ns

namespace Krd_ns {

class IDocuData
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual Bo_ns::IObjectTagManager* GetTagManager() = 0;

protected:
    ~IDocuData() = default;
};

class TDocuData : public TKRObject, public IDocuData
{
public:
    // {6A1D0F42-2C6B-4E8D-A137-550B9C2E6103}
    static constexpr Bo_ns::TQuorClassID ClassID{0x6A1D0F42, 0x2C6B, 0x4E8D, 0xA1, 0x37,
                                                 0x55, 0x0B, 0x9C, 0x2E, 0x61, 0x03};
    static constexpr quint32 BlockID = 15;

    TDocuData(Bo_ns::IBlockObject* parent, Bo_ns::IUndoManager* undo);
    ~TDocuData() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    IKRObject* AsKRO() override { return this; }
    Bo_ns::IObjectTagManager* GetTagManager() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TDocuData"); }

private:
    std::unique_ptr<Bo_ns::TObjectTagManager> m_tags;
};

} // namespace Krd_ns
