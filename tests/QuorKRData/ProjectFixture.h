#pragma once
// A started data core with the project-core classes registered, a fixed
// clock, user and random source, and helpers to write and read projects.
#include "KRClasses.h"
#include "KRHistory.h"
#include "KRProject.h"
#include "KRProjectFile.h"
#include "ExtraData.h"
#include "GlobalData.h"
#include "NetDevice.h"

#include "BOBaseVector.h"
#include "BlockFilterBase.h"
#include "QuorData.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <type_traits>

namespace krtest {

using namespace Krd_ns;
using namespace Bo_ns;

// 2026-01-02 03:04:05 UTC
constexpr time_t FixedNow = 1767323045;

class ProjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitQuorData();
        RegisterKRClasses();
        TProjectEnvironment environment;
        environment.Now = [this] { return now; };
        environment.UserName = [this] { return user; };
        environment.Random = [this](quint32 bound) { return draws.empty() ? 0u : TakeDraw() % bound; };
        TKRProject::SetEnvironment(environment);
        THistoryUserSource users;
        users.SystemName = [this](QString& name, quint32& error) {
            name = user;
            error = systemUserError;
            return systemUserError == 0;
        };
        users.EnvironmentName = [this] { return environmentUser; };
        THistoryItem::SetUserSource(users);
        // Stream headers carry the write time: held still, two saves of one project compare equal.
        TBlockFilterBase::SetWriteClock([] { return quint32(FixedNow); });
    }
    void TearDown() override
    {
        TBlockFilterBase::SetWriteClock({});
        THistoryItem::SetUserSource(THistoryUserSource());
        TKRProject::SetEnvironment(TProjectEnvironment());
        UnregisterKRClasses();
        DeinitQuorData();
    }

    quint32 TakeDraw()
    {
        const quint32 d = draws.front();
        draws.erase(draws.begin());
        return d;
    }

    // A device of the type under the ID: a network device in the project's list of network devices,
    // which gives it its kind; any other in the list of all devices.
    template <class T> static T* AddDeviceTo(TKRProject& project, quint32 id)
    {
        IBOBaseVector* devices = std::is_base_of_v<TNetDevice, T> ? project.GetNetDevices() : project.GetAllDevices();
        auto* made = new T(devices->GetBlockObject());
        made->SetID(id, 1);
        devices->InsertElem(quint32(-1), made, false);
        return made;
    }

    // Writes the project as a file of the kind and answers the bytes.
    static QByteArray Save(TKRProject& project, int kind = TKRProjectFile::KindDVB, qint16* status = nullptr)
    {
        QByteArray bytes;
        const qint16 s = TKRProjectFile::Write(project, kind, bytes);
        if (status)
            *status = s;
        return bytes;
    }

    time_t now = FixedNow;
    QString user = QStringLiteral("Tester");
    // The system's error for the diary's user-name lookup (0: it answers `user`) and USERNAME.
    quint32 systemUserError = 0;
    QString environmentUser;
    std::vector<quint32> draws;
};

// The hidden messages of the project's history, oldest first.
inline QStringList HiddenMessages(TKRProject& project)
{
    QStringList list;
    for (quint32 i = 0; i < project.GetHistoryVector().GetCount(); ++i) {
        THistoryItem* item = project.GetHistoryVector().GetItem(i);
        if (item->IsHidden())
            list << item->GetMessage();
    }
    return list;
}

} // namespace krtest
