#pragma once
// A network device "Studio" of the seed database with its core unit 1, the
// cards that sit in the core's slots, and the database's fitters.
#include "AudioIDFixture.h"
#include "IOUnit.h"

#include "HWFitPart.h"
#include "HWFitter.h"
#include "HWInfoClasses.h"
#include "HWInfoDB.h"
#include "HWInfoRoot.h"
#include "XMLImport.h"

#include "IItemIDProvider.h"
#include "ListObject.h"
#include "QuorTestPaths.h"

namespace krtest {

// Every call of the fitting handler as "stage state" (with "+" when a fitter came along).
struct THandlerCalls
{
    QStringList calls;
    static void Record(void* data, void* fitter, int stage, int state)
    {
        static_cast<THandlerCalls*>(data)->calls << QStringLiteral("%1 %2%3").arg(stage).arg(state).arg(fitter ? "+" : "");
    }
};

class SeedDeviceTest : public AudioIDTest
{
protected:
    enum : qint32 { Slot1 = 3, Slot2 = 4, Slot3 = 6, Slot4 = 7, CardEdge = 1 };

    void SetUp() override
    {
        AudioIDTest::SetUp();
        Hwinfo_ns::RegisterHWInfoClasses();
        Hwinfo_ns::THWFitter::SetArgumentsForTest(QStringList());
        db = std::make_unique<Hwinfo_ns::THWInfoDBImpl>();
        auto* root = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(db->AddDataSet());
        ASSERT_NE(root, nullptr);
        Hwinfo_ns::TXMLImport import(root, QStringLiteral(QUOR_SEED_WORKING_FOLDER));
        ASSERT_EQ(import.Import(), Hwinfo_ns::hisOk);
        db->SetActiveDataSet(root->GetID());
        device = AddDevice<TNetDevice>(64);
        device->SetLabel(QStringLiteral("Studio"));
        device->SetFittingProgressCallback(&THandlerCalls::Record, &handler);
        core = device->AddUnit(1);
        ASSERT_NE(core, nullptr);
        core->SetLabel(QStringLiteral("Core"));
        SetType(core, "PT_SEED_CORE");
    }
    void TearDown() override
    {
        project.reset();
        db.reset();
        Hwinfo_ns::THWFitter::SetArgumentsForTest(std::nullopt);
        Hwinfo_ns::UnregisterHWInfoClasses();
        AudioIDTest::TearDown();
    }

    void SetType(TIOUnit* unit, const char* type)
    {
        const quint32 mode = 0;
        unit->SetPartType(quint32(db->GetConstByName(QStringLiteral("PARTTYPE.") + type).Value), &mode, nullptr,
                          nullptr);
        // The units' own signal blocks would be a demand that nothing in the seed database carries:
        // the demands here are the test's own.
        unit->DeinitAudio();
    }
    // A card of the type in the core's slot, linked from both sides.
    TIOUnit* Card(quint32 id, const char* type, qint32 slot)
    {
        TIOUnit* card = device->AddUnit(id);
        card->SetLabel(QStringLiteral("Card %1").arg(id));
        SetType(card, type);
        card->AddPortLink(CardEdge, 1, slot);
        core->AddPortLink(slot, id, CardEdge);
        return card;
    }
    std::vector<Hwinfo_ns::THWFitter*> Fitters()
    {
        std::vector<Hwinfo_ns::THWFitter*> fitters;
        for (quint32 i = 0; i < db->Fitters().Size(); ++i)
            fitters.push_back(dynamic_cast<Hwinfo_ns::THWFitter*>(db->Fitters().At(i)));
        return fitters;
    }

    std::unique_ptr<Hwinfo_ns::THWInfoDBImpl> db;
    TNetDevice* device = nullptr;
    TIOUnit* core = nullptr;
    THandlerCalls handler;
};

} // namespace krtest
