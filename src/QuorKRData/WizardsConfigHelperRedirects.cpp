#include "WizardsConfigHelper.h"

#include "WizardData.h"

namespace Krd_ns {

void TWizardsConfigHelper::ApplyDelayViewRedirects() {}

} // namespace Krd_ns
