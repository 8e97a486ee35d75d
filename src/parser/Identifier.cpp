/*
 * Splits a dotted name into context and name and asks an object for the value behind it. The
 * constructor does the split; Evaluate first resolves the context to another object, then tries in
 * turn what that object offers: its ID or existence, a property, a hardware resource, a part
 * constant. Format prints through Evaluate in text mode and falls back on the written name for any
 * status but psSuccess, so changing a status in Evaluate also changes what is printed.
 */
#include "Identifier.h"

#include "BlockObject.h"
#include "HWInfoDefs.h"
#include "IHWConfigPart.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IQuorPropertyManager.h"
#include "ListObject.h"
#include "Messages.h"
#include "ParserBuffer.h"
#include "ParserValue.h"
#include "QuorClass.h"
#include "QuorDataTrace.h"
#include "QuorParser.h"
#include "QuorPropertyData.h"
#include "WideFormat.h"

namespace Quorparser {

using Bo_ns::TQuorPropertyData;

TIdentifier::TIdentifier(IQuorParserBase* parent, const char16_t* text, int length)
    : TExpressionBase(parent, text, length, nkIdentifier)
{
    const QString whole = GetText();
    // The last dot splits: "A.B.C" gives the context "A.B" and the name "C". Without a dot the
    // context stays empty.
    const qsizetype dot = whole.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        m_context = whole.left(dot);
        m_name = whole.mid(dot + 1);
    } else {
        m_name = whole;
    }
    const qsizetype open = whole.lastIndexOf(QLatin1Char('{'));
    const qsizetype close = whole.lastIndexOf(QLatin1Char('}'));
    // A brace pair reduces the name to what stands inside it: "A.{B}" has the context "A" and the
    // name "B". If the last "}" comes before the last "{", the name becomes empty.
    if (open >= 0 && close >= 0)
        m_name = close > open ? whole.mid(open + 1, close - open - 1) : QString();
}

quint8 TIdentifier::Evaluate(TQuorPropertyData& value, Bo_ns::IQuorClass* object, const QString& context,
                             quint32 flags)
{
    using Bo_ns::internal::Trace;
    using platform::WideFormat;
    // Set before any lookup, so an exit that stores nothing leaves kUndefined in value.
    value = int(kUndefined);
    // The caller's context takes precedence over the name's own, but the object is switched only
    // when the name itself has a context part.
    const QString usedContext = context.isEmpty() ? m_context : context;
    if (!m_context.isEmpty())
        object = ResolveContext(object, usedContext);

    // Compared with case, and ahead of the properties, so a property of this name is not reached.
    // For an object that is no block the value stays kUndefined, still with psSuccess.
    if (object && m_name == QLatin1String("OBJECTID")) {
        auto* block = dynamic_cast<Bo_ns::IBlockObject*>(object);
        if (block && Bo_ns::IBlockObject::IsBlockObject(block)) {
            const quint32 id = block->GetID();
            value = id;
            Trace(ptGetSet, WideFormat::sprintf(u"Get: ObjectID = %d (0x%08x)", id, id));
        }
        return psSuccess;
    }
    // Answers for a null object too, with 0. For other names a null object fails every cast below
    // and ends in psUnresolved.
    if (m_name == QLatin1String("OBJECTEXISTS")) {
        value = quint32(object ? 1 : 0);
        Trace(ptGetSet,
              WideFormat::sprintf(u"Get: ObjectExists = %d  (Object: %s)", object ? 1 : 0, usedContext));
        return psSuccess;
    }
    if (auto* manager = dynamic_cast<Bo_ns::IQuorPropertyManager*>(object)) {
        QString name = m_name;
        Bo_ns::IQuorProperty* property = manager->FindProperty(name, true);
        if (!property) {
            // The second try puts the context back in front. The reads below use name, so it must
            // keep the spelling that was found.
            name = m_context.isEmpty() ? m_name : m_context + QLatin1Char('.') + m_name;
            property = manager->FindProperty(name, true);
        }
        if (property) {
            if (flags & pfTextMode) {
                const QString text = manager->GetPropertyText(name, nullptr, QString());
                value = text;
                Trace(ptGetSet,
                      WideFormat::sprintf(u"Get: Property Value = '%s' (Property: %s)", text, name));
            } else {
                const int number = manager->GetPropInt32(name);
                value = number;
                Trace(ptGetSet, WideFormat::sprintf(u"Get: Property Value = %d (0x%08x) (Property: %s)",
                                                    number, number, name));
            }
            return psSuccess;
        }
    }
    if (auto* info = dynamic_cast<Hwinfo_ns::IHWInfo*>(object)) {
        Hwinfo_ns::IHWInfoDB* db = info->GetDB();
        // In text mode a string of this name wins; without one the lookup goes on to the number.
        if ((flags & pfTextMode) && db) {
            const quint32 id = db->GetStringHash(m_name);
            if (db->HasStringID(id)) {
                value = db->TranslateByID(id);
                return psSuccess;
            }
        }
        // With the context "A" the name "B" is looked up as "A.B"; without a context as "B" if the
        // database defines it, else as "RESOURCE.B".
        QString name = m_name;
        if (!usedContext.isEmpty())
            name = usedContext + QLatin1Char('.') + name;
        else if (!(db && db->HasDefine(name)))
            name.prepend(QLatin1String("RESOURCE."));
        const quint32 id = db ? db->GetStringHash(name) : Hwinfo_ns::HWStrToID(name);
        const qint32 number = info->GetValueByID(id, flags).Value;
        value = int(number);
        Trace(ptGetSet, WideFormat::sprintf(u"Get: Object Resource = %d (0x%08x) (Resource: %s)", number,
                                            number, name));
        return number == kUndefined ? quint8(psUnresolved) : quint8(psSuccess);
    }
    if (auto* part = dynamic_cast<Hwinfo_ns::IHWConfigPart*>(object)) {
        const QString name = usedContext.isEmpty() ? m_name : usedContext + QLatin1Char('.') + m_name;
        const qint32 number = part->GetConst(name, 0);
        value = int(number);
        Trace(ptGetSet,
              WideFormat::sprintf(u"Get: PartInfo Const = %d (0x%08x) (Resource: %s)", number, number, name));
        return psSuccess;
    }
    return psUnresolved;
}

int TIdentifier::CollectReferences(Bo_ns::TObjectsList* list, quint32 mask)
{
    if (!list || !(mask & kmIdentifier))
        return 0;
    // The entry carries the whole text, context included; its number is 0 because nothing is
    // evaluated here.
    list->Add(Bo_ns::TListObject(0, GetText(), nkIdentifier));
    return 1;
}

int TIdentifier::Format(TParserBuffer& out, Bo_ns::IQuorClass* object, const QString& context, quint32 flags)
{
    const int before = out.Size();
    if (flags & pfIdentifiersAsWritten) {
        out.Append(u"$");
        FormatOwnText(out);
        return out.Size() - before;
    }
    TQuorPropertyData value;
    if (Evaluate(value, object, context, flags | pfTextMode) == psSuccess) {
        out.Append(value::IsText(value) ? value.AsText() : QString::number(int(value)));
        return out.Size() - before;
    }
    // Unresolved: "$" and the name with what is inside it filled in.
    out.Append(u"$");
    // The text lacks the leading "$", so the inner parser does not meet this same name again;
    // m_depth + 1 hands the nesting depth on.
    TQuorParser inner(GetText(), m_depth + 1);
    inner.Format(out, object, context, flags);
    return out.Size() - before;
}

} // namespace Quorparser
