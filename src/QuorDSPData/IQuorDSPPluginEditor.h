#pragma once
// What a DSP plug-in editor drives: the target that applies every parameter change and every
// reset of the parameters it shows. Main thread only.
#include <QtGlobal>

namespace Quordspinfo_ns {

class IQuorDSPPluginEditor
{
public:
    // The number of buses the edited parameters address.
    virtual quint32 GetBusCount() = 0;
    // Sets the parameter whose tag is the low byte of tag to the value; false when nothing took it.
    virtual bool SetParam(const quint32& tag, const qint32& value) = 0;
    // Brings the edited parameters back to their defaults; false when nothing was reset.
    virtual bool ResetToDefault() = 0;

protected:
    virtual ~IQuorDSPPluginEditor() = default;
};

} // namespace Quordspinfo_ns
