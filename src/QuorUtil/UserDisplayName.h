#pragma once
// The display name of the calling user: the system's account record, else the
// environment variable USERNAME, else "NO User".

#include <QString>

#include <functional>

// The system's answer; tests pass their own lookup (empty text: none).
QString GetUserDisplayName(const std::function<QString()> &systemName = {});

// The full-name field of the calling user's account record; empty when it has none.
QString GetAccountDisplayName();

// The login name of the user the process runs as (its account record, else $USER).
QString GetUserLoginName();
