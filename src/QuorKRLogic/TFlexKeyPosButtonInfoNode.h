#pragma once
// A node that stands for one item-ID reference property of a project object, such as a button
// reference of a TFT view's flex key positions: lists and drags show and compare it as an edit
// object, and it is a registered class, so that it is made by class ID and cloned like other data
// objects. It names itself after the property and the item the reference points to; the name is
// a snapshot taken at construction and at the last Assign. It owns neither the property nor the
// reference. Main thread only.
#include "QuorClass.h"
#include "QuorEditObject.h"

#include <QString>

namespace Bo_ns {
class IBlockObject;
class IItemIDRefBase;
class IQuorProperty;
class TQuorClassInfo;
} // namespace Bo_ns

class TFlexKeyPosButtonInfoNode : public Bo_ns::TQuorEditObject, public Bo_ns::IQuorClass
{
public:
    // {EFCFB00B-0898-416E-B1B4-1C739906CE06}
    static const Bo_ns::TQuorClassID* ClassID();
    static constexpr const char* kClassName = "\"\"::TFlexKeyPosButtonInfoNode";

    explicit TFlexKeyPosButtonInfoNode(Bo_ns::TQuorClassInfo*& info);
    ~TFlexKeyPosButtonInfoNode() override;
    TFlexKeyPosButtonInfoNode(const TFlexKeyPosButtonInfoNode&) = delete;
    TFlexKeyPosButtonInfoNode& operator=(const TFlexKeyPosButtonInfoNode&) = delete;

    // The class broker's creation function.
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);

    // IQuorEditObject
    QString GetName() const override { return FCaption; }
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(Bo_ns::IQuorEditObject*) override {}
    void* GetEditData() const override { return nullptr; }
    // Two nodes are the same when they stand for the same property.
    bool IsSame(const Bo_ns::IQuorEditObject* other) const override;

    // IQuorClass: only another node is taken over (its property, then a new caption); the answer
    // is false in every case.
    bool Assign(Bo_ns::IQuorClass* source) override;
    Bo_ns::IQuorClass* Clone() override;
    bool CanClone() override { return true; }

    // Makes the caption from the property and the item its reference resolves to.
    void UpdateCaption();

    Bo_ns::IQuorProperty* GetProperty() const { return FProperty; }
    Bo_ns::IItemIDRefBase* GetReference() const { return FReference; }

protected:
    // A holder that hands out nodes for its properties sets the property in a class of its own.
    Bo_ns::IItemIDRefBase* FReference = nullptr;
    Bo_ns::IQuorProperty* FProperty = nullptr;
    QString FCaption;
};

// Registers the node class with the class broker; later calls find it registered and do nothing.
// False while there is no class broker. The logic types' registration calls it.
bool RegisterFlexKeyPosButtonInfoNode();
