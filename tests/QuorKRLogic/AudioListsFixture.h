#pragma once
// The audio-side lists of a network device made on the seed database: the device can be told
// which DSP function types it allows in fixed processings, the catalogue is the built-in
// "DSPResource.ini" text, and controllers open with or without the audio-source frame.
#include "ControllerViewFixture.h"

#include "AudioFrameHost.h"
#include "TQuorAudioLink.h"
#include "TQuorEditCtrlInitTypeSingleSource.h"

#include "Audio.h"
#include "DSPFunctionsInfo.h"
#include "NetDevice.h"

#include "BOBaseVector.h"
#include "ListObject.h"

#include <vector>

namespace krlogictest {

// A network device that allows the listed types in its fixed processings.
class TFixedProcDevice : public Krd_ns::TNetDevice
{
public:
    using TNetDevice::TNetDevice;
    // A device whose DSPs are of the family 0x04, as the catalogue's records are.
    quint32 GetDSPNumber() override { return 0x04; }
    quint32 ListFixedProcTypes(Bo_ns::TObjectsList* list) override
    {
        if (!list)
            return 0;
        list->Clear();
        for (quint32 type : allowed)
            list->Add(Bo_ns::TListObject(qint32(type), QString()));
        return quint32(allowed.size());
    }
    std::vector<quint32> allowed;
};

class AudioListsFixture : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        Dspfunctions_ns::GetDSPFunctionsInfo().ReadIniFile();
        device = AddNumberedDevice<TFixedProcDevice>(9, QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        SetColumns({QStringLiteral("No."), QStringLiteral("Name"), QStringLiteral("Other")});
    }
    // The list's caption for the device: its model, its display name in quotes, the closing words.
    QString CaptionOf(Krd_ns::TNetDevice* of, const QString& closing)
    {
        return dynamic_cast<Krd_ns::TBaseDevice*>(of)->GetDeviceTypeName() + QStringLiteral(" \"") +
               of->AsKRO()->GetDisplayName() + QLatin1Char('"') + closing;
    }

    // A constant for every device of the test, whatever its logic controller.
    void SetDeviceConst(const QString& key, quint32 value)
    {
        SetConst(key, value);
        Krd_ns::TConstants::SetValue(device->GetLogicControllerType(), key, value);
    }
    static Krd_ns::TKRObjectVec* VectorOf(Krd_ns::TNetDevice* of, quint32 id)
    {
        return of->GetAudioSystem()->GetVector(id);
    }

    // A controller of the kind on the view, in edit mode, aimed at the context, built with the
    // audio-source frame and the source field's link.
    template <class TController> TController* OpenWithFrame(Bo_ns::IBlockObject* context)
    {
        controller.reset();
        TQuorEditCtrlInitTypeSingleSource init;
        init.Control = &view;
        init.AudioFrame = &frame;
        init.AudioLink = &link;
        auto made = std::make_unique<TController>(&container, &init);
        TController* raw = made.get();
        controller = std::move(made);
        raw->Initialize();
        raw->SetEditMode(cmEdit);
        raw->SetContext(context, true, nullptr);
        raw->AttachUndoManager();
        return raw;
    }

    TFixedProcDevice* device = nullptr;
    TAudioFrameHost host;
    TQuorAudioFrm& frame = *host.frame;
    TQuorAudioLink link;
};

} // namespace krlogictest
