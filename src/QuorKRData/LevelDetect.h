#pragma once
// A level detector of a device: watches one to six audio signals and offers
// a level source and a correlation source, two consecutive addresses of one
// range. Mode 2 is the loudness mode (levels in LU, any format); the other
// modes take mono or stereo only. Lives in the device logic's "&LevelDetects".
// Main thread only.
#include "AudioID.h"
#include "ILogicIDProviding.h"
#include "ILogicSourceNaming.h"
#include "KRXMLObject.h"

#include "BVIVector.h"
#include "IItemIDProviding.h"

#include <memory>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class TLogicProviderID;

class ILevelDetect
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;
    virtual Bo_ns::TBVIVector<TAudioID>* GetMCSources() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
    // Assigns the reference's value to source index; 0 past the sources.
    virtual int SetMCSource(quint32 index, const TAudioID& source) = 0;

protected:
    virtual ~ILevelDetect() = default;
};

class TLevelDetect : public TKRXMLObject,
                     public ILevelDetect,
                     public Bo_ns::IItemIDProviding,
                     public ILogicIDProviding,
                     public ILogicSourceNaming
{
public:
    // {FD9B0A7D-4DFB-40B4-8413-FDD19A6DF120}
    static constexpr Bo_ns::TQuorClassID ClassID{0xFD9B0A7D, 0x4DFB, 0x40B4, 0x84, 0x13,
                                                 0xFD, 0xD1, 0x9A, 0x6D, 0xF1, 0x20};
    static constexpr quint32 LevelKind = 13;
    static constexpr quint32 CorrelationKind = 11;
    static constexpr quint32 MCSourcesID = 2;
    static constexpr quint8 LoudnessMode = 2;
    // Older files hold the values without a "Values" block.
    static constexpr qint64 ValuesBlockVersion = 0x07040000;
    static const Bo_ns::TObjectIDSchema* Schema();
    // The number of sources of a format: mono 1, stereo 2, 5.1 6, 7.1 none.
    static quint32 ChannelCount(quint8 format);

    explicit TLevelDetect(Bo_ns::IBlockObject* parent);
    ~TLevelDetect() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    void InitNew() override;
    void BeforeDelete() override;
    void AssignFrom(Bo_ns::IQuorEditObject* other) override;
    QString GetTypeName() const override { return QStringLiteral("LV"); }
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
    quint32 GetEditObjectFlags() const override { return 1; }

    // ILevelDetect
    IKRObject* AsKRO() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    Bo_ns::TBVIVector<TAudioID>* GetMCSources() override { return &m_mcSources; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    int SetMCSource(quint32 index, const TAudioID& source) override;

    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    // ILogicIDProviding: the range alone, or the level and the correlation source.
    quint32 GetLogicProviderCount(bool rangesOnly) override { return rangesOnly ? 1 : 2; }
    ILogicProviderID* GetLogicProvider(quint32 index, bool rangesOnly) override;

    // "LV n" or "LC n" (n its place in the container from 1), then ": " and the label.
    QString GetSourceDisplayName(ILogicProviderID* provider) override;

    quint8 GetModeByte() const { return m_mode; }
    // Sets "Format" to the "Audio Format" item 1 (stereo).
    bool ResetFormat();
    // Sizes the sources to the format, names them and rebuilds their properties.
    void UpdateMCSources();

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TLevelDetect"); }

private:
    void OnModeChanged(quint8 mode);

    std::unique_ptr<TLogicProviderID> m_base;
    std::unique_ptr<TLogicProviderID> m_level;
    std::unique_ptr<TLogicProviderID> m_correlation;
    std::unique_ptr<Bo_ns::TItemIDProvider> m_itemID;
    Bo_ns::TBVIVector<TAudioID> m_mcSources;
    quint8 m_mode = 0;
};

} // namespace Krd_ns
