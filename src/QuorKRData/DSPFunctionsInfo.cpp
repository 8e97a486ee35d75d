/*
 * Builds a catalogue of DSP functions from ini text, one record for each section, and answers
 * lookups on it. Records are kept under a key made of DSP mask and function ID, so one function
 * can have a different record for each mask. ReadIniFile chooses between the file and the built-in
 * text, and Read replaces the whole catalogue. Sections are handled in text order, which matters
 * because a record can refer to earlier ones by name. The lookups differ in how they treat the
 * mask: some need it exactly, FindFunctionID accepts a wider one.
 */
#include "DSPFunctionsInfo.h"

#include "DSPPlugInInfo.h"

#include "QuorDataTrace.h"
#include "StringIniFile.h"
#include "TQuorFI.h"
#include "TQuorInfoFormatter.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <exception>

namespace Dspfunctions_ns {

namespace {

// A negative number wraps: -1 becomes 0xFFFFFFFF. Callers that cast back to qint32 get the -1
// again.
quint32 Unsigned(const TStringIniFile& ini, const QString& section, const char16_t* key, int def = 0)
{
    return quint32(ini.ReadInteger(section, QString::fromUtf16(key), def));
}

bool Has(const TStringIniFile& ini, const QString& section, const QString& key)
{
    return ini.ValueExists(section, key);
}

} // namespace

void TDSPFunctionsInfo::ReadIniFile()
{
    Quorinfo_ns::TQuorFI scope(u"TDSPFunctionsInfo::ReadIniFile");
    const QString path = QString::fromUtf16(FileName);
    if (QFileInfo(path).isFile()) {
        try {
            const QByteArray name = QFileInfo(path).absoluteFilePath().toLocal8Bit();
            // If this throws midway, the catalogue may be partly filled. The fallback below starts
            // with its own clearing, so no record of the failed file remains.
            Read(TStringIniFile(name.constData(), int(name.size()), true));
            return;
        } catch (const std::exception&) {
            // A file that cannot be read counts as missing: the built-in text applies.
        }
    }
    // Held in a named variable because the reader is given a pointer into it. The last argument
    // tells the reader that this is text and not a file name.
    const QByteArray text = DefaultText();
    Read(TStringIniFile(text.constData(), int(text.size()), false));
}

void TDSPFunctionsInfo::Read(const TStringIniFile& ini)
{
    m_functions.clear();
    QStringList sections;
    ini.ReadSections(sections);
    for (int index = 0; index < sections.size(); ++index) {
        const QString& section = sections[index];
        TDSPFunction record;
        record.Name = section;
        record.Label = ini.ReadString(section, QStringLiteral("Label"), QStringLiteral("(unknown)"));
        record.PluginGroup = ini.ReadString(section, QStringLiteral("PluginGroup"), QString());
        record.FunctionID = Unsigned(ini, section, u"FunctionID");
        record.PlugInID = Unsigned(ini, section, u"PlugInID");
        record.GroupID = Unsigned(ini, section, u"GroupID");
        TDSPResource& r = record.Resource;
        r.Set(TDSPResource::MemCode, qint32(Unsigned(ini, section, u"MemCode")));
        r.Set(TDSPResource::MemData, qint32(Unsigned(ini, section, u"MemData")));
        r.Set(TDSPResource::MemPlugIn, qint32(Unsigned(ini, section, u"MemPlugIn")));
        // HeapJ, HeapK and SDRAM are alternative keys for the three memory figures. When present
        // they win over MemCode, MemData and MemPlugIn, so they must be read after them.
        if (Has(ini, section, QStringLiteral("HeapJ")))
            r.Set(TDSPResource::MemCode, qint32(Unsigned(ini, section, u"HeapJ")));
        if (Has(ini, section, QStringLiteral("HeapK")))
            r.Set(TDSPResource::MemData, qint32(Unsigned(ini, section, u"HeapK")));
        if (Has(ini, section, QStringLiteral("SDRAM")))
            r.Set(TDSPResource::MemPlugIn, qint32(Unsigned(ini, section, u"SDRAM")));
        r.Set(TDSPResource::Ticks, qint32(Unsigned(ini, section, u"Ticks")));
        r.Set(TDSPResource::CacheMissTicks, qint32(Unsigned(ini, section, u"CacheMissTicks")));
        // Count is the one resource that defaults to 1, so a section without the key still counts
        // as one instance.
        r.Set(TDSPResource::Count, qint32(Unsigned(ini, section, u"Count", 1)));
        r.Set(TDSPResource::ChIn, qint32(Unsigned(ini, section, u"ChIn")));
        r.Set(TDSPResource::ChOut, qint32(Unsigned(ini, section, u"ChOut")));
        record.MaxPerProc = Unsigned(ini, section, u"MaxPerProc");
        record.MaxPerDSP = Unsigned(ini, section, u"MaxPerDSP");
        record.MaxPerDevice = Unsigned(ini, section, u"MaxPerDevice");
        record.ParamWords = Unsigned(ini, section, u"ParamWords");
        record.DSPMask = Unsigned(ini, section, u"DSPMask");
        record.Icon = qint32(Unsigned(ini, section, u"Icon"));

        // Stores past 10 words or 256 instances are ignored, so the loops stop there: a file
        // with a huge count cannot make the read run for long. A key whose value is no number
        // takes the word's default from the plug-in parameter table (0 for a function it lacks).
        const Quordspinfo_ns::TDSPPlugInInfo* info = Quordspinfo_ns::GetDSPPlugInInfo(record.FunctionID);
        // Only the loop bounds are limited. With ParamWords 12 the loop covers words 0 to 9, while
        // the record still says 12.
        const quint32 words = std::min<quint32>(record.ParamWords, TDSPFunction::MaxParamWords);
        // With MaxPerProc 0 the inner loop does not run, so the parameter keys of that section are
        // not read and its table stays zero.
        const quint32 instances = std::min<quint32>(record.MaxPerProc, TDSPFunction::MaxInstances);
        for (quint32 n = 0; n < words; ++n) {
            const QString key = QStringLiteral("ParamWord%1").arg(n);
            const int defaultWord = info ? int(Quordspinfo_ns::GetDefaultParamWord(*info, n)) : 0;
            const auto store = [&](quint32 m, const QString& name) {
                const quint32 value = quint32(ini.ReadInteger(section, name, defaultWord));
                record.ParamWordTable[m][n] = value;
                Bo_ns::internal::DebugOutput(
                    QString::asprintf("Plugin %s%u PARAM%u = %08X", qPrintable(record.Name), m, n, value));
            };
            for (quint32 m = 0; m < instances; ++m) {
                if (Has(ini, section, key))
                    store(0, key);
                // The instance number follows the word number: "ParamWord2ID5" fills
                // ParamWordTable[5][2].
                const QString instanceKey = key + QStringLiteral("ID%1").arg(m);
                if (Has(ini, section, instanceKey))
                    store(m, instanceKey);
            }
        }

        // A default processing names a section read before this one.
        for (int k = 0; k < TDSPFunction::MaxDefaultProcs; ++k) {
            // A gap in the numbering does not end the search; all 32 possible keys are tried.
            const QString key = QStringLiteral("DefaultProc%1").arg(k);
            if (!Has(ini, section, key))
                continue;
            const QString wanted = ini.ReadString(section, key, QString()).toUpper();
            // Names are compared without regard to case. An unknown name adds nothing, so the
            // count gives the IDs found and not the keys present: if DefaultProc0 is unknown and
            // DefaultProc1 is found, the latter lands in DefaultProcs[0].
            for (const auto& [existingKey, existing] : m_functions) {
                if (existing.Name.toUpper() == wanted && record.DefaultProcCount < TDSPFunction::MaxDefaultProcs)
                    record.DefaultProcs[record.DefaultProcCount++] = existing.FunctionID;
            }
        }

        const quint32 key = KeyOf(record.FunctionID, record.DSPMask);
        // Stored only when complete, so a section cannot name itself as a default processing. A
        // later section with the same ID and mask replaces the earlier record.
        m_functions[key] = record;
        Quorinfo_ns::QuorInfo().Print(TraceRead,
                                      u"DSPFct:ReadIni index(%i) name(%s) id(%i) dspmask(0x%08X) groupmask(0x%08X)",
                                      index, record.Name, int(record.FunctionID), record.DSPMask, record.GroupID);
    }
}

bool TDSPFunctionsInfo::GetFunction(quint32 functionID, quint32 dspMask, TDSPFunction& record) const
{
    const TDSPFunction* found = GetFunctionPtr(functionID, dspMask);
    if (!found)
        return false;
    // A full copy, including the parameter table of 2560 words, which stays valid after the
    // catalogue is read again. When nothing is found the caller's record is untouched.
    record = *found;
    return true;
}

const TDSPFunction* TDSPFunctionsInfo::GetFunctionPtr(quint32 functionID, quint32 dspMask) const
{
    const auto found = m_functions.find(KeyOf(functionID, dspMask));
    // Points into the catalogue, so the pointer is good only until the next Read clears it.
    return found != m_functions.end() ? &found->second : nullptr;
}

std::vector<quint32> TDSPFunctionsInfo::ListFunctionsOfGroups(quint32 dspMask, quint32 groups, quint32 below) const
{
    // The IDs come out in ascending order. One shared group bit is enough: groups 0x06 accepts a
    // function with 0x02 or 0x04, and groups 0 yields an empty list.
    std::vector<quint32> ids;
    // The keys of one mask are contiguous: the function ID is the low word.
    for (auto it = m_functions.lower_bound(KeyOf(0, dspMask)); it != m_functions.end() && it->first >> 16 == dspMask;
         ++it)
        if (it->second.FunctionID < below && (it->second.GroupID & groups) != 0)
            ids.push_back(it->second.FunctionID);
    return ids;
}

QString TDSPFunctionsInfo::GetFunctionLabel(quint32 functionID) const
{
    // Covers each combination of the three mask bits. A function stored under masks 1 and 4 gets
    // the label of mask 1.
    for (quint32 mask = 0; mask < 8; ++mask) {
        if (const TDSPFunction* found = GetFunctionPtr(functionID, mask))
            return found->Label;
    }
    return QStringLiteral("(unknown)");
}

quint32 TDSPFunctionsInfo::FindFunctionID(const QString& name, quint32 dspMask) const
{
    const QString wanted = name.toUpper();
    for (const auto& [key, record] : m_functions) {
        // The record must have all the requested bits but may have more: mask 0x03 serves a
        // request for 0x01, not the reverse. A request of 0 accepts any mask, and the first match
        // in key order wins.
        if ((record.DSPMask & dspMask) == dspMask && record.Name.toUpper() == wanted)
            return record.FunctionID;
    }
    return 0;
}

TDSPFunctionsInfo& GetDSPFunctionsInfo()
{
    // Created on the first call and shared by all callers, so a new read through one of them
    // invalidates record pointers held by the others.
    static TDSPFunctionsInfo catalogue;
    return catalogue;
}

} // namespace Dspfunctions_ns
