#pragma once
// The contents of a project's resource files, in file sets of content
// streams; stored with the project and also written as a stream of its own
// (file kind "QRC8"). Made by the file manager, not by class ID. Main thread only.
#include "KRObject.h"

#include "BlockFilter.h"

#include <memory>

class QIODevice;

namespace Krd_ns {

class IKRFileSet;
class TKRFileSet;
class TKRObjectVec;

class IKRFileRessourceContainer
{
public:
    virtual IKRObject* AsKRO() = 0;
    // The value is the stream header's write time; true when the filter's status is 0.
    virtual bool SaveToStream(QIODevice* stream, quint32 value) = 0;
    virtual bool LoadFromStream(QIODevice* stream) = 0;
    // CRC-32 of the decimal IDs of file set 0's streams, as UTF-16 text.
    virtual quint32 CalcContainerID() = 0;
    // Adds each set with its ID and unique name; answers the number of sets.
    virtual int ListFileSets(Bo_ns::TObjectsList* list) = 0;
    virtual IKRFileSet* GetFileSet(quint32 id) = 0;

protected:
    ~IKRFileRessourceContainer() = default;
};

class TKRFileRessourceContainer : public TKRObject, public IKRFileRessourceContainer
{
public:
    // The container's own stream: file kind and flags (CRC, stream kept, write time given).
    static constexpr const char16_t* FileKind = u"QRC8";
    static constexpr quint32 StreamFlags = 0x2006;
    // Own file version, lowest software, lowest firmware and lowest accepted file version.
    static const Bo_ns::TBlockFilterVersion& StreamVersion();

    TKRFileRessourceContainer(Bo_ns::IBlockObject* parent, quint32 id);
    ~TKRFileRessourceContainer() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void BeforeIO(Bo_ns::TBlockFilter* filter) override;

    IKRObject* AsKRO() override { return this; }
    bool SaveToStream(QIODevice* stream, quint32 value) override;
    bool LoadFromStream(QIODevice* stream) override;
    quint32 CalcContainerID() override;
    int ListFileSets(Bo_ns::TObjectsList* list) override;
    IKRFileSet* GetFileSet(quint32 id) override;

    // The filter's status of reading the stream (0 when read whole).
    using TKRObject::ReadFromStream;
    qint16 ReadFromStream(QIODevice* stream);
    TKRFileSet* GetFileSet0();
    // The write time of the last stream read or written.
    quint32 GetStreamValue() const { return m_streamValue; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKRFileRessourceContainer"); }

private:
    std::unique_ptr<TKRObjectVec> m_fileSets;
    quint32 m_containerID = 0;
    quint32 m_streamValue = 0;
};

} // namespace Krd_ns
