#include "FindTBOByLabel.h"

#include "IKRObject.h"

#include "BVarString2.h"
#include "IBlockObject.h"

namespace Krd_ns {

bool TFindTBOByLabel::Match(Bo_ns::IBlockObject* element) const
{
    auto* object = dynamic_cast<IKRObject*>(element);
    if (!object)
        return false;
    // The stored label, not the display default an empty label stands for.
    const Bo_ns::TBVarString2* label = object->GetLabelValue();
    return label && label->GetTextRef() == m_label;
}

} // namespace Krd_ns
