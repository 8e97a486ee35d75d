#pragma once
// Units of a device as the fitter sees them, and a fixture with the seed
// database imported and active.
#include "FitTestUnit.h"
#include "HWTestObjects.h"

#include "HWConfigConnect.h"
#include "HWFitPart.h"
#include "HWFitter.h"
#include "XMLImport.h"
#include "QuorTestPaths.h"

#include <map>
#include <memory>
#include <vector>

namespace hwtest {

// The seed database, imported and active, with units made from its parts.
class TSeedFitTest : public THWTest
{
protected:
    void SetUp() override
    {
        THWTest::SetUp();
        THWFitter::SetArgumentsForTest(QStringList());
        db = std::make_unique<THWInfoDBImpl>();
        root = dynamic_cast<THWInfoRoot*>(db->AddDataSet());
        ASSERT_NE(root, nullptr);
        TXMLImport import(root, QStringLiteral(QUOR_SEED_WORKING_FOLDER));
        ASSERT_EQ(import.Import(), hisOk);
        db->SetActiveDataSet(root->GetID());
    }
    void TearDown() override
    {
        units.clear();
        db.reset();
        THWFitter::SetArgumentsForTest(std::nullopt);
        THWTest::TearDown();
    }
    qint32 Type(const char* name) { return root->GetConstByName(QStringLiteral("PARTTYPE.") + name).Value; }
    TFitUnit* Unit(quint32 id, const char* type, const QString& text, qint32 distance = 0)
    {
        units.push_back(std::make_unique<TFitUnit>(id, Type(type), text));
        units.back()->distance = distance;
        return units.back().get();
    }
    // A new fitter of the database with every unit and the links given.
    THWFitter* Fitter(const std::vector<THWConfigConnect>& links, const TObjectsList* ignored = nullptr)
    {
        auto* fitter = dynamic_cast<THWFitter*>(db->CreateFitter(QStringLiteral("HWFtr_Test")));
        EXPECT_NE(fitter, nullptr);
        if (!fitter)
            return nullptr;
        fitter->SetIgnoredResources(ignored);
        for (const auto& unit : units)
            fitter->AddPart(unit.get());
        for (const THWConfigConnect& link : links)
            fitter->AddConnection(&link);
        return fitter;
    }
    quint32 ID(const QString& name) { return db->GetStringHash(name); }
    QStringList Texts(THWFitter& fitter, bool withCode)
    {
        QStringList texts;
        for (const TIOUnitFitResult& result : fitter.Results())
            texts << fitter.GetResultText(result, withCode);
        return texts;
    }

    std::unique_ptr<THWInfoDBImpl> db;
    THWInfoRoot* root = nullptr;
    std::vector<std::unique_ptr<TFitUnit>> units;
};

} // namespace hwtest
