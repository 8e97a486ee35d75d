#include "GlobalLabel.h"

#include "IBaseDevice.h"
#include "IDSchemes.h"
#include "IKRProject.h"

#include "BOBaseVector.h"
#include "IQuorProperty.h"
#include "ItemIDProvider.h"
#include "ItemIDRefBase.h"
#include "ObjectIDSchema.h"

#include <memory>

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TGlobalLabel::ClassID{0x67D892FE, 0xC824, 0x4ECC, 0x83, 0xEF, 0x3A,
                                         0x54,       0x80,   0x25,   0x0E, 0xB8};

const TObjectIDSchema& TGlobalLabel::Schema()
{
    static const TObjectIDSchema* schema = FindIDSchema(103, QStringLiteral("Global Label ID"));
    return *schema;
}

TGlobalLabel::TGlobalLabel(IBlockObject* parent) : TGlobalLabelBase(parent)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    IKRProject* project = GetProject();
    auto* vector = dynamic_cast<IBOBaseVector*>(parent);
    m_itemID = std::make_unique<TItemIDProvider>(AsBO(), nullptr, project ? project->AsIR() : nullptr,
                                                 &Schema(), vector ? vector->GetIDSpace() : nullptr);
}

TGlobalLabel::~TGlobalLabel()
{
    m_itemID.reset();
}

void TGlobalLabel::InitNew()
{
    TGlobalLabelBase::InitNew();
    AllocateItemID();
}

void TGlobalLabel::BeforeDelete()
{
    ReleaseItemID();
    TGlobalLabelBase::BeforeDelete();
}

void TGlobalLabel::AfterLoading(TBlockFilter* filter)
{
    TGlobalLabelBase::AfterLoading(filter);
    m_itemID->Activate();
}

void TGlobalLabel::AllocateItemID()
{
    m_itemID->AssignNewID();
}

void TGlobalLabel::ReleaseItemID()
{
    m_itemID->Release();
}

IItemIDProvider* TGlobalLabel::GetItemIDProvider()
{
    return m_itemID.get();
}

QString TGlobalLabel::GetLabel() const
{
    auto* self = const_cast<TGlobalLabel*>(this);
    const QString key = QStringLiteral("Name");
    const QString name =
        self->FindProperty(key, false) ? self->GetPropertyText(key, nullptr, QString()) : QString();
    return name.isEmpty() ? GetDefaultLabel() : name;
}

IBaseDevice* TGlobalLabel::GetDevice()
{
    IKRProject* project = GetProject();
    if (!project || !HasProperty(QStringLiteral("MasterDevice"), false))
        return nullptr;
    const quint32 master = GetPropUInt32(QStringLiteral("MasterDevice"));
    return master != 0 ? project->GetDevice(master) : nullptr;
}

bool TGlobalLabel::DoXMLAction(IQuorProperty* property, const QString& action)
{
    if (!property || action.isEmpty() || property->GetName() != QLatin1String("Device"))
        return false;
    const QString selectorName = QStringLiteral("Selector");
    if (action == QLatin1String("ResetSelector")) {
        IItemIDRefBase* device = GetItemIDRefProperty(QStringLiteral("Device"));
        auto* selector = dynamic_cast<TItemIDRefBase*>(GetItemIDRefProperty(selectorName));
        if (device && device->IsAssigned() && selector) {
            std::unique_ptr<IQuorClass> copy(selector->Clone());
            const TObjectIDSchema* kind = FindIDSchema(SelectorNullKind);
            if (auto* reference = dynamic_cast<TItemIDRefBase*>(copy.get())) {
                reference->SetIDQuiet(kind ? kind->DefaultID : 0);
                SetPropObject(selectorName, reference);
            }
        }
        return true;
    }
    if (action == QLatin1String("UpdateSelectorParent")) {
        IItemIDRefBase* selector = GetItemIDRefProperty(selectorName);
        if (!selector)
            return false;
        IItemIDRefBase* device = GetItemIDRefProperty(QStringLiteral("Device"));
        selector->SetScope(device ? device->GetProvider(0) : nullptr);
        return true;
    }
    return false;
}

} // namespace Krd_ns
