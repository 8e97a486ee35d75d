#pragma once
// What a DSP plug-in parameter editor drives: the controller whose selected rows stand for
// plug-ins. The editor asks how many buses the bus-mask parameters span, sets one parameter of
// every selected plug-in, or takes the selected plug-ins back to the device defaults. Main thread.
#include <QtGlobal>

namespace Quordspinfo_ns {

class IQuorDSPPluginEditor
{
public:
    // The number of buses a bus-mask parameter covers; 0 without a context.
    virtual qint32 GetBusCount() = 0;
    // Sets parameter `index` (its low 8 bits) to the value in every selected plug-in; true when
    // anything changed.
    virtual bool SetParam(qint32 index, qint32 value) = 0;
    // Returns the selected plug-ins to their defaults; true when anything changed.
    virtual bool ResetToDefault() = 0;

protected:
    virtual ~IQuorDSPPluginEditor() = default;
};

} // namespace Quordspinfo_ns
