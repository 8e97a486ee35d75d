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

    TKRFlexKeyPosButtonRefs(Bo_ns::IBlockObject* parent, quint32 id);
    ~TKRFlexKeyPosButtonRefs() override;

    QString GetTypeName() const override { return QStringLiteral("FlexKeyPosButtonRefs"); }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKRFlexKeyPosButtonRefs"); }
};

} // namespace Krd_ns
