#pragma once
// Translation of keys that hold a variable part.
#include <QString>

namespace Hwinfo_ns {

class IQuorLanguageProvider
{
public:
    virtual QString TranslateWithWildcard(const QString& key, const QString& part) = 0;

protected:
    ~IQuorLanguageProvider() = default;
};

} // namespace Hwinfo_ns
