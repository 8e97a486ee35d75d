/*
 * Both methods leave the device unchanged, and Connect19InchFrames answers false.
 */
#include "WizardsConfigHelper.h"

#include "WizardData.h"

namespace Krd_ns {

void TWizardsConfigHelper::SetDSPType(int) {}

bool TWizardsConfigHelper::Connect19InchFrames()
{
    return false;
}

} // namespace Krd_ns
