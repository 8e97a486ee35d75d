#pragma once
// A project on the seed database with a network device (its audio system
// holds the pots), a device without audio for plain address ranges, objects
// that own pot ranges or act as TFT up/down elements, and objects that hold
// one pot reference, for the pot provider and pot tests.
#include "PotID.h"
#include "SeedDatabaseFixture.h"
#include "TraceLevel.h"
#include "TraceRecorder.h"

#include "Audio.h"
#include "NetDevice.h"
#include "IEncoder.h"
#include "LogicProviderID.h"
#include "Pot.h"
#include "PotProviderID.h"
#include "SoftPot.h"

#include "ClassParamDefiners.h"

#include "BOBaseVector.h"
#include "BlockFilter.h"
#include "QuorClassBroker.h"
#include "IUndoManager.h"
#include "QuorClassInfo.h"

#include <memory>

namespace krtest {

// A project object of a device that owns nothing by itself; the tests give it providers.
class TPotOwner : public TKRObject
{
public:
    TPotOwner(IBlockObject* parent, quint32 id) : TKRObject(parent, id, false, 0) {}
    QString GetTypeName() const override { return QStringLiteral("OWN"); }
};

// A TFT up/down element: the encoder of its own pot range (kind 23).
class TUpDownElement : public TPotOwner, public IEncoder
{
public:
    using TPotOwner::TPotOwner;
    QString GetEncoderLabel(bool) override { return GetLabel(); }
    IKRObject* AsKRO() override { return this; }
    quint32 GetAddrOffset() override { return 0; }
    IPotProviderID* GetPotProvider() override { return nullptr; }
    quint32 GetLocalNumber(quint32) override { return 0; }
    IIOUnit* GetIOUnit(bool) override { return nullptr; }
    quint32 GetPotType() override { return IPotProviderID::KindTFTUpDown; }
    using TPotOwner::GetIOUnit;
};

// An object holding one pot reference "PotID", entered in its project's set of pot references;
// it accepts every pot kind, or those of the named scheme. It stores the reference in its values.
class TPotHolder : public TKRObject
{
public:
    TPotHolder(IBlockObject* parent, quint32 id, const char* scheme = nullptr)
        : TKRObject(parent, id, false, 0), m_info(MakeInfo(parent, scheme)), pot(this, m_info)
    {
        pot.SetLabel(QStringLiteral("PotID"));
    }
    QString GetTypeName() const override { return QStringLiteral("HLD"); }
    qint16 DoIOObject(TBlockFilter* filter) override
    {
        TBlockFilter* values = filter;
        const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
        values->DoIOValue(u"PotID", &pot);
        EndIOBlock(values);
        return state;
    }

private:
    static TQuorClassInfo* MakeInfo(IBlockObject* parent, const char* scheme)
    {
        auto* project = dynamic_cast<IKRProject*>(parent->GetRoot());
        if (scheme) {
            auto* info = new TQuorClassInfo(&TPotID::ClassID);
            DefinePotReference(GetQuorClassBroker()->GetDataTypeDef(QString::fromLatin1(scheme)),
                               reinterpret_cast<quintptr>(parent), nullptr, info);
            return info;
        }
        static const quint32 everyKind = 0x03FFFFFF;
        return new TQuorClassInfo(
            &TPotID::ClassID,
            TQuorVarParam(TQuorPropertyData(static_cast<void*>(project->GetRegisteredValues(3))),
                          TQuorPropertyData(QStringLiteral("PotID")),
                          TQuorPropertyData(const_cast<quint32*>(&everyKind))));
    }
    TQuorClassInfo* m_info;

public:
    TPotID pot;
};

class PotTest : public SeedProjectTest
{
protected:
    void SetUp() override
    {
        SeedProjectTest::SetUp();
        project = std::make_unique<TKRProject>(nullptr, 0, nullptr);
        device = AddDevice<TNetDevice>(5);
        audio = device->GetAudioSystem();
    }
    void TearDown() override
    {
        holders.clear();
        owners.clear();
        audio = nullptr;
        device = nullptr;
        project.reset();
        SeedProjectTest::TearDown();
    }

    template <class T> T* AddDevice(quint32 id) { return AddDeviceTo<T>(*project, id); }
    template <class T = TPotOwner> T* AddOwner(IBlockObject* parent)
    {
        owners.push_back(std::make_unique<T>(parent, quint32(owners.size() + 1)));
        return static_cast<T*>(owners.back().get());
    }
    // An object of the device (or of the parent) that holds the reference.
    TPotHolder* AddHolder(quint32 value, IBlockObject* parent = nullptr, const char* scheme = nullptr)
    {
        holders.push_back(
            std::make_unique<TPotHolder>(parent ? parent : device, quint32(holders.size() + 100), scheme));
        holders.back()->pot.SetValue(value);
        return holders.back().get();
    }
    TPot* PotAt(quint32 id) { return dynamic_cast<TPot*>(audio->GetPots()->GetByID(id)); }
    IUndoManager* Undo() { return project->GetUndoManager(); }
    quint32 DeviceRef(quint16 address) const { return 0x05000000u | address; }

    std::unique_ptr<TKRProject> project;
    TNetDevice* device = nullptr;
    TAudio* audio = nullptr;
    std::vector<std::unique_ptr<TKRObject>> owners;
    std::vector<std::unique_ptr<TPotHolder>> holders;
};

// With a device without audio (ID 6) that takes plain pot ranges of any kind.
class PotRangeTest : public PotTest
{
protected:
    void SetUp() override
    {
        PotTest::SetUp();
        // A device without audio: its pot domain is empty.
        plain = AddDevice<TBaseDevice>(6);
    }
    TPotProviderID* AddRange(quint16 count, quint32 kind = 1, IBlockObject* parent = nullptr)
    {
        TPotOwner* owner = AddOwner(parent ? parent : plain);
        providers.push_back(std::make_unique<TPotProviderID>(owner, kind, count, true, nullptr));
        return providers.back().get();
    }
    void TearDown() override
    {
        providers.clear();
        plain = nullptr;
        PotTest::TearDown();
    }

    TBaseDevice* plain = nullptr;
    std::vector<std::unique_ptr<TPotProviderID>> providers;
};

// The texts of the data core's trace lines of the id.
inline QStringList TraceTexts(const TraceRecorder& trace, quint32 id)
{
    QStringList texts;
    for (const auto& [lineID, text] : trace.lines) {
        if (lineID == id)
            texts << text;
    }
    return texts;
}

} // namespace krtest
