// The module functions that make and destroy the process's one database.
#include "HWInfoDB.h"

#include "HWInfoClasses.h"

#include <memory>

namespace Hwinfo_ns {

namespace {

std::unique_ptr<THWInfoDBImpl>& madeDatabase()
{
    static std::unique_ptr<THWInfoDBImpl> database;
    return database;
}

} // namespace

IHWInfoDB* CreateHWDB(quint32 sources, const QString& externalFile)
{
    RegisterHWInfoClasses();
    auto database = std::make_unique<THWInfoDBImpl>();
    database->SetExternalFileName(externalFile);
    database->SetCompiledInImage(THWInfoDBImpl::CompiledInImage());
    database->Init(sources);
    madeDatabase() = std::move(database);
    return GetHWInfoDB();
}

bool DestroyHWDB()
{
    const bool existed = madeDatabase() != nullptr;
    // The destructor clears the process pointer.
    madeDatabase().reset();
    UnregisterHWInfoClasses();
    return existed;
}

} // namespace Hwinfo_ns
