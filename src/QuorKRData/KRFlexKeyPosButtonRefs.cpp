#include "KRFlexKeyPosButtonRefs.h"

namespace Krd_ns {

using namespace Bo_ns;

TKRFlexKeyPosButtonRefs::TKRFlexKeyPosButtonRefs(IBlockObject* parent, quint32 id)
    : TKRXMLObject(parent, id, QString::fromLatin1(XMLClassName), false, 0)
{
    SetElemName(u"KRFlexKeyPosButtonRefs");
}

TKRFlexKeyPosButtonRefs::~TKRFlexKeyPosButtonRefs() = default;

} // namespace Krd_ns
