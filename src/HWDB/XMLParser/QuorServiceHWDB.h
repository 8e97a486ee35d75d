#pragma once
// The service of component "QuorHWDB": its start creates the process's
// hardware database from the enabled sources, its stop destroys it.
//
// Threads: main thread.
#include "IQuorServiceHWDB.h"

#include "TQuorAppServiceBase.h"

#include <QtGlobal>

namespace Hwinfo_ns {

class TQuorServiceHWDB : public Quorapp::TQuorAppServiceBase, public IQuorServiceHWDB
{
public:
    static constexpr quint32 kTraceError = 0x202;
    static constexpr int MaxSourceBit = 4;

    TQuorServiceHWDB();
    ~TQuorServiceHWDB() override;

    // Creates and loads the database; true even when every source failed
    // (the database then exists, empty). A database the process has already
    // is left as it is and not taken over.
    bool Init(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;
    // Destroys the database this service made.
    bool Exit(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;

    Quorapp::IQuorAppService* GetAppService() override { return this; }
    IHWInfoDB* GetHWInfoDB() override { return m_database; }
    void SetSource(int bit, bool enable) override;

    quint8 GetSources() const { return m_sources; }

private:
    IHWInfoDB* m_database = nullptr;
    quint8 m_sources = 0;
};

// The creating and deleting functions of the application base's component
// registration: failures are logged, null and false.
Quorapp::IQuorAppService* CreateServiceHWDB(Quorapp::IQuorApp* app);
// A null service or one of another class is left alone (true).
bool DestroyServiceHWDB(Quorapp::IQuorAppService* service);

} // namespace Hwinfo_ns
