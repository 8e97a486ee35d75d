#pragma once
// A project that records the notices its objects send, plain devices as
// logic domains, objects of a device that own logic providers, and objects
// that hold one logic reference, for the logic provider and container tests.
#include "ProjectFixture.h"

#include "BaseDevice.h"
#include "NetDevice.h"
#include "LogicID.h"
#include "LogicProviderID.h"

#include "BOBaseVector.h"

#include <memory>
#include <utility>
#include <vector>

namespace krtest {

// The project: every notice it forwards is kept, in order.
class TNoticeProject : public TKRProject
{
public:
    using TKRProject::TKRProject;
    void ForwardProjectMessage(quintptr code, intptr_t value) override
    {
        notices.emplace_back(code, value);
        TKRProject::ForwardProjectMessage(code, value);
    }
    std::vector<std::pair<quintptr, intptr_t>> notices;
};

// A project object of a device that owns nothing by itself; the tests give it providers.
class TLogicOwner : public TKRObject
{
public:
    TLogicOwner(IBlockObject* parent, quint32 id) : TKRObject(parent, id, false, 0) {}
    QString GetTypeName() const override { return QStringLiteral("OWN"); }
};

// An object that holds one logic reference "Source", entered in its project's set of logic references.
class TLogicRefHolder : public TKRObject
{
public:
    TLogicRefHolder(IBlockObject* parent, quint32 id)
        : TKRObject(parent, id, false, 0), source(static_cast<IBlockObject*>(static_cast<TKRObject*>(this)),
                                                  Registry(parent), QStringLiteral("Source"), 0)
    {
    }
    QString GetTypeName() const override { return QStringLiteral("HLD"); }
    static TRegisteredValues* Registry(IBlockObject* parent)
    {
        auto* project = dynamic_cast<IKRProject*>(parent->GetRoot());
        return project ? project->GetRegisteredValues(1) : nullptr;
    }
    TLogicID source;
};

class LogicTest : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        project = std::make_unique<TNoticeProject>(nullptr, 0, nullptr);
    }
    void TearDown() override
    {
        providers.clear();
        holders.clear();
        owners.clear();
        project.reset();
        ProjectTest::TearDown();
    }

    template <class T> T* AddDevice(quint32 id) { return AddDeviceTo<T>(*project, id); }
    TLogicOwner* AddOwner(IBlockObject* parent)
    {
        owners.push_back(std::make_unique<TLogicOwner>(parent, quint32(owners.size() + 1)));
        return owners.back().get();
    }
    // A range of its own in the domain of the parent's device.
    TLogicProviderID* AddRange(IBlockObject* parent, quint16 count, bool registered = true, quint32 kind = 2)
    {
        providers.push_back(std::make_unique<TLogicProviderID>(AddOwner(parent), kind, count, registered, nullptr));
        return providers.back().get();
    }
    // A reference of an object of the parent (a device, or the project for 0) to the value.
    TLogicRefHolder* AddHolder(IBlockObject* parent, quint32 value)
    {
        holders.push_back(std::make_unique<TLogicRefHolder>(parent, quint32(holders.size() + 100)));
        holders.back()->source.SetValue(value);
        return holders.back().get();
    }
    static bool Holds(const TLogicProviderList& list, const ILogicProviderID* provider)
    {
        return std::find(list.begin(), list.end(), provider) != list.end();
    }
    std::vector<quintptr> NoticesOf(const ILogicProviderID* provider) const
    {
        std::vector<quintptr> codes;
        for (const auto& [code, value] : project->notices)
            if (value == intptr_t(provider))
                codes.push_back(code);
        return codes;
    }

    std::unique_ptr<TNoticeProject> project;
    std::vector<std::unique_ptr<TLogicOwner>> owners;
    std::vector<std::unique_ptr<TLogicRefHolder>> holders;
    std::vector<std::unique_ptr<TLogicProviderID>> providers;
};

} // namespace krtest
