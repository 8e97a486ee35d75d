#pragma once
// Named values a type-definition function reads when it fills class parameters
// (the definitions of an XML-defined type, for example).
#include <QString>

namespace Bo_ns {

class IQuorPropertySource
{
public:
    virtual bool HasValue(const QString &name) const = 0;
    virtual bool GetBool(const QString &name) const = 0;   // true when absent
    virtual qint32 GetInt(const QString &name) const = 0;  // 1 when absent
    virtual QString GetText(const QString &name) const = 0; // empty when absent
    // Hands a value to the definition's sub-item of the name (its "Value"); false when the
    // definition has none. The reader stays as it is: the value goes to what it reads.
    virtual bool SetSubItemText(const QString &name, const QString &text) const = 0;

protected:
    ~IQuorPropertySource() = default;
};

} // namespace Bo_ns
