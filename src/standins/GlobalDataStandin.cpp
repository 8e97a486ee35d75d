// The audio side's stand-ins are interfaces only.
#include "GlobalDataStandin.h"
