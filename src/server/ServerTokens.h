#pragma once
// What the server asks of its own process's rights. "Elevated" means here
// that this process may write the machine-wide options; the user's identity
// is the numeric user id in the text form of a security id.
#include <QString>

// 1 when this process may write the server's machine-wide options, 0 when not, -1 when it cannot
// be told.
int TokenIsElevated();

// The current user as a security id text ("S-1-22-1-" and the user id); empty when unknown.
QString GetCurrentUserSID();
