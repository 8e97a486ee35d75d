#pragma once
// One set of resource-file contents inside the resource container; set 0
// holds the contents of the project's file items, each under its item's ID.
// Main thread only.
#include "KRObject.h"

#include "BaseObjectVector.h"

#include <memory>

namespace Krd_ns {

class TKRFileRessourceStream;

class IKRFileSet
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual Bo_ns::IBOBaseVector* GetStreams() = 0;
    // The first stream whose content has the CRC, or none.
    virtual TKRFileRessourceStream* FindStreamByCRC(quint32 crc) = 0;

protected:
    ~IKRFileSet() = default;
};

class TKRFileSet : public TKRObject, public IKRFileSet
{
public:
    // {77E1C227-02E2-489D-8E78-CB64AB27CEE1}
    static constexpr Bo_ns::TQuorClassID ClassID{0x77E1C227, 0x02E2, 0x489D, 0x8E, 0x78,
                                                 0xCB, 0x64, 0xAB, 0x27, 0xCE, 0xE1};

    explicit TKRFileSet(Bo_ns::IBlockObject* parent, quint32 id = 0);
    ~TKRFileSet() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    IKRObject* AsKRO() override { return this; }
    Bo_ns::IBOBaseVector* GetStreams() override;
    TKRFileRessourceStream* FindStreamByCRC(quint32 crc) override;

    TKRFileRessourceStream* GetStream(quint32 id);
    // The stream of the ID, appended when there is none.
    TKRFileRessourceStream* ProvideStream(quint32 id);
    bool DeleteStream(quint32 id);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKRFileSet"); }

private:
    std::unique_ptr<Bo_ns::TBaseObjectVector<Bo_ns::IBlockObject>> m_streams;
};

} // namespace Krd_ns
