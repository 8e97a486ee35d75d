#pragma once
// The ordered list of DSP plug-in IDs a fader layer inserts into its channel
// (duplicates allowed): a value vector of TDSPPluginID with a class identity
// of its own, so that the class registry can make it. Main thread only.
#include "DSPPluginID.h"

#include "BVVector.h"
#include "QuorClassInfo.h"

namespace Quordspinfo_ns {

class TDSPPluginIDs : public Bo_ns::TBVVector<TDSPPluginID>
{
public:
    // {8FCBFB3A-36E9-49C2-B3D7-B493876C2C24}
    static constexpr Bo_ns::TQuorClassID ClassID{0x8FCBFB3A, 0x36E9, 0x49C2, 0xB3, 0xD7, 0xB4,
                                                 0x93,       0x87,   0x6C,   0x2C, 0x24};

    TDSPPluginIDs(Bo_ns::IBlockObject* parent, quint32 id, const char16_t* elemName, quint32 options);
    // The class registry's form: parameter 0 the sibling ID, 1 the options, 2 the element name; a
    // list made without parameters names its elements "DSPFct", as a layer's list does.
    TDSPPluginIDs(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);
    TDSPPluginIDs(const TDSPPluginIDs& other);
    ~TDSPPluginIDs() override;

    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);
};

} // namespace Quordspinfo_ns
