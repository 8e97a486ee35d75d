#pragma once
// A network device "Core" of a seed-database project with a stereo pair and a mono signal to
// choose from, its output functions and super output functions made as the user makes them,
// and the source-window messages the lists send to the application window.
#include "ControllerViewFixture.h"

#include "Audio.h"
#include "AudioID.h"
#include "AudioIDCreationInfo.h"
#include "KRObject.h"
#include "KRObjectVec.h"
#include "Logic.h"
#include "LogicID.h"
#include "LogicProviderID.h"
#include "NetDevice.h"
#include "OFCondition.h"
#include "OutputFct.h"
#include "PotID.h"
#include "SOFSource.h"
#include "SOFSources.h"
#include "SignalProvidingObject.h"
#include "SuperOutputFct.h"

#include "TQuorEditCtrlDragObject.h"

#include <memory>
#include <vector>

namespace krlogictest {

// An object of the device that offers audio audioSources: one range per creation record.
class TSignalSource : public Krd_ns::TKRObject, public Krd_ns::TSignalProvidingObject
{
public:
    TSignalSource(Bo_ns::IBlockObject* parent, const std::vector<Krd_ns::TAudioIDCreationInfo>& records)
        : Krd_ns::TKRObject(parent, 1, false, 0), Krd_ns::TSignalProvidingObject(
                                                      static_cast<Bo_ns::IBlockObject*>(
                                                          static_cast<Krd_ns::TKRObject*>(this)),
                                                      nullptr, 0)
    {
        GetProviders()->InitProviders(records.data(), quint32(records.size()), GetDevice());
    }
    QString GetTypeName() const override { return QStringLiteral("SRC"); }
};

class OutputFctCtrlFixture : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Core"));
        ASSERT_NE(device, nullptr);
        audioSources = std::make_unique<TSignalSource>(
            device, std::vector<Krd_ns::TAudioIDCreationInfo>{
                        Krd_ns::TAudioIDCreationInfo(Krd_ns::AT_PGMBUS, Krd_ns::AF_STEREO, 2, false),
                        Krd_ns::TAudioIDCreationInfo(Krd_ns::AT_FIXEDPROC, Krd_ns::AF_MONO, 1, false)});
    }
    void TearDown() override
    {
        // The lists tell the application window that they go while it still listens.
        controller.reset();
        audioSources.reset();
        ControllerViewFixture::TearDown();
    }

    Krd_ns::TKRObjectVec* Functions()
    {
        return device->GetAudioSystem()->GetVector(Krd_ns::TAudio::OutputFcts);
    }
    Krd_ns::TKRObjectVec* Supers()
    {
        return device->GetAudioSystem()->GetVector(Krd_ns::TAudio::SuperOutputFcts);
    }
    template <class T> static T* MakeIn(Krd_ns::TKRObjectVec* vector, const QString& label)
    {
        auto* made = dynamic_cast<T*>(vector->InsertNewKRObject(quint32(-1)));
        if (made)
            made->SetLabel(label);
        vector->RecalcIDs(0);
        return made;
    }
    Krd_ns::TOutputFct* AddFunction(const QString& label)
    {
        return MakeIn<Krd_ns::TOutputFct>(Functions(), label);
    }
    Krd_ns::TSuperOutputFct* AddSuper(const QString& label)
    {
        return MakeIn<Krd_ns::TSuperOutputFct>(Supers(), label);
    }
    static Krd_ns::TKRObjectVec* ConditionsOf(Krd_ns::TOutputFct* function)
    {
        return dynamic_cast<Krd_ns::TKRObjectVec*>(function->GetConditions());
    }
    static Krd_ns::TOFCondition* ConditionOf(Krd_ns::TOutputFct* function, quint32 index)
    {
        return dynamic_cast<Krd_ns::TOFCondition*>(ConditionsOf(function)->GetKRObject(index));
    }
    // A condition at the end, numbered as the list numbers them.
    static Krd_ns::TOFCondition* AddCondition(Krd_ns::TOutputFct* function)
    {
        auto* made =
            dynamic_cast<Krd_ns::TOFCondition*>(ConditionsOf(function)->InsertNewKRObject(quint32(-1)));
        ConditionsOf(function)->RecalcIDs(0);
        return made;
    }
    static Krd_ns::TKRObjectVec* InputsOf(Krd_ns::TSuperOutputFct* function)
    {
        return dynamic_cast<Krd_ns::TKRObjectVec*>(function->GetInputs());
    }
    static Krd_ns::TSOFSources* InputOf(Krd_ns::TSuperOutputFct* function, quint32 index)
    {
        return function->GetInput(index);
    }
    static Krd_ns::TSOFSource* SourceOf(Krd_ns::TSOFSources* input, quint32 index)
    {
        return dynamic_cast<Krd_ns::TSOFSource*>(input->GetKRObject(index));
    }
    static Krd_ns::TSOFSource* AddSource(Krd_ns::TSOFSources* input)
    {
        auto* made = dynamic_cast<Krd_ns::TSOFSource*>(input->InsertNewKRObject(quint32(-1)));
        input->RecalcIDs(0);
        return made;
    }
    template <class T> static T* Property(Krd_ns::TKRObject* owner, const char* name)
    {
        return dynamic_cast<T*>(owner->GetPropObject(QString::fromLatin1(name)));
    }
    // A signal of the stereo pair (provider 0) or the mono source (provider 1).
    quint32 Signal(quint32 provider, quint32 channel)
    {
        return audioSources->GetAudioID(provider, channel)->GetValue();
    }
    // A free-standing audio reference to a signal, as a source window carries it.
    Krd_ns::TAudioID Carried(quint32 provider, quint32 channel)
    {
        return audioSources->GetAudioID(provider, channel)->Detached();
    }
    // A logic reference of a source of the device's own logic.
    quint32 OwnLogic(quint32 index)
    {
        return (quint32(device->AsKRO()->AsBO()->GetID()) << 24) |
               device->GetLogicObject()->GetLogicProvider(index, false)->GetAddress();
    }

    // The messages of the kind the application window got.
    std::vector<TFakeKR5App::TGot> Sent(uint32_t msg) const { return app.Got(msg); }

    Krd_ns::TNetDevice* device = nullptr;
    std::unique_ptr<TSignalSource> audioSources;
};

} // namespace krlogictest
