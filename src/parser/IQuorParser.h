#pragma once
// What callers use of a parser beside the node interface: its printed text and its
// whole-number value.
#include <QString>
#include <QtGlobal>

namespace Bo_ns {
class IQuorClass;
}

namespace Quorparser {

class IQuorParser
{
public:
    virtual QString GetText(Bo_ns::IQuorClass* object, const QString& context, quint32 flags) = 0;
    virtual qint32 EvaluateInt(Bo_ns::IQuorClass* object, const QString& context, quint32 flags) = 0;

protected:
    ~IQuorParser() = default;
};

} // namespace Quorparser
