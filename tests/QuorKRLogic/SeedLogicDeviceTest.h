#pragma once
// A seed-database project with one network device added through the devices controller's own
// action, its logic at hand, and the messages shown meanwhile recorded with their texts.
#include "SeedKRProjectTest.h"

#include "TCtrlKRProjectBase.h"

#include "IBaseDevice.h"
#include "IKRObject.h"
#include "ILogic.h"
#include "KRObjectVec.h"
#include "Logic.h"

#include "TQuorInfoFormatter.h"
#include "TQuorMessagePresenter.h"

#include <gtest/gtest.h>

namespace krlogictest {

// The messages shown while it lives, each answered with OK.
class TShownTexts
{
public:
    struct TShown
    {
        uint32_t Id;
        QString Text;
        QString Letters;
    };
    TShownTexts() : m_dialogsWereOff(Quorinfo_ns::QuorInfo().NoDialog())
    {
        Quorinfo_ns::TQuorMessagePresenter presenter;
        presenter.ShowForm = [this](int, const QString& text, uint32_t id, const QString& letters) {
            shown.push_back({id, text, letters});
            return 1;
        };
        Quorinfo_ns::SetMessagePresenter(presenter);
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(true);
    }
    ~TShownTexts()
    {
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(!m_dialogsWereOff);
        Quorinfo_ns::SetMessagePresenter({});
    }
    TShownTexts(const TShownTexts&) = delete;
    TShownTexts& operator=(const TShownTexts&) = delete;

    std::vector<TShown> shown;

private:
    bool m_dialogsWereOff;
};

class SeedLogicDeviceTest : public SeedKRProjectTest
{
protected:
    void SetUp() override
    {
        SeedKRProjectTest::SetUp();
        device = AddNetDevice();
        ASSERT_NE(device, nullptr);
        logic = dynamic_cast<Krd_ns::TLogic*>(device->GetLogic());
        ASSERT_NE(logic, nullptr);
    }
    // A network device added through the devices controller's action; none when that fails.
    Krd_ns::IBaseDevice* AddNetDevice()
    {
        TCtrlKRProjectBase devices(nullptr, nullptr);
        devices.Initialize();
        devices.SetEditMode(cmEdit);
        devices.SetContext(active, true, nullptr);
        devices.AttachUndoManager();
        const quint32 before = active->GetAllDevices()->Size();
        if (!devices.ExecuteAction(TCtrlKRProjectBase::kActionAddNet, nullptr) ||
            active->GetAllDevices()->Size() != before + 1)
            return nullptr;
        auto* made = dynamic_cast<Krd_ns::IBaseDevice*>(active->GetAllDevices()->GetByIndex(before));
        // The device list of this project gives new devices no IDs of their own: give them theirs.
        if (made)
            made->AsKRO()->AsBO()->SetID(64 + before, 1);
        return made;
    }
    void TearDown() override
    {
        device = nullptr;
        logic = nullptr;
        SeedKRProjectTest::TearDown();
    }
    Krd_ns::TKRObjectVec* Scripts() { return dynamic_cast<Krd_ns::TKRObjectVec*>(logic->GetScripts()); }

    Krd_ns::IBaseDevice* device = nullptr;
    Krd_ns::TLogic* logic = nullptr;
};

} // namespace krlogictest
