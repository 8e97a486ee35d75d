#pragma once
// The DSP function catalogue: every DSP function a device's DSPs can run,
// keyed by function ID + DSP mask * 65536. Read once by the project manager
// from "DSPResource.ini" in the working folder or, without that file, from
// the text built into the program; only read afterwards. Main thread.
#include "DSPFunction.h"

#include <QString>

#include <map>
#include <vector>

class TStringIniFile;

namespace Dspfunctions_ns {

class TDSPFunctionsInfo
{
public:
    static constexpr const char16_t* FileName = u"DSPResource.ini";
    static constexpr quint32 TraceRead = 0x2006;

    static quint32 KeyOf(quint32 functionID, quint32 dspMask) { return functionID + dspMask * 65536u; }

    // Empties the catalogue and reads the file of the working folder, or the built-in text.
    void ReadIniFile();
    // Empties the catalogue and reads the document.
    void Read(const TStringIniFile& ini);
    void Clear() { m_functions.clear(); }

    // Copies the record into the caller's; false (the record untouched) when there is none.
    bool GetFunction(quint32 functionID, quint32 dspMask, TDSPFunction& record) const;
    // The catalogue's own record, valid until the next read; null when there is none.
    const TDSPFunction* GetFunctionPtr(quint32 functionID, quint32 dspMask) const;
    bool HasFunction(quint32 key) const { return m_functions.count(key) != 0; }
    // The label of the first of the DSP masks 0 to 7 that has the function; "(unknown)" else. A
    // key (KeyOf) in place of the ID is looked up from its own mask on.
    QString GetFunctionLabel(quint32 functionID) const;
    // The function ID of the first record (ascending key) whose mask holds every bit of the mask
    // and whose name is the name (either case); 0 when none.
    quint32 FindFunctionID(const QString& name, quint32 dspMask) const;
    int Count() const { return int(m_functions.size()); }
    // The function IDs below `below` of the records of the DSP mask that have a group bit of
    // `groups`, in ascending order.
    std::vector<quint32> ListFunctionsOfGroups(quint32 dspMask, quint32 groups, quint32 below) const;

    static QByteArray DefaultText();

private:
    std::map<quint32, TDSPFunction> m_functions;
};

// The process's catalogue; empty until the project manager reads it.
TDSPFunctionsInfo& GetDSPFunctionsInfo();

} // namespace Dspfunctions_ns
