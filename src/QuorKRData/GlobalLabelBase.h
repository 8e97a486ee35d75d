#pragma once
// The common part of a global label: an object whose properties the database's XML class
// "GlobalLabel" defines. Main thread only.
#include "KRXMLObject.h"

namespace Krd_ns {

class TGlobalLabelBase : public TKRXMLObject
{
public:
    // {58F1282E-BAE4-4F0A-9DFC-BFDA25E614E2}
    static const Bo_ns::TQuorClassID ClassID;

    explicit TGlobalLabelBase(Bo_ns::IBlockObject* parent);

    QString GetTypeName() const override { return QStringLiteral("GL"); }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TGlobalLabelBase"); }
};

} // namespace Krd_ns
