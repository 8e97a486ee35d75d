/*
 * Ties the life of the process's hardware database to an application service. SetSource collects a
 * bit mask, Init hands it to CreateHWDB once, and Exit or the destructor destroys the result, so
 * sources must be chosen before Init. A set m_database means that this service made the database
 * and has to destroy it.
 */
#include "QuorServiceHWDB.h"

#include "HWInfoDB.h"
#include "IHWInfoDB.h"

#include "QuorAppTrace.h"
#include "TQuorInfoFormatter.h"

#include <exception>

namespace Hwinfo_ns {

TQuorServiceHWDB::TQuorServiceHWDB() = default;

TQuorServiceHWDB::~TQuorServiceHWDB()
{
    // Covers a service deleted without Exit, which would have cleared the pointer.
    if (m_database)
        DestroyHWDB();
}

bool TQuorServiceHWDB::Init(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID& componentID)
{
    // One database per process: a second would take over the process pointer
    // and leave the first one's users on a stale object.
    if (!m_database && !Hwinfo_ns::GetHWInfoDB()) {
        // A database that cannot be made is reported and the program goes on
        // without one, as with no working source.
        QString failure;
        try {
            m_database = CreateHWDB(m_sources, QStringLiteral("HWInfo.qhi"));
        } catch (const std::exception& e) {
            failure = QString::fromLocal8Bit(e.what());
        } catch (...) {
            failure = QStringLiteral("unknown error");
        }
        if (!failure.isNull()) {
            // With the pointer null, neither Exit nor the destructor destroys a second time.
            m_database = nullptr;
            DestroyHWDB();
            const QString text = QStringLiteral("Could not create the hardware database: %1").arg(failure);
            Quorapp::internal::Trace(kTraceError, u"%s", text);
            Quorinfo_ns::QuorInfo().ShowMsg(kTraceError, text, QStringLiteral("O"));
        }
    }
    // Reached with or without a database, so users must test GetHWInfoDB for null.
    AddInterfaceID(componentID);
    return true;
}

bool TQuorServiceHWDB::Exit(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID&)
{
    if (m_database) {
        m_database = nullptr;
        DestroyHWDB();
    }
    return true;
}

void TQuorServiceHWDB::SetSource(int bit, bool enable)
{
    // Bits 0 to 4 fit the 8-bit mask; enabling bit 3 adds 0x08.
    if (bit < 0 || bit > MaxSourceBit)
        return;
    if (enable)
        m_sources |= quint8(1u << bit);
    else
        m_sources &= quint8(~(1u << bit));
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
        // A failed cast gives null, and deleting null does nothing.
        delete dynamic_cast<TQuorServiceHWDB*>(service);
    } catch (const std::exception& e) {
        Quorapp::internal::Trace(TQuorServiceHWDB::kTraceError, u"Could not delete IQuorAppService(%p): %s",
                                 static_cast<void*>(service), e.what());
        return false;
    }
    return true;
}

} // namespace Hwinfo_ns
