/*
 * Set-up imports the seed XML into a fresh database object, publishes that object process-wide and
 * makes its data set active; tear-down undoes this in reverse order, inside the base fixture's own
 * steps.
 */
#pragma once
// A started data core with the project classes registered and the seed
// database under xml/ as the process's hardware database.
#include "ProjectFixture.h"

#include "HWInfoClasses.h"
#include "HWInfoDB.h"
#include "HWInfoRoot.h"
#include "HWInfoState.h"
#include "XMLImport.h"

#include "KeyFunctionsConfig.h"

#include "ListObject.h"
#include "QuorTestPaths.h"

#include <memory>

namespace krtest {

class SeedProjectTest : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        Hwinfo_ns::RegisterHWInfoClasses();
        db = std::make_unique<Hwinfo_ns::THWInfoDBImpl>();
        Hwinfo_ns::SetHWInfoDB(db.get());
        auto* root = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(db->AddDataSet());
        ASSERT_NE(root, nullptr);
        Hwinfo_ns::TXMLImport import(root, QStringLiteral(QUOR_SEED_WORKING_FOLDER));
        const qint32 result = import.Import();
        // The database's messages are added as non-fatal failures first, so the log gives the
        // reasons before the assertion below ends the set-up.
        if (result != Hwinfo_ns::hisOk) {
            Bo_ns::TObjectsList messages;
            db->GetMessages(&messages);
            for (const Bo_ns::TListObject& message : messages)
                ADD_FAILURE() << message.Caption().toStdString();
        }
        ASSERT_EQ(result, Hwinfo_ns::hisOk);
        db->SetActiveDataSet(root->GetID());
        Keyfunctions_ns::TKeyFunctionsConfig::Instance().ClearKeyFunctionsConfig();
    }
    // Googletest runs this even after a fatal failure in SetUp, so it can meet a half-finished
    // set-up.
    void TearDown() override
    {
        // The tree points into the data set.
        Keyfunctions_ns::TKeyFunctionsConfig::Instance().ClearKeyFunctionsConfig();
        // The global holds a raw pointer while db keeps ownership; clearing it after the reset
        // would leave it dangling in between.
        Hwinfo_ns::SetHWInfoDB(nullptr);
        db.reset();
        Hwinfo_ns::UnregisterHWInfoClasses();
        ProjectTest::TearDown();
    }
    std::unique_ptr<Hwinfo_ns::THWInfoDBImpl> db;
};

} // namespace krtest
