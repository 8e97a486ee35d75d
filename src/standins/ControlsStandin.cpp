#include "ControlsStandin.h"

void RegisterControlTypes() {}

void UnregisterControlTypes() {}
