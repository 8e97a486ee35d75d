#pragma once
// The record on a node of the link-source picker: the node's port data and the project object (a
// device or an IO unit) it belongs to. A list entry holds it as its edit object. Main thread only.
#include "TPortNodeData.h"

#include "ListObject.h"
#include "QuorClass.h"
#include "QuorEditObject.h"

class TCtrlPortNodeData : public Bo_ns::IQuorClass, public TPortNodeData, public Bo_ns::TQuorEditObject
{
public:
    // {907B2004-AE83-43DD-8F53-939683FD69D6}
    static constexpr Bo_ns::TQuorClassID ClassID{0x907B2004, 0xAE83, 0x43DD, 0x8F, 0x53,
                                                 0x93, 0x96, 0x83, 0xFD, 0x69, 0xD6};
    static constexpr const char* ClassName = "Kr_ctrls::TCtrlPortNodeData";

    explicit TCtrlPortNodeData(Bo_ns::IBlockObject* parent = nullptr);
    ~TCtrlPortNodeData() override;
    TCtrlPortNodeData(const TCtrlPortNodeData&) = delete;
    TCtrlPortNodeData& operator=(const TCtrlPortNodeData&) = delete;

    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);

    // The project object, kept by reference.
    void SetObject(Bo_ns::IQuorEditObject* object) { Object.SetObject(object, false); }
    Bo_ns::IQuorEditObject* GetObject() const { return Object.GetEditObject(); }

    // IQuorClass
    bool Assign(Bo_ns::IQuorClass* source) override;
    Bo_ns::IQuorClass* Clone() override;
    bool CanClone() override { return true; }

    // IQuorEditObject
    QString GetName() const override { return Caption; }
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(Bo_ns::IQuorEditObject*) override {}
    void* GetEditData() const override { return nullptr; }
    bool IsSame(const Bo_ns::IQuorEditObject* other) const override;

    // Copies object, caption, audio ID (with its provider data) and kind of another port record.
    void CopyFrom(const Bo_ns::IQuorEditObject* source);

    Bo_ns::TListObject Object;
};
