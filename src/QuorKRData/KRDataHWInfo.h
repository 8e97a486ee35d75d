#pragma once
// The project's record of the hardware-information data set it was built
// against: the data-set version, the version replaced last, and a stored copy
// of the data set, so that a project file carries the hardware description
// it needs. Held by the project's global data. Main thread only.
#include "KRObject.h"

#include <memory>

namespace Bo_ns {
class TBlockStream;
}

namespace Krd_ns {

class IKRDataHWInfo
{
public:
    virtual ~IKRDataHWInfo() = default;
    virtual IKRObject* AsKRO() = 0;
    virtual Bo_ns::TBlockStream* GetDataSetStream() = 0;
    virtual quint32 GetProjectHWInfoVersion() = 0;
    // False when the version is the current one; else the old one becomes
    // the declined version and the copy is refreshed before the next save.
    virtual bool SetProjectHWInfoVersion(quint32 version) = 0;
};

class TKRDataHWInfo : public TKRObject, public IKRDataHWInfo
{
public:
    static const Bo_ns::TQuorClassID ClassID;
    // Origin of a data set loaded from a project.
    static constexpr quint32 OriginProject = 4;
    static constexpr quint32 MsgDataSetNotLoaded = 0x20000000;
    static constexpr quint32 UnofficialMark = 0xFFFF;

    TKRDataHWInfo(Bo_ns::IBlockObject* parent, quint32 id = 0, bool flag = false, quint32 options = 0);
    ~TKRDataHWInfo() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetPartName() override { return QStringLiteral("HWInfoDataBase"); }
    bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }

    IKRObject* AsKRO() override { return this; }
    Bo_ns::TBlockStream* GetDataSetStream() override { return m_dataSet.get(); }
    quint32 GetProjectHWInfoVersion() override { return m_projectVersion; }
    bool SetProjectHWInfoVersion(quint32 version) override;

    quint32 GetDeclinedHWInfoVersion() const { return m_declinedVersion; }
    bool NeedsRefresh() const { return m_refresh; }
    // True when the recorded data set is an unofficial one (its lower 16 bits all set): a project
    // linked to it must not reach customers.
    bool IsUnofficial() const { return (m_projectVersion & UnofficialMark) == UnofficialMark; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKRDataHWInfo"); }

private:
    void ReadDataSet(Bo_ns::TBlockFilter* filter);
    void WriteDataSet(Bo_ns::TBlockFilter* filter);
    // Selects the project's version; a change of the active data set rebuilds the project's ID providers.
    void SelectProjectVersion();

    std::unique_ptr<Bo_ns::TBlockStream> m_dataSet;
    quint32 m_projectVersion = 0;
    quint32 m_declinedVersion = 0;
    bool m_refresh = false;
};

} // namespace Krd_ns
