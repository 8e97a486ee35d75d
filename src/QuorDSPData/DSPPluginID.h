#pragma once
// The 8-bit DSP function ID of a channel plug-in, as the value that layers keep
// lists of (value vectors of it); shown by the name of its plug-in description.
#include "BVVector.h"
#include "HexNum.h"
#include "QuorClass.h"
#include "QuorEditObject.h"

namespace Bo_ns {
class IBlockObject;
}

namespace Quordspinfo_ns {

class TDSPPluginID : public Bo_ns::THexNum<unsigned char>,
                     public Bo_ns::IQuorClass,
                     public Bo_ns::TQuorEditObject
{
public:
    // {391E3859-69D6-4231-B1DD-393E42F7F1A6}
    static constexpr Bo_ns::TQuorClassID ClassID{0x391E3859, 0x69D6, 0x4231, 0xB1, 0xDD, 0x39,
                                                 0x3E,       0x42,   0xF7,   0xF1, 0xA6};

    TDSPPluginID();
    TDSPPluginID(unsigned char value);
    // Takes the other value's 8-bit number.
    explicit TDSPPluginID(const Bo_ns::THexNum<unsigned char>& other);
    TDSPPluginID(const TDSPPluginID& other);
    ~TDSPPluginID() override;

    // The class registry makes it without a parent.
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);

    // The name of the plug-in description of the value.
    QString GetText(bool = false) override;
    // Plug-in IDs are not set from text.
    bool SetText(const QString&) override { return false; }

    bool Assign(Bo_ns::IQuorClass* source) override;

    // IQuorEditObject
    QString GetName() const override;
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(Bo_ns::IQuorEditObject*) override {}
};

} // namespace Quordspinfo_ns

namespace Bo_ns {
template <> struct TBVElementTypeName<Quordspinfo_ns::TDSPPluginID>
{
    static QString Get() { return QStringLiteral("Quordspinfo_ns::TDSPPluginID"); }
};
} // namespace Bo_ns
