#pragma once
// The flexible key-position button references of a TFT view: item-ID
// references of key positions whose property set comes from the hardware
// database's XML class "KRFlexKeyPosButtonRefs". Copied as a whole with its
// view. Main thread only.
#include "KRXMLObject.h"

namespace Krd_ns {

class TKRFlexKeyPosButtonRefs : public TKRXMLObject
{
public:
    static constexpr const char* XMLClassName = "KRFlexKeyPosButtonRefs";
    // The ID schema of the TFT elements the references point at.
    static constexpr quint32 ElementSchemaKey = 45;

    TKRFlexKeyPosButtonRefs(Bo_ns::IBlockObject* parent, quint32 id);
    ~TKRFlexKeyPosButtonRefs() override;

    QString GetTypeName() const override { return QStringLiteral("FlexKeyPosButtonRefs"); }
    // The repair pass re-points the references first, so that it clears only those that match
    // no element of the view.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    // Element numbers repeat from view to view, and a copied or imported view carries the
    // numbers of its source: each reference that resolves to an element outside this view while
    // this view has an element with its number is made to resolve again. Answers how many.
    quint32 RepointToOwnElements();

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKRFlexKeyPosButtonRefs"); }
};

} // namespace Krd_ns
