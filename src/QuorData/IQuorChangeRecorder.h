#pragma once
// Records property changes of a data object for undo.
#include <QString>

namespace Bo_ns {

class IBlockObject;

class IQuorChangeRecorder
{
public:
    virtual void RecordChange(IBlockObject* object, const QString& action, const QString& name,
                              const QString& valueText) = 0;

protected:
    virtual ~IQuorChangeRecorder() = default;
};

} // namespace Bo_ns
