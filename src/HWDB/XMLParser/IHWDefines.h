#pragma once
// The constants of a data set, looked up by name (through its ID) and by
// namespace and value.
#include <QString>

namespace Bo_ns {
class IBaseObjectVector;
}

namespace Hwinfo_ns {

class IHWDefines
{
public:
    virtual Bo_ns::IBaseObjectVector* GetBaseObjectVector() = 0;
    virtual bool HasNamespaceValue(const QString& nameSpace, quint32 value) = 0;
    virtual void DumpNamespaces() = 0;
    // A name beginning with "*" exists; otherwise whether a constant has its ID.
    virtual bool Exists(const QString& name) = 0;
    // As Exists, and the constant's value is not 0x7FFFFFFF.
    virtual bool IsDefined(const QString& name) = 0;
    // The value; a missing constant is logged and gives 0.
    virtual qint32 GetValue(const QString& name) = 0;
    // The full name of the constant with the value in the namespace (empty:
    // "RESOURCE"), or "ID_UNDEFINED".
    virtual QString GetName(const QString& nameSpace, qint32 value) = 0;

protected:
    ~IHWDefines() = default;
};

} // namespace Hwinfo_ns
