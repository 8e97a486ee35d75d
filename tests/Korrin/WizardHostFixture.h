#pragma once
// The main window started on the seed database, the set-up wizard's host and its monitoring page
// registered as the program registers them, and the start project's selected network device.
// The device's monitoring elements are output-function conditions that the seed database's
// "WIZARD_MON_" keys name by their path in the device: they are made here as the user makes
// them, so that the page reads and writes real elements.
#include "Audio.h"
#include "IKRObject.h"
#include "KRObjectVec.h"
#include "Logic.h"
#include "LogicID.h"
#include "LogicProviderID.h"
#include "AudioID.h"
#include "NetDevice.h"
#include "OFCondition.h"
#include "OutputFct.h"
#include "TFrameRegistry.h"
#include "TKR5App.h"
#include "TKRMainForm.h"
#include "TQuorAudioLink.h"
#include "TQuorLogicLink.h"
#include "TSubFrameManager.h"
#include "TWizKRMonitoringFrm.h"
#include "TWizardFrm.h"
#include "TempRegistry.h"
#include "WizardData.h"

#include "IQuorPropertyManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QTabBar>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

class WizardHostFixture : public ::testing::Test
{
protected:
    static constexpr int kMonitoringTab = 3;

    void SetUp() override
    {
        TFrameRegistry::Register<TWizardFrm>();
        TFrameRegistry::Register<TWizKRMonitoringFrm>();
        form = std::make_unique<TKRMainForm>();
        form->StartKorrin();
        device = dynamic_cast<Krd_ns::TNetDevice*>(form->GetKR5App()->GetSelectedDevice());
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override
    {
        form->StopKorrin();
        form.reset();
        TFrameRegistry::Unregister(TWizKRMonitoringFrm::staticMetaObject);
        TFrameRegistry::Unregister(TWizardFrm::staticMetaObject);
    }

    // The host shown for the device, as the main window shows it.
    TWizardFrm* ShowHost()
    {
        if (!form->ShowFrame(device->AsKRO()->AsBO()))
            return nullptr;
        return qobject_cast<TWizardFrm*>(form->GetActiveFrame());
    }
    // The host on the tab's page.
    TBaseFrame* ShowTab(TWizardFrm* host, int tab)
    {
        host->WizardTabs->setCurrentIndex(tab);
        return host->GetSubFrameManager()->CurrentPage();
    }
    TWizKRMonitoringFrm* ShowMonitoring(TWizardFrm* host)
    {
        return qobject_cast<TWizKRMonitoringFrm*>(ShowTab(host, kMonitoringTab));
    }

    Krd_ns::TWizardData* Data() { return dynamic_cast<Krd_ns::TWizardData*>(device->GetWizardData()); }
    Krd_ns::TKRObjectVec* Functions() { return device->GetAudioSystem()->GetVector(Krd_ns::TAudio::OutputFcts); }

    // The device's four output functions with four conditions each and a soft pot: the elements
    // the seed's monitoring keys and its cue-split potentiometer name. The tree is then named by
    // the objects' IDs, as the keys name them.
    void MakeMonitoringElements()
    {
        ASSERT_GE(Functions()->Size(), 4u);
        for (quint32 i = 0; i < 4; ++i) {
            auto* function = dynamic_cast<Krd_ns::TOutputFct*>(Functions()->GetKRObject(i));
            ASSERT_NE(function, nullptr);
            auto* conditions = dynamic_cast<Krd_ns::TKRObjectVec*>(function->GetConditions());
            while (conditions->Size() < 4) {
                ASSERT_NE(conditions->InsertNewKRObject(quint32(-1)), nullptr);
                conditions->RecalcIDs(0);
            }
        }
        Krd_ns::TKRObjectVec* pots = device->GetAudioSystem()->GetVector(Krd_ns::TAudio::SoftPots);
        ASSERT_NE(pots->InsertNewKRObject(quint32(-1)), nullptr);
        pots->RecalcIDs(0);
        device->AsKRO()->AsBO()->UpdateAllUniqueNames();
        // The wizard data looked its objects up at the start, before the pot was there: it looks
        // again, in the same mode.
        Krd_ns::TWizardData* data = Data();
        ASSERT_NE(data, nullptr);
        const quint8 mode = data->GetWizardMode();
        data->ResetUnitTable();
        data->SetPropUInt8(QStringLiteral("WizMode"), mode);
        ASSERT_NE(data->GetCueSplitEncoder(), nullptr);
    }
    // A logic source and an audio signal of the device, as the pop-ups offer them.
    quint32 DeviceLogic() const
    {
        return (device->AsKRO()->AsBO()->GetID() << 24) |
               device->GetLogicObject()->GetLogicProvider(0, false)->GetAddress();
    }
    Krd_ns::TAudioID DeviceAudio()
    {
        auto* function = dynamic_cast<Krd_ns::TOutputFct*>(Functions()->GetKRObject(3));
        return function->AsSignalProviding()->GetAudioID(0, 0)->Detached();
    }
    // The logic value a switch key's second term names: the device's number in the top byte.
    quint32 SwitchValue(quint32 term) const { return (device->AsKRO()->AsBO()->GetID() << 24) | term; }

    // For people to look at: the shown main window, saved under the name in the working folder.
    // The main window, or the widget given, as a picture in the working folder.
    void SaveScreenshot(const char* file, QWidget* widget = nullptr)
    {
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        const QImage shot = (widget ? widget : static_cast<QWidget*>(form.get()))->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        const QString path = QDir::current().absoluteFilePath(QLatin1StringView(file));
        ASSERT_TRUE(shot.save(path));
        std::printf("screenshot: %s\n", qPrintable(path));
    }

    template <class T> T* Child(QWidget* page, const char* name)
    {
        T* found = page->findChild<T*>(QLatin1StringView(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    TempRegistry registry;
    std::unique_ptr<TKRMainForm> form;
    Krd_ns::TNetDevice* device = nullptr;
};
