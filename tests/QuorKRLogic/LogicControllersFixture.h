#pragma once
// A network device in a project on the seed database, the logic controllers aimed at its logic's
// vectors, and the user messages they show, answered unattended.
#include "SeedKRProjectTest.h"

#include "TKRCtrlFactory.h"

#include "TQuorEditControllerBase.h"

#include "TQuorMessagePresenter.h"
#include "TQuorInfoFormatter.h"

#include "ILogic.h"
#include "KRObjectVec.h"
#include "Logic.h"
#include "NetDevice.h"

#include "HWInfoDefs.h"
#include "IPartResources.h"
#include "ResourceValue.h"

#include "BOBaseVector.h"

#include <QMap>

#include <memory>
#include <vector>

namespace krlogictest {

// A network device whose constants include the limits the test gives it (by the full key).
class TLimitedNetDevice : public Krd_ns::TNetDevice, public Krd_ns::IPartResources
{
public:
    using Krd_ns::TNetDevice::TNetDevice;
    Krd_ns::IPartResources* GetPartResources() override { return this; }
    Hwinfo_ns::TResourceValue GetPartResource(quint32, const QString&, quint32) override { return {}; }
    Hwinfo_ns::TResourceValue GetResource(quint32 resourceID) override
    {
        for (auto limit = limits.cbegin(); limit != limits.cend(); ++limit)
            if (Hwinfo_ns::HWStrToID(limit.key()) == resourceID)
                return {qint32(limit.value()), Hwinfo_ns::TResourceValue::rvkDefine};
        return {};
    }
    // With a run of n free logic addresses at most (n >= 0), blocks longer than n do not fit.
    bool CanAllocateLogicRanges(quint32 size, quint32 count) override
    {
        if (freeLogicRun < 0)
            return Krd_ns::TNetDevice::CanAllocateLogicRanges(size, count);
        return count <= 1 && size <= quint32(freeLogicRun);
    }
    QMap<QString, quint32> limits;
    int freeLogicRun = -1;
};

class LogicControllersTest : public SeedKRProjectTest
{
protected:
    struct TShown
    {
        uint32_t Id;
        QString Letters;
    };

    void SetUp() override
    {
        SeedKRProjectTest::SetUp();
        Bo_ns::IBOBaseVector* devices = active->GetNetDevices();
        device = new TLimitedNetDevice(devices->GetBlockObject());
        device->limits = {{QStringLiteral("RESOURCE.MAX_POTCONTROLS_ENH"), 3},
                          {QStringLiteral("RESOURCE.MAX_CONTROL_LINKS"), 2},
                          {QStringLiteral("RESOURCE.MAX_CONTROL_LINK_CONDITIONS"), 4}};
        device->SetID(3, 1);
        devices->InsertElem(quint32(-1), device, false);
        logic = device->GetLogicObject();
        m_dialogsWereOff = Quorinfo_ns::QuorInfo().NoDialog();
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(true);
        Quorinfo_ns::TQuorMessagePresenter presenter;
        presenter.ShowForm = [this](int, const QString&, uint32_t id, const QString& letters) {
            shown.push_back({id, letters});
            return 1;
        };
        Quorinfo_ns::SetMessagePresenter(presenter);
    }
    void TearDown() override
    {
        owned.clear();
        Quorinfo_ns::SetMessagePresenter({});
        // Put back as found: the tests after these in the same process may show messages.
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(!m_dialogsWereOff);
        SeedKRProjectTest::TearDown();
    }
    // A controller of the kind made by the factory, switched on, on the vector.
    template <class T> T* Make(uint32_t kind, Krd_ns::IKRObjectVec* vector, TQuorEditCtrlBaseInit* init = nullptr)
    {
        TQuorEditCtrlBaseInit plain;
        auto* made = dynamic_cast<T*>(factory.CreateController(nullptr, kind, init ? init : &plain));
        if (!made)
            return nullptr;
        owned.emplace_back(made);
        made->SetEditMode(cmEdit);
        if (vector)
            made->SetContext(vector->AsBaseObjectVector()->GetBlockObject(), true, nullptr);
        return made;
    }
    static Bo_ns::IBOBaseVector* Elements(Krd_ns::IKRObjectVec* vector)
    {
        return vector->AsBaseObjectVector()->GetBOBaseVector();
    }

    struct TRelease
    {
        void operator()(TQuorEditControllerBase* controller) const { TKRCtrlFactory().ReleaseController(nullptr, controller); }
    };

    TKRCtrlFactory factory;
    TLimitedNetDevice* device = nullptr;
    Krd_ns::TLogic* logic = nullptr;
    std::vector<TShown> shown;
    bool m_dialogsWereOff = true;
    // Released before the project goes.
    std::vector<std::unique_ptr<TQuorEditControllerBase, TRelease>> owned;
};

} // namespace krlogictest
