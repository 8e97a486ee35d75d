#include "QuorVarStringDef.h"
#include "DataCoreRevision.h"

#include "BVarString2.h"
#include "QuorClassInfo.h"
#include "QuorPropertySource.h"

namespace Bo_ns {

TQuorVarStringDef::TQuorVarStringDef(quint32 maxLength, quint32 options, const ICharFilter *filter)
    : TBaseQuorDataTypeDef(&TBVarString2::ClassID, 29), m_maxLength(maxLength), m_options(options), m_filter(filter)
{
}

bool TQuorVarStringDef::DefineClassInfo(TBaseQuorDataTypeDef *definition, quintptr, const IQuorPropertySource *source,
                                        TQuorClassInfo *info)
{
    auto *def = dynamic_cast<TQuorVarStringDef *>(definition);
    if (!def || !info)
        return false;
    struct Option
    {
        const char *name;
        quint32 bit;
    };
    static const Option options[] = {{"FixedSize", vsoFixedSize},
                                     {"BigSize", vsoBigSize},
                                     {"NotifyOnChange", vsoNotifyOnChange},
                                     {"IsObjectLabel", vsoIsObjectLabel},
                                     {"UTF8", vsoUTF8},
                                     {"UTF8ByteLimit", vsoUTF8ByteLimit}};
    quint32 optionWord = 0;
    for (const Option &option : options) {
        if (option.bit == vsoUTF8ByteLimit && !IsServerRevision())
            continue; // a flag only the server's revision knows
        const QString name = QString::fromLatin1(option.name);
        if (source && source->HasValue(name) && source->GetBool(name))
            optionWord |= option.bit;
        else
            optionWord |= def->GetOptions() & option.bit;
    }
    const QString maxName = QStringLiteral("MaxLength");
    const quint32 maxLength = source && source->HasValue(maxName) ? quint32(source->GetInt(maxName)) : def->GetMaxLength();
    QString text;
    if (source)
        text = source->GetText(QStringLiteral("Value"));
    else if (info->GetParamCount() > 0)
        text = info->GetParams()[0].AsText();
    TQuorVarParam params(TQuorPropertyData(text), TQuorPropertyData(maxLength), TQuorPropertyData(optionWord),
                         TQuorPropertyData(const_cast<void *>(static_cast<const void *>(def->GetCharFilter()))));
    info->GetParams().TakeOver(params);
    return true;
}

} // namespace Bo_ns
