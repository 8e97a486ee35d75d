/*
 * Ties a label object to its class ID and to the XML class "GlobalLabel", which supplies its
 * properties, so none are declared in code.
 */
#include "GlobalLabelBase.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TGlobalLabelBase::ClassID{0x58F1282E, 0xBAE4, 0x4F0A, 0x9D, 0xFC, 0xBF,
                                             0xDA,       0x25,   0xE6,   0x14, 0xE2};

TGlobalLabelBase::TGlobalLabelBase(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QStringLiteral("GlobalLabel"), false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
}

} // namespace Krd_ns
