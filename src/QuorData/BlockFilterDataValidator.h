#pragma once
// Finds out whether any value of a tree that can check itself is invalid: each
// invalid one adds the message of state 103. Its result list stays empty.
//
// Threads: the caller's; only the root object is locked.

#include "BlockFilterBase.h"

#include <memory>

namespace Bo_ns {

class IQuorResultInfos;
class IValidateData;
class TQuorResultInfos;

class TBlockFilterDataValidator : public TBlockFilterBase
{
public:
    explicit TBlockFilterDataValidator(quint32 mode);
    ~TBlockFilterDataValidator() override;

    QString GetFilterName() const override { return QStringLiteral("FataValidationFilter"); }
    qint16 Read(TBFName, IBlockObject*) override { return m_ioState; }
    qint16 Write(TBFName name, IBlockObject* object) override;
    // Lives as long as the filter.
    IQuorResultInfos* GetResults() const;

    qint16 DoIOValue(TBFName name, IBlockValue* value, const void* cellKey = nullptr) override;
    // The number, bool and stream operations are the base's, without effect.
    qint16 DoIONamedBO(TBFName name, IBlockObject*& object, quint32 id) override;
    qint16 DoIOProperties(IQuorPropertyManager* owner) override;
    qint16 DoIOProperty(IQuorProperty* property) override;
    void BeginSubBlock(TBlockFilter*& sub, TBFName name, quint32& id, quint32& options, bool idGiven,
                       qint32 fixedSize, bool large) override;
    qint32 EndSubBlock(TBlockFilter*& sub, quint32 options) override;

private:
    void Check(IValidateData* value);

    std::unique_ptr<TQuorResultInfos> m_results;
};

} // namespace Bo_ns
