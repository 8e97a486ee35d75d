/*
 * Gives an item-ID reference property the form of an edit object that can be listed, compared and
 * cloned. The property pointer is the only real state; the reference and caption are derived from
 * it by UpdateCaption, which runs at construction and on Assign. Registration must come first,
 * because Clone makes its copy through the class broker by class ID and then fills it with Assign.
 */
#include "TFlexKeyPosButtonInfoNode.h"

#include "IItemIDProvider.h"
#include "IItemIDRefBase.h"
#include "IQuorProperty.h"
#include "IQuorPropertyManager.h"
#include "QuorClassBroker.h"

using namespace Bo_ns;

const TQuorClassID* TFlexKeyPosButtonInfoNode::ClassID()
{
    static const TQuorClassID id{0xEFCFB00B, 0x0898, 0x416E, 0xB1, 0xB4, 0x1C, 0x73, 0x99, 0x06, 0xCE, 0x06};
    return &id;
}

// A new node has no property yet, so its caption reads "<NO Prop.Data>" until Assign runs or a
// derived class sets the property and calls UpdateCaption.
TFlexKeyPosButtonInfoNode::TFlexKeyPosButtonInfoNode(TQuorClassInfo*& info) : IQuorClass(info)
{
    UpdateCaption();
}

TFlexKeyPosButtonInfoNode::~TFlexKeyPosButtonInfoNode() = default;

IQuorClass* TFlexKeyPosButtonInfoNode::Create(IBlockObject*, TQuorClassInfo*& info)
{
    return new TFlexKeyPosButtonInfoNode(info);
}

// Compares property pointers, not captions: two nodes with equal text for different properties
// differ. Any other kind of object is left to the base class's comparison.
bool TFlexKeyPosButtonInfoNode::IsSame(const IQuorEditObject* other) const
{
    if (auto* node = dynamic_cast<const TFlexKeyPosButtonInfoNode*>(other))
        return node->FProperty == FProperty;
    return TQuorEditObject::IsSame(other);
}

bool TFlexKeyPosButtonInfoNode::Assign(IQuorClass* source)
{
    if (auto* node = dynamic_cast<TFlexKeyPosButtonInfoNode*>(source)) {
        FProperty = node->FProperty;
        UpdateCaption();
    }
    return false;
}

// Gives null without a broker or when the broker makes no object. The result of Assign says
// nothing about success, so it is not tested.
IQuorClass* TFlexKeyPosButtonInfoNode::Clone()
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    if (!broker)
        return nullptr;
    // This node owns its record, so the new one gets a copy.
    TQuorClassInfo* info = GetClassInfo();
    IQuorClass* made = broker->CreateObject(ClassID(), nullptr, info, false);
    if (made)
        made->Assign(this);
    return made;
}

// Must run again after each change of the property, as nothing here follows later changes of the
// name or item.
void TFlexKeyPosButtonInfoNode::UpdateCaption()
{
    SetClassInfo(ClassID(), TQuorVarParam());
    if (!FProperty) {
        FCaption = QStringLiteral("<NO Prop.Data>");
        return;
    }
    IQuorPropertyManager* manager = FProperty->GetOwner();
    const QString& name = FProperty->GetName();
    // The property is looked up by name in its own manager; an object of another type casts to
    // null and shows as "<NO IDRef.Data>".
    FReference = manager ? dynamic_cast<IItemIDRefBase*>(manager->GetPropObject(name, true)) : nullptr;
    QString item = QStringLiteral("<NO IDRef.Data>");
    if (FReference) {
        IItemIDProvider* provider = FReference->GetProvider(0);
        item = provider ? provider->GetText(nullptr) : QStringLiteral("<NO IDProvider>");
    }
    // A property "Key1" whose provider answers "Mic" gives "Node Key1(Mic)".
    FCaption = QStringLiteral("Node %1(%2)").arg(name, item);
}

bool RegisterFlexKeyPosButtonInfoNode()
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    if (!broker)
        return false;
    // The broker refuses a second registration of the class ID: only the first call registers.
    if (!broker->IsRegistered(TFlexKeyPosButtonInfoNode::ClassID()))
        broker->RegisterClass(TFlexKeyPosButtonInfoNode::ClassID(), &TFlexKeyPosButtonInfoNode::Create,
                              TFlexKeyPosButtonInfoNode::kClassName, nullptr);
    return true;
}
