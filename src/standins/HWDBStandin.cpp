/*
 * Runs the hardware database as an application service, from the factory through Init and Exit to
 * the matching destroy function. Source bits have to be switched before Init, which hands the set
 * to the database once; later changes alter only the stored bits.
 */
#include "HWDBStandin.h"

#include "HWInfoClasses.h"
#include "HWInfoDB.h"
#include "IHWInfoDB.h"
#include "QuorAppTrace.h"

#include <exception>

namespace Hwinfo_ns {

// Constructor and destructor are defined here because unique_ptr needs the complete THWInfoDBImpl
// to delete it.
TQuorServiceHWDB::TQuorServiceHWDB() = default;

TQuorServiceHWDB::~TQuorServiceHWDB() = default;

bool TQuorServiceHWDB::Init(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID& componentID)
{
    // When a database already exists, m_database stays null, and Exit then skips both the deletion
    // and the unregistering.
    if (!m_database && !GetHWInfoDB())
    {
        // The database's entries are made through the class registry.
        RegisterHWInfoClasses();
        m_database = std::make_unique<THWInfoDBImpl>();
        // A database whose every source failed stays, empty: the start goes on.
        m_database->Init(m_sources);
    }
    AddInterfaceID(componentID);
    return true;
}

bool TQuorServiceHWDB::Exit(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID&)
{
    if (m_database) {
        m_database.reset();
        UnregisterHWInfoClasses();
    }
    return true;
}

bool TQuorServiceHWDB::SetSource(uint32_t source, bool on)
{
    // Shifting a 32-bit value by 32 or more is undefined. Switching source 3 on in an empty set
    // gives 8 and true; repeating it gives false.
    if (source >= 32)
        return false;
    const uint32_t before = m_sources;
    if (on)
        m_sources |= 1u << source;
    else
        m_sources &= ~(1u << source);
    return m_sources != before;
}

Quorapp::IQuorAppService* CreateServiceHWDB(Quorapp::IQuorApp*)
{
    try {
        return new TQuorServiceHWDB();
    } catch (const std::exception& e) {
        Quorapp::internal::Trace(TQuorServiceHWDB::kTraceError, u"Could not create TQuorServiceHWDB: %s", e.what());
    }
    return nullptr;
}

bool DestroyServiceHWDB(Quorapp::IQuorAppService* service)
{
    try {
        delete dynamic_cast<TQuorServiceHWDB*>(service);
    } catch (const std::exception& e) {
        Quorapp::internal::Trace(TQuorServiceHWDB::kTraceError, u"Could not delete IQuorAppService(%p): %s",
                                 static_cast<void*>(service), e.what());
        return false;
    }
    return true;
}

} // namespace Hwinfo_ns
