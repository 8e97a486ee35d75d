#pragma once
// A DSP plug-in instance with its parameter words, as its owners (downmixes,
// automix groups, virtual mixers) and the editors use it. Word accesses may
// come from any thread; they take the plug-in's word lock.
#include <QString>
#include <QtGlobal>

namespace Bo_ns {
class IBlockObject;
class IQuorClass;
class IQuorEditObject;
} // namespace Bo_ns

namespace Quordspinfo_ns {

struct TDSPParamInfo;
struct TDSPPlugInInfo;

class IDSPPlugin
{
public:
    virtual Bo_ns::IBlockObject* AsBlockObject() = 0;
    virtual Bo_ns::IQuorEditObject* AsEditObject() = 0;
    virtual Bo_ns::IQuorClass* AsClass() = 0;
    // ID function * 256 + instance, the words sized by the description and every
    // parameter at its default; true when anything changed.
    virtual bool Init(quint16 functionID, quint8 instance) = 0;
    virtual quint16 GetFunctionID() const = 0;
    // The texts of every parameter, joined by ", ".
    virtual QString GetParamsText() = 0;
    // A copy of parameter `index` of the description; false without one.
    virtual bool GetParamInfo(int index, TDSPParamInfo& info) = 0;
    // Writes the parameter's field (only its own word unless allWords); true when a word changed.
    virtual bool SetParm(int index, qint32 value, bool allWords) = 0;
    // The stored word; 0 beyond the stored words.
    virtual quint32 GetParamLong(quint32 word) = 0;
    // Stores a word that exists and differs; true when it did.
    virtual bool SetParamLong(quint32 word, quint32 value) = 0;
    // The parameter's value (a table parameter's table value, not its index).
    virtual qint32 GetParm(int index) = 0;
    // The description of the plug-in's function; null when the table has none.
    virtual const TDSPPlugInInfo* GetPlugInInfo() const = 0;

protected:
    virtual ~IDSPPlugin() = default;
};

} // namespace Quordspinfo_ns
