/*
 * Turns the definition of a string type into the four parameters of a class info: value text,
 * maximum length, option word and character filter, in this order. DefineClassInfo merges the
 * definition with an optional property source and hands the finished list to the class info.
 * IsDefinerOf and ReadsValueOnly answer beforehand whether that function is the one registered for
 * a class and whether a source would change more than the text.
 */
#include "QuorVarStringDef.h"
#include "DataCoreRevision.h"

#include "BVarString2.h"
#include "QuorClassBroker.h"
#include "QuorClassInfo.h"
#include "QuorPropertySource.h"

namespace Bo_ns {

namespace {

struct TOption
{
    QString name;
    quint32 bit;
};

// The names as texts of static data: a type is resolved for every string property of every object
// made, and a text made from the name each time would be an allocation for each option.
const TOption (&Options())[6]
{
    static const TOption options[] = {{QStringLiteral("FixedSize"), vsoFixedSize},
                                      {QStringLiteral("BigSize"), vsoBigSize},
                                      {QStringLiteral("NotifyOnChange"), vsoNotifyOnChange},
                                      {QStringLiteral("IsObjectLabel"), vsoIsObjectLabel},
                                      {QStringLiteral("UTF8"), vsoUTF8},
                                      {QStringLiteral("UTF8ByteLimit"), vsoUTF8ByteLimit}};
    return options;
}

const QString &MaxLengthName()
{
    static const QString name = QStringLiteral("MaxLength");
    return name;
}

} // namespace

TQuorVarStringDef::TQuorVarStringDef(quint32 maxLength, quint32 options, const ICharFilter *filter)
    : TBaseQuorDataTypeDef(&TBVarString2::ClassID, 29), m_maxLength(maxLength), m_options(options), m_filter(filter)
{
}

// On false the class info is untouched: the definition was of another kind or there was no class
// info.
bool TQuorVarStringDef::DefineClassInfo(TBaseQuorDataTypeDef *definition, quintptr, const IQuorPropertySource *source,
                                        TQuorClassInfo *info)
{
    auto *def = dynamic_cast<TQuorVarStringDef *>(definition);
    if (!def || !info)
        return false;
    quint32 optionWord = 0;
    for (const TOption &option : Options()) {
        if (option.bit == vsoUTF8ByteLimit && !IsServerRevision())
            continue; // a flag only the server's revision knows
        const QString &name = option.name;
        // The source can add an option to those of the definition. A false value, like a missing
        // one, leaves the definition's own bit standing.
        if (source && source->HasValue(name) && source->GetBool(name))
            optionWord |= option.bit;
        else
            optionWord |= def->GetOptions() & option.bit;
    }
    const QString &maxName = MaxLengthName();
    const quint32 maxLength = source && source->HasValue(maxName) ? quint32(source->GetInt(maxName)) : def->GetMaxLength();
    // Without a source the present first parameter is kept as the value. It has to be read here,
    // before TakeOver replaces the parameters.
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

// A class entered in the registry with another function, or not entered at all, gives false even
// though the definition is a string definition.
bool TQuorVarStringDef::IsDefinerOf(const TBaseQuorDataTypeDef *definition)
{
    TQuorClassBroker *broker = GetQuorClassBroker();
    if (!broker || !definition || !dynamic_cast<const TQuorVarStringDef *>(definition))
        return false;
    const auto &classes = broker->GetImpl().classes;
    const auto it = classes.find(definition->GetClassID());
    return it != classes.end() && it->second.typeDef == &DefineClassInfo;
}

// Every option is asked for here, also the one DefineClassInfo passes over outside the server's
// revision. The answer can therefore be false for a source that adds nothing but its text.
bool TQuorVarStringDef::ReadsValueOnly(const IQuorPropertySource &source)
{
    for (const TOption &option : Options())
        if (source.HasValue(option.name))
            return false;
    return !source.HasValue(MaxLengthName());
}

} // namespace Bo_ns
