#pragma once
// A fixed processing: a chain of DSP functions (TFixedProcFct) that a device
// applies to one source signal, independent of any fader, providing its input
// and output as signals of the kind FixedProc. Lives in the audio system's
// vector "&FixedProcs". Main thread only.
#include "AudioID.h"
#include "IFixedProc.h"
#include "KRObject.h"
#include "KRObjectVec.h"
#include "SignalProvidingObject.h"

#include "BVVector.h"
#include "IItemIDProviding.h"

#include <memory>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
class TQuorPropertyData;
} // namespace Bo_ns

namespace Krd_ns {

// One DSP function of a fixed processing: its catalogue type and parameter words.
class TFixedProcFct : public TKRObject, public IFixedProcFct
{
public:
    // {EED37D23-5C5A-4F08-BAE7-4767A425F4C9}
    static const Bo_ns::TQuorClassID ClassID;
    static constexpr quint32 ParamsID = 2;
    static constexpr quint32 LoudnessType = 47;

    explicit TFixedProcFct(Bo_ns::IBlockObject* parent);
    ~TFixedProcFct() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("DSP Proc"); }
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
    void BeforeDelete() override;

    IKRObject* AsKRO() override { return this; }
    Bo_ns::TBVVector<unsigned int>* GetParams() override { return &m_params; }
    quint8 GetType() const { return m_type; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TFixedProcFct"); }

private:
    void OnTypeChanged(quint8 type);

    Bo_ns::TBVVector<unsigned int> m_params;
    quint8 m_type = 0;
};

class TFixedProc : public TKRObject, public TSignalProvidingObject, public Bo_ns::IItemIDProviding, public IFixedProc
{
public:
    // {6854FC20-E1B7-4C72-9943-70EC1E4603F1}
    static const Bo_ns::TQuorClassID ClassID;
    // Schema 102 "Fixed Processing".
    static const Bo_ns::TObjectIDSchema& Schema();
    static constexpr quint32 FunctionsID = 2;
    static constexpr quint8 OptStereo = 0x80;
    static constexpr quint8 OptSave = 0x40;

    explicit TFixedProc(Bo_ns::IBlockObject* parent);
    ~TFixedProc() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("FP"); }
    void AssignFrom(Bo_ns::IQuorEditObject* source) override;
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
    void InitNew() override;
    void BeforeDelete() override;
    // Makes the two providers again in the current stereo format.
    void RebuildProviders();

    ISignalProvidingObject* AsSignalProvider() override { return this; }
    IKRObject* AsKRO() override { return this; }
    TKRObjectVec* GetFunctions() override { return m_functions.get(); }
    quint32 CountFunctionsOfType(quint32 type) override;
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    TAudioID& Source() { return m_source; }
    bool IsStereo() const { return m_options & OptStereo; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TFixedProc"); }

private:
    void InitProvidersFromRecords();
    void OnStereoChanged(quint32 value);

    std::unique_ptr<TKRObjectVec> m_functions;
    std::unique_ptr<Bo_ns::TItemIDProvider> m_itemID;
    TAudioID m_source;
    quint8 m_options = 0;
};

} // namespace Krd_ns
