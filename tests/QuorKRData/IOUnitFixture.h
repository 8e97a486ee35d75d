#pragma once
// A project with one network device, the seed database under xml/ as the
// hardware database, units of its invented parts, and a check that every
// cable is recorded on both of its ends.
#include "AudioIDFixture.h"
#include "IOUnit.h"
#include "IOUnitPortConnect.h"
#include "KRObjectVec.h"

#include "HWInfoClasses.h"
#include "HWInfoDB.h"
#include "HWInfoRoot.h"
#include "XMLImport.h"
#include "QuorTestPaths.h"

#include <gtest/gtest.h>

namespace krtest {

class IOUnitTest : public AudioIDTest
{
protected:
    void SetUp() override
    {
        AudioIDTest::SetUp();
        Hwinfo_ns::RegisterHWInfoClasses();
        db = std::make_unique<Hwinfo_ns::THWInfoDBImpl>();
        Hwinfo_ns::SetHWInfoDB(db.get());
        auto* root = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(db->AddDataSet());
        ASSERT_NE(root, nullptr);
        Hwinfo_ns::TXMLImport import(root, DatabaseFolder());
        ASSERT_EQ(import.Import(), Hwinfo_ns::hisOk);
        db->SetActiveDataSet(root->GetID());
        device = AddDevice<TNetDevice>(9);
    }
    // The folder the database is imported from: the seed's, unless a test brings its own.
    virtual QString DatabaseFolder() { return QStringLiteral(QUOR_SEED_WORKING_FOLDER); }
    void TearDown() override
    {
        project.reset();
        Hwinfo_ns::SetHWInfoDB(nullptr);
        db.reset();
        Hwinfo_ns::UnregisterHWInfoClasses();
        AudioIDTest::TearDown();
    }

    // A new project and its device 9, made after the database, so that the project's XML-defined
    // objects find their classes.
    void RemakeProjectAfterDatabase() { RemakeProjectWithOwner(nullptr); }
    // The same with a project manager as the project's owner; the test ends the project before
    // its manager goes.
    void RemakeProjectWithOwner(IKRProjectManager* owner)
    {
        project.reset();
        project = std::make_unique<TKRProject>(nullptr, 0, owner);
        device = AddDevice<TNetDevice>(9);
    }

    quint32 PartType(const char* name)
    {
        return quint32(db->GetConstByName(QStringLiteral("PARTTYPE.") + QLatin1String(name)).Value);
    }
    // A unit of the part under the number, labelled, and alone: the sub-units and components that
    // its type change built are taken away again, so that the numbers after it stay free for the
    // test's own units (Built keeps them).
    TIOUnit* Unit(quint32 number, const char* type, const QString& label = QString())
    {
        TIOUnit* unit = Built(number, type, label);
        if (unit) {
            unit->RemoveSubUnits();
            unit->DeleteComponents();
        }
        return unit;
    }
    // A unit of the part under the number, labelled, with what its type change built.
    TIOUnit* Built(quint32 number, const char* type, const QString& label = QString())
    {
        TIOUnit* unit = device->AddUnit(number);
        if (!unit)
            return nullptr;
        const quint32 mode = 0;
        unit->SetPartType(PartType(type), &mode, nullptr, nullptr);
        unit->GetLabelValue()->SetText(label);
        return unit;
    }

    // Every connection names an existing unit whose connection at the remote port names this
    // end back; with the count, the device holds exactly that many cables.
    static ::testing::AssertionResult Mirrored(TNetDevice* device, int cables = -1)
    {
        int ends = 0;
        for (IIOUnit* entry : device->GetIOUnits()) {
            auto* unit = dynamic_cast<TIOUnit*>(entry);
            if (!unit)
                continue;
            TKRObjectVec* connects = unit->GetConnects();
            for (quint32 i = 0; i < connects->Size(); ++i, ++ends) {
                auto* c = dynamic_cast<TIOUnitPortConnect*>(connects->GetKRObject(i));
                auto* remote = c ? dynamic_cast<TIOUnit*>(device->GetUnit(c->GetRemoteUnit())) : nullptr;
                TIOUnitPortConnect* back = remote ? remote->GetConnection(c->GetRemotePort()) : nullptr;
                if (!back || back->GetRemoteUnit() != unit->GetID() || back->GetRemotePort() != c->GetID())
                    return ::testing::AssertionFailure()
                           << "unit " << unit->GetID() << " port " << (c ? c->GetID() : 0) << " is one-sided";
            }
        }
        if (cables >= 0 && ends != 2 * cables)
            return ::testing::AssertionFailure() << ends << " connection ends, expected " << 2 * cables;
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<Hwinfo_ns::THWInfoDBImpl> db;
    TNetDevice* device = nullptr;
};

} // namespace krtest
