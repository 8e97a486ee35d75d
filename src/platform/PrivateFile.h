#pragma once

#include <QString>

namespace platform {

// Files we append to in folders that others may be able to write (logs): a file that is not a plain
// file of this user's, or that group or others may open, may have been planted to catch what we
// write, or to make us write over something else. Such a file is moved aside, never written.
class PrivateFile
{
public:
    // Opens the file for appending, creating it owner-only when missing; -1 with errno set when it
    // cannot be had. A file that fails the checks above is renamed to "<name>.foreign" (then
    // "<name>.foreign-2" ...) and a fresh one made; `movedAside` says so. `created` tells whether
    // the file is new.
    static int openForAppend(const QString &path, bool *created = nullptr, bool *movedAside = nullptr);
    // Whether the descriptor is a plain file of this user's that nobody else may open.
    static bool isOwnPrivate(int fd);
    // The same for the path itself (a link is not).
    static bool isOwnPrivatePath(const QString &path);
    // Renames the file or link at the path out of the way; the new name, empty when it failed.
    static QString moveAside(const QString &path);
    // Whether nobody but this user (and the system) can put, swap or rename anything on the way to
    // the folder or in it: the folder, when it exists, is this user's and neither group nor others
    // may write it; every folder above it, as written and as links resolve, is this user's or
    // root's, and one that group or others may write is sticky. Folders still missing count as the
    // user's own, to be made for the user alone.
    static bool isOwnFolder(const QString &folder);
};

} // namespace platform
