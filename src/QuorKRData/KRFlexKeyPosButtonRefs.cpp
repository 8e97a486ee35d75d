/*
 * Makes a TFT view's key references resolve to the view's own elements when a data-fix filter
 * writes the view. Elements are matched by the low 16 bits of their IDs, and a reference that
 * resolves elsewhere is told to resolve anew.
 */
#include "KRFlexKeyPosButtonRefs.h"

#include "ITFTControl.h"
#include "ITFTView.h"
#include "KRObjectVec.h"

#include "BlockFilterDataFix.h"
#include "IItemIDProvider.h"
#include "IItemIDProviding.h"
#include "IQuorProperty.h"
#include "ItemID.h"
#include "ItemIDNotice.h"
#include "ObjectIDSchema.h"

namespace Krd_ns {

using namespace Bo_ns;

TKRFlexKeyPosButtonRefs::TKRFlexKeyPosButtonRefs(IBlockObject* parent, quint32 id)
    : TKRXMLObject(parent, id, QString::fromLatin1(XMLClassName), false, 0)
{
    SetElemName(u"KRFlexKeyPosButtonRefs");
}

TKRFlexKeyPosButtonRefs::~TKRFlexKeyPosButtonRefs() = default;

qint16 TKRFlexKeyPosButtonRefs::DoIOObject(TBlockFilter* filter)
{
    // Ordinary saving and loading change no reference. The base call comes last, so that it works
    // on the repointed ones.
    if (filter && filter->GetMode() == bfmWrite && dynamic_cast<TBlockFilterDataFix*>(filter))
        RepointToOwnElements();
    return TKRXMLObject::DoIOObject(filter);
}

quint32 TKRFlexKeyPosButtonRefs::RepointToOwnElements()
{
    auto* view = dynamic_cast<ITFTView*>(GetParent());
    TKRObjectVec* controls = view ? view->GetControls() : nullptr;
    if (!controls)
        return 0;
    quint32 repointed = 0;
    for (int i = 0; i < GetPropertyCount(); ++i) {
        IQuorProperty* property = GetPropertyAt(i);
        auto* reference = property ? dynamic_cast<TItemID*>(GetPropObject(property->GetName())) : nullptr;
        const TObjectIDSchema* schema = reference ? reference->GetSchema() : nullptr;
        // Skips properties that are no item-ID reference, references to other kinds of object, and
        // those unassigned or at the schema's default ID.
        if (!schema || schema->SchemaKey != ElementSchemaKey || !reference->IsAssigned() ||
            reference->GetValue() == schema->DefaultID)
            continue;
        // Only the low 16 bits count as the element number: 0x00030005 gives 5.
        const quint16 number = quint16(reference->GetValue());
        IItemIDProvider* resolved = reference->GetProvider(0);
        for (quint32 index = 0; index < controls->Size(); ++index) {
            auto* control = dynamic_cast<ITFTControl*>(controls->GetByIndex(index));
            IItemIDProviding* providing = control ? control->AsItemIDProviding() : nullptr;
            IItemIDProvider* own = providing ? providing->GetItemIDProvider() : nullptr;
            if (!own || quint16(own->GetID()) != number)
                continue;
            // Providers are compared, not numbers: a reference to element 5 of the source view has
            // the right number but the wrong provider. One that resolves to nothing differs as
            // well and is also notified.
            if (own != resolved) {
                // The link the register made before this view had its elements is dropped; the
                // reference resolves again, to the element of its own view.
                reference->Notify(inReferenceChanging);
                reference->Notify(inReferenceChanged);
                ++repointed;
            }
            // The first element with the number decides. If the view has none, the reference is
            // left as it is.
            break;
        }
    }
    return repointed;
}

} // namespace Krd_ns
