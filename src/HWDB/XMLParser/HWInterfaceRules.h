#pragma once
// The interface rule registry: the compiled-in rules by keyword (exact,
// case-sensitive). The database fills it when it is made and clears it when
// it goes; the rules themselves live for the whole run.
#include <QString>

#include <map>

namespace Hwinfo_ns {

class THWInterfaceRule;

class THWInterfaceRules
{
public:
    // Enters every rule under its keyword.
    static void Register();
    static void Clear();
    // The rule of the keyword; null when none is registered.
    static THWInterfaceRule* Find(const QString& keyword);
    static const std::map<QString, THWInterfaceRule*>& Registry();

private:
    static std::map<QString, THWInterfaceRule*>& Map();
};

} // namespace Hwinfo_ns
