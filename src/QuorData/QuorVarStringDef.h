#pragma once
#include "BaseQuorDataTypeDef.h"

namespace Bo_ns {

class ICharFilter;
class IQuorPropertySource;
class TQuorClassInfo;

// The data type definition of variable strings.
class TQuorVarStringDef : public TBaseQuorDataTypeDef
{
public:
    TQuorVarStringDef(quint32 maxLength, quint32 options, const ICharFilter *filter);

    quint32 GetMaxLength() const { return m_maxLength; }
    quint32 GetOptions() const { return m_options; }
    const ICharFilter *GetCharFilter() const { return m_filter; }

    // Replaces the class info's parameters by the four parameters of a variable string.
    static bool DefineClassInfo(TBaseQuorDataTypeDef *definition, quintptr reserved,
                                const IQuorPropertySource *source, TQuorClassInfo *info);
    // Whether the registry defines the class info of the definition's class through
    // DefineClassInfo.
    static bool IsDefinerOf(const TBaseQuorDataTypeDef *definition);
    // Whether the source sets none of the options and no maximum length: DefineClassInfo then
    // takes nothing from it but its value text.
    static bool ReadsValueOnly(const IQuorPropertySource &source);

private:
    quint32 m_maxLength;
    quint32 m_options;
    const ICharFilter *m_filter;
};

} // namespace Bo_ns
