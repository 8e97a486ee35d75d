#pragma once
// The seed database under xml/ as the process's hardware database, for the benchmarks of
// projects made of its parts; the write clock held still, so two writes give the same bytes.
#include "ProjectBenchSupport.h"

#include "BlockFilterBase.h"
#include "TQuorInfoFormatter.h"

#include "HWInfoClasses.h"
#include "HWInfoDB.h"
#include "HWInfoRoot.h"
#include "XMLImport.h"

#include "Audio.h"
#include "FaderCh.h"
#include "IBaseDevice.h"
#include "KRProjectFile.h"
#include "KRProjectManager.h"
#include "QuorTestPaths.h"

#include <memory>
#include <stdexcept>

// The seed database as the process's hardware database, loaded once.
inline void EnsureSeedDatabase()
{
    struct TSeed
    {
        TSeed()
        {
            EnsureProjectCore();
            Quorinfo_ns::QuorInfo().EnableMessageDialogs(false);
            // Held still, two saves of one project give the same bytes.
            Bo_ns::TBlockFilterBase::SetWriteClock([] { return quint32(1767323045); });
            Hwinfo_ns::RegisterHWInfoClasses();
            db = std::make_unique<Hwinfo_ns::THWInfoDBImpl>();
            Hwinfo_ns::SetHWInfoDB(db.get());
            auto* root = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(db->AddDataSet());
            Hwinfo_ns::TXMLImport import(root, QStringLiteral(QUOR_SEED_WORKING_FOLDER));
            ok = root && import.Import() == Hwinfo_ns::hisOk;
            if (ok)
                db->SetActiveDataSet(root->GetID());
        }
        std::unique_ptr<Hwinfo_ns::THWInfoDBImpl> db;
        bool ok = false;
    };
    static TSeed seed;
    if (!seed.ok)
        throw std::runtime_error("the seed database did not load");
}

// A new project of the seed database with one network device of `faderChannels` labelled fader
// channels: the device whose configuration "Load to Device" sends.
struct TSeedStudio
{
    explicit TSeedStudio(int faderChannels)
    {
        EnsureSeedDatabase();
        manager = std::make_unique<Krd_ns::TKRProjectManager>();
        manager->SetProgramVersion(Krd_ns::TKRProjectFile::ProgramVersion);
        manager->SetMessageObserver([](quint32, const QString&) {});
        manager->NewProject(0);
        device = manager->AddDevice(7, nullptr);
        auto* audio = device ? dynamic_cast<Krd_ns::TAudio*>(device->GetAudio()) : nullptr;
        if (!audio)
            throw std::runtime_error("no network device with audio was added");
        for (int i = 0; i < faderChannels; ++i)
            if (Krd_ns::TFaderCh* channel = audio->InsertFaderCh(0))
                channel->SetPropText(QStringLiteral("Label"), QStringLiteral("Mic %1").arg(i + 1));
    }

    std::unique_ptr<Krd_ns::TKRProjectManager> manager;
    Krd_ns::IBaseDevice* device = nullptr;
};
