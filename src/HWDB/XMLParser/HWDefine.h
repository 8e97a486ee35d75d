#pragma once
// One constant of a data set: its full upper-case name (namespace, ".", name)
// and its value; its sibling ID is the ID of the name.
#include "HWInfoClassIDs.h"
#include "HWInfoObject.h"
#include "IHWDefine.h"

#include "BVarString2.h"

namespace Hwinfo_ns {

class THWDefine : public THWInfo, public IHWDefine
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWDefine;

    explicit THWDefine(Bo_ns::IBlockObject* parent);
    ~THWDefine() override;

    // "%s: %d" with name and value.
    QString GetLabel() override;
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    IHWInfo* AsHWInfo() override { return this; }
    bool IsInNamespace(const QString& nameSpace) override;

    QString GetName() { return m_name.GetText(); }
    // Stores the name as given; callers normalise it.
    void SetName(const QString& name) { m_name.SetText(name); }
    qint32 GetValue() const { return m_value; }
    void SetValue(qint32 value) { m_value = value; }

private:
    qint32 m_value = HWUndefined;
    Bo_ns::TBVarString2 m_name;
};

} // namespace Hwinfo_ns
