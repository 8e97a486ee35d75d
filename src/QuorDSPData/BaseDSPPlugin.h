#pragma once
// A DSP plug-in instance as a block object: its sibling ID is the DSP function
// ID * 256 + the instance, and it owns its parameter words (child 2). What the
// words mean comes from the plug-in parameter table.
//
// Threads: word reads and writes take the lock of the word vector (writes
// SetParamLong and SetParm, reads GetParamLong and GetParm); the rest is the
// owner's thread's.
#include "DSPPlugInInfo.h"

#include "BVVector.h"
#include "BlockObject.h"

#include <atomic>

namespace Quordspinfo_ns {

class TBaseDSPPlugin : public Bo_ns::TBlockObject
{
public:
    static constexpr quint32 ParametersID = 2;
    // Its parameters are bus masks, shown by GetBusMaskText.
    static constexpr quint16 ProgramBusFunction = 3;

    explicit TBaseDSPPlugin(Bo_ns::IBlockObject* parent);
    ~TBaseDSPPlugin() override;

    // "(Unknown)" without description, else its name and the instance.
    virtual QString GetName() const;
    virtual quint16 GetFunctionID() const { return quint16(GetID() >> 8); }
    virtual bool Init(quint16 functionID, quint8 instance);
    virtual quint32 GetParamLong(quint32 word);
    virtual bool SetParm(int index, qint32 value, bool allWords);
    virtual bool GetParamInfo(int index, TDSPParamInfo& info);
    virtual QString GetParamsText();
    virtual const TDSPPlugInInfo* GetPlugInInfo() const;

    bool SetParamLong(quint32 word, quint32 value);
    qint32 GetParm(int index);
    quint8 GetInstance() const { return quint8(GetID()); }
    // The value text of one parameter: formatted as the table says, else the plain number.
    QString GetParamText(int index, bool withName);
    // The bus mask of a program-bus plug-in as groups of eight digits, one per bus.
    QString GetBusMaskText(int index);
    Bo_ns::TBVVector<unsigned int>& GetParamWords() { return m_params; }

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

private:
    Bo_ns::TBVVector<unsigned int> m_params;
    // Looked up on first use; looked up again when the function changed since,
    // so that a plug-in set to another function never keeps the old layout.
    mutable std::atomic<const TDSPPlugInInfo*> m_info{nullptr};
};

} // namespace Quordspinfo_ns
