#pragma once
// Storage descriptor of a property: where its value lives. Member addresses
// are kept as full-width typed pointers, never narrowed.
#include <QtGlobal>

namespace Bo_ns {

class IQuorClass;
class TQuorPropertyData;

class tstor
{
public:
    enum TKind : quint8 {
        tsLocal = 0,       // the property's own cached value
        tsLocalStored = 1, // the cached value, streamed as the property's value
        tsBits8 = 2,
        tsBits16 = 3,
        tsBits32 = 4,
        tsObject = 5,      // a data object owned by the declaring object
        tsVectorBits = 6,  // bits of one element of a child TBVVector<unsigned int>
    };

    explicit tstor(quint8 kind = tsLocal);
    tstor(quint8* member, quint16 position, quint16 width);
    tstor(quint16* member, quint16 position, quint16 width);
    tstor(quint32* member, quint16 position, quint16 width);
    explicit tstor(IQuorClass* object);
    tstor(quint32 childID, quint16 elementIndex, quint16 position, quint16 width);

    // Whether a value may be written into this storage.
    bool CanHold(const TQuorPropertyData& value) const;
    // 8, 16 or 32 for the bit kinds (32 for kind 6), else 0.
    quint32 MemberBits() const;
    bool IsBits() const { return Kind >= tsBits8 && Kind <= tsBits32; }

    // Reads and replaces the member of a bit kind (kinds 2 to 4).
    quint32 ReadMember() const;
    void WriteMember(quint32 value) const;

    void* Address = nullptr;       // the member of kinds 2 to 4
    IQuorClass* Object = nullptr;  // the member object of kind 5
    quint32 ChildID = 0;           // the child vector's sibling ID (kind 6)
    quint16 ElementIndex = 0;      // element of the child vector (kind 6)
    quint32 Mask = 0;              // bits of the value, shifted to their position; 0 refuses
    quint16 Position = 0;
    quint16 Width = 0;
    quint8 Kind = tsLocal;

private:
    void ComputeMask();
};

} // namespace Bo_ns
