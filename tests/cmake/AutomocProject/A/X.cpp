/*
 * Defines X's defaulted constructor out of line, so users must link it.
 */
#include "X.h"

X::X() = default;
