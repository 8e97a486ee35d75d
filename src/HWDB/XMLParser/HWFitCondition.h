#pragma once
// One resource amount of a fit part or fit connection, which applies once
// its condition text (if any) has been decided. The sibling ID is the
// resource ID. Never stored: the fitter rebuilds conditions every fitting.
#include "HWInfoClassIDs.h"
#include "HWInfoObject.h"

namespace Hwinfo_ns {

class THWFitCondition : public THWInfo
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWFitCondition;

    explicit THWFitCondition(Bo_ns::IBlockObject* parent);
    THWFitCondition(quint32 id, TResourceValue value, const QString& condition, void* owner);
    ~THWFitCondition() override;

    // "Condition Res %s" with the resource's name.
    QString GetLabel() override;
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    // Decides the condition once until Reset, with the context answering the
    // names it uses; 1 when this call produced a result.
    int Evaluate(Bo_ns::IQuorClass* context);
    QString GetResourceName();
    void SetValue(const TResourceValue& value) { m_value.Accumulate(value); }
    bool IsOwner(const void* object) const { return object == m_owner; }
    void* GetOwner() const { return m_owner; }
    void Reset();

    const QString& GetCondition() const { return m_condition; }
    qint32 GetResult() const { return m_result; }
    bool IsEvaluated() const { return m_result != HWUndefined; }
    const TResourceValue& GetValue() const { return m_value; }

private:
    TResourceValue m_value{HWNotSet, TResourceValue::rvkNone};
    qint32 m_result = HWUndefined;
    QString m_condition;
    void* m_owner = nullptr;
};

} // namespace Hwinfo_ns
