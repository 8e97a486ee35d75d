#pragma once
// What the online logic monitor keeps per monitored source and device: histories of sampled
// states, the last reported states, the clients per device and the display names, under one
// re-entrant lock (a client's send may run a timer tick or a report on the same thread while the
// lock is held). Owned by TEditControllerLogicMonitorSet. Main thread only.
#include "TQuorSyncObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <QString>

class TQuorCommunicationClient;

struct TEditControllerLogicMonitorSetData
{
    // Time stamp (date-time in days) to state (0 off, 1 on, 2 unknown); key 0.0 holds the
    // current state as last sampled, so it is always the first entry.
    using THistory = std::map<double, uint8_t>;

    std::map<uint32_t, THistory> Histories;
    std::map<uint32_t, uint8_t> States;
    std::map<uint8_t, std::unique_ptr<TQuorCommunicationClient>> Clients;
    std::map<TQuorCommunicationClient*, uint8_t> ClientDevices;
    std::map<uint32_t, QString> SourceNames;
    Quorutil_ns::TQuorSyncObject Lock;
    // Clients whose connection is closed, freed once no call of theirs is under way.
    std::vector<std::unique_ptr<TQuorCommunicationClient>> Retired;
};
