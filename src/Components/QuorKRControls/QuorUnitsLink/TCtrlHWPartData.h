#pragma once
// The record the hardware-parts tree hangs on each of its entries: a part group or a part in one
// of its modes. A list entry holds it as its edit object. Main thread only.
#include "QuorClass.h"
#include "QuorEditObject.h"

#include <QString>

namespace Bo_ns {
class IBlockObject;
}
namespace Hwinfo_ns {
class IHWPartInfo;
}

class TCtrlHWPartData : public Bo_ns::IQuorClass, public Bo_ns::TQuorEditObject
{
public:
    // {401E3105-36B3-4E19-A6E3-9A7CCF8C0B22}
    static constexpr Bo_ns::TQuorClassID ClassID{0x401E3105, 0x36B3, 0x4E19, 0xA6, 0xE3,
                                                 0x9A, 0x7C, 0xCF, 0x8C, 0x0B, 0x22};
    static constexpr const char* ClassName = "Kr_ctrls::TCtrlHWPartData";
    static constexpr int EditDataMaxLength = 255;

    // The parent is not kept: the record belongs to the tree entry that holds it.
    explicit TCtrlHWPartData(Bo_ns::IBlockObject* parent = nullptr);
    ~TCtrlHWPartData() override;
    TCtrlHWPartData(const TCtrlHWPartData&) = delete;
    TCtrlHWPartData& operator=(const TCtrlHWPartData&) = delete;

    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);

    // A part entry has a definition; a group has none.
    bool IsPart() const { return PartInfo != nullptr; }
    // Longer texts are cut to the bound.
    void SetEditData(const QString& text);

    // IQuorClass
    bool Assign(Bo_ns::IQuorClass* source) override;
    Bo_ns::IQuorClass* Clone() override;
    bool CanClone() override { return true; }

    // IQuorEditObject
    QString GetName() const override { return Caption; }
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(Bo_ns::IQuorEditObject*) override {}
    void* GetEditData() const override { return const_cast<QString*>(&EditData); }
    bool IsSame(const Bo_ns::IQuorEditObject* other) const override;

    // Copies every field of another part record; anything else is left alone.
    void CopyFrom(const Bo_ns::IQuorEditObject* source);

    QString Caption;
    QString Name;
    QString EditData;
    quint32 TypeID = 0;
    quint32 ModeID = 0;
    quint32 ItemStatus = 0;
    Hwinfo_ns::IHWPartInfo* PartInfo = nullptr;
    quint32 PathKey = 0;
};
