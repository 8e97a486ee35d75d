/*
 * Stands in for the property attached to a value object and appends each notice to a list in the
 * order of arrival, so a test can compare the whole sequence. Reading, setting and formatting
 * report failure or 0 and store nothing.
 */
#pragma once
// A property that only records the notices a value object sends it ("changing",
// "changing(hint)", "changed"), for the tests of values that report to the property
// attached to them.
#include "IQuorProperty.h"
#include "QuorPropertyData.h"

#include <cstdlib>
#include <string>
#include <vector>

class TNoticeProperty : public Bo_ns::IQuorProperty
{
public:
    Bo_ns::IQuorPropertyManager* GetOwner() const override { return nullptr; }
    bool SetOwner(Bo_ns::IQuorPropertyManager*) override { return false; }
    bool GetValue(Bo_ns::TQuorPropertyData&) override { return false; }
    bool ReadValue(Bo_ns::TQuorPropertyData&, bool) override { return false; }
    quint8 SetValue(const Bo_ns::TQuorPropertyData&) override { return 0; }
    bool FormatValue(QString&, const Bo_ns::TQuorPropertyData*) override { return false; }
    void Reload() override {}
    // Both overloads hand out the same public member, so a test can prepare or inspect it
    // directly.
    Bo_ns::TQuorPropertyData& GetCachedValue() override { return cached; }
    const Bo_ns::TQuorPropertyData& GetCachedValue() const override { return cached; }
    quint16 GetGroupID() const override { return 0; }
    void SetGroupID(quint16) override {}
    qint16 GetOrder() const override { return 0; }
    void SetOrder(qint16) override {}
    // There is no description to refer to, so a call ends the test program at once instead of
    // returning a dangling reference.
    const Bo_ns::TQuorPropertyInfoTypesEx& GetDescription() const override { std::abort(); }
    quint32 GetTag() const override { return 0; }
    void SetTag(quint32) override {}
    quint32 GetHash(const quint8&) override { return 0; }
    void SetFlags(quint16) override {}
    quint16 GetFlags() const override { return 0; }
    void OnValueChanging(const Bo_ns::TQuorPropertyData* hint, Bo_ns::TQuorPropertyData&) override
    {
        // Only the presence of the hint is recorded, not its content.
        notices.push_back(hint ? "changing(hint)" : "changing");
    }
    // The change code is dropped; each code gives the same "changed".
    void OnValueChanged(int) override { notices.push_back("changed"); }
    void Upgrade(Bo_ns::IDataUpgradeInfo*) override {}

    Bo_ns::TQuorPropertyData cached;
    std::vector<std::string> notices;
};
