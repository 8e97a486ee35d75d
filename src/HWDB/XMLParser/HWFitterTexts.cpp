// The fitter's results as texts and lists for the fitting views.
#include "HWFitPart.h"
#include "HWFitter.h"
#include "IHWConfigPart.h"
#include "IHWInfoDB.h"

#include "WideFormat.h"

#include <algorithm>
#include <cmath>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

// Turns fit results into sentences and list entries. GetResultText picks a sentence by the kind of
// result, taking part labels from the fitter and resource names, units and number formats from the
// string table of the database. GetFirstResultText and FillResultList first sort m_results in
// place, so Results() shows the new order afterwards. A part that cannot be found appears as this
// placeholder.
const QString Unknown = QStringLiteral("(unknown)");

// A number format of the string table is used only when it converts exactly
// one floating-point value; anything else would read arguments it never got.
bool IsSingleDoubleFormat(const QString& format)
{
    // Accepts "%.1f %%" (one conversion and one literal percent sign) and refuses "%d", "%*f",
    // "%lf" and a percent sign at the end.
    int conversions = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format.at(i) != u'%')
            continue;
        if (++i >= format.size())
            return false;
        if (format.at(i) == u'%')
            continue;
        // Skips flags, width and precision. A star or a length letter is not in the set, so it
        // ends the loop and fails the test that follows.
        while (i < format.size() && QStringView(u"-+ #0123456789.").contains(format.at(i)))
            ++i;
        if (i >= format.size() || !QStringView(u"eEfFgG").contains(format.at(i)))
            return false;
        ++conversions;
    }
    return conversions == 1;
}

// Higher rank first, then higher kind.
bool FitResultOrder(const TIOUnitFitResult& a, const TIOUnitFitResult& b)
{
    if (a.Rank != b.Rank)
        return a.Rank > b.Rank;
    return a.Kind > b.Kind;
}

} // namespace

QString THWFitter::PartName(quint32 id)
{
    THWFitPart* part = PartByID(id);
    return part ? part->GetLabel() : Unknown;
}

// The key is the hash of the resource's name with the suffix attached, as in name + "_UNITS".
// Without a database or an entry the text is empty, which callers take as not defined.
QString THWFitter::ResourceText(quint32 id, const char16_t* suffix)
{
    IHWInfoDB* db = GetDB();
    if (!db)
        return QString();
    const quint32 key = db->GetStringHash(db->GetHashText(id) + QString::fromUtf16(suffix));
    return db->HasStringID(key) ? db->TranslateByID(key) : QString();
}

QString THWFitter::GetResultText(const TIOUnitFitResult& result, bool withCode)
{
    IHWInfoDB* db = GetDB();
    if (!db)
        return QStringLiteral("Error in database. Please restart application!");
    if (result.Kind == TIOUnitFitResult::frkOK)
        return QStringLiteral("OK");
    QString text;
    // The code is W for kinds below 10, otherwise E, and the kind as four hex digits: 3 gives
    // "W0003", 12 gives "E000C". An OK result has returned before this and carries no code.
    if (withCode)
        text = QString(QChar(result.Kind < 10 ? u'W' : u'E')) +
               QString::number(quint32(result.Kind), 16).toUpper().rightJustified(4, u'0') + u' ';
    const QString resource = db->GetHashText(result.ResourceID);
    switch (result.Kind) {
    case TIOUnitFitResult::frkInfo:
        return text + result.Text;
    case TIOUnitFitResult::frkRedundancy:
    case TIOUnitFitResult::frkUndecidable:
        return text + QStringLiteral("Module %1 : %2").arg(PartName(result.FirstRef), result.Text);
    case TIOUnitFitResult::frkRuleHolds:
        return text + QStringLiteral("Module %1 : %2").arg(PartName(result.FirstRef), resource);
    case TIOUnitFitResult::frkShortage: {
        const QString format = ResourceText(result.ResourceID, u"_FORMAT");
        // Negating in unsigned arithmetic also works for the smallest value: -2147483648 becomes
        // 2147483648, where a signed negation would overflow.
        const quint32 magnitude = result.Value < 0 ? 0u - quint32(result.Value) : quint32(result.Value);
        if (!format.isEmpty() && IsSingleDoubleFormat(format)) {
            const QString factorText = ResourceText(result.ResourceID, u"_FORMAT_FACTOR");
            bool ok = true;
            float factor = factorText.isEmpty() ? 1.0f : factorText.toFloat(&ok);
            // toFloat returns 0 for text it cannot read, so the factor goes back to 1 before the
            // division. A value of -2500 with factor 1000 shows as 2.5.
            if (!ok)
                factor = 1.0f;
            const double amount = std::fabs(double(result.Value) / double(factor));
            return text + QStringLiteral("Module %1 : ").arg(PartName(result.FirstRef)) +
                   platform::WideFormat::sprintf(format, amount);
        }
        // Without a usable format the plain magnitude is shown with the unit text, and no factor
        // is applied.
        return text + QStringLiteral("Module %1 : shortage in %2 (%3 %4)")
                          .arg(PartName(result.FirstRef), ResourceText(result.ResourceID, u"_NAME"))
                          .arg(magnitude)
                          .arg(ResourceText(result.ResourceID, u"_UNITS"));
    }
    case TIOUnitFitResult::frkLinkShortage: {
        QString names[2];
        QString ports[2];
        // Each reference packs the part ID into the upper 16 bits and the port into the lower:
        // 0x00050002 is part 5, port 2.
        const quint32 refs[2] = {result.FirstRef, result.SecondRef};
        for (int end = 0; end < 2; ++end) {
            THWFitPart* part = PartByID(refs[end] >> 16);
            IHWConfigPart* config = part ? part->GetConfigPart() : nullptr;
            names[end] = part ? part->GetLabel() : Unknown;
            // An unknown part gives the placeholder for its port as well, while a known part
            // without a configuration part leaves the port empty.
            ports[end] = !part ? Unknown : config ? config->GetPortText(qint32(refs[end] & 0xFFFF)) : QString();
        }
        return text + QStringLiteral("Connection %1.%2 <-> %3.%4 does not provide enough %5")
                          .arg(names[0], ports[0], names[1], ports[1], ResourceText(result.ResourceID, u"_NAME"));
    }
    default:
        return text + QStringLiteral("Reference %1 Resource %2 Value %3 (Text: %4)")
                          .arg(qint32(result.FirstRef))
                          .arg(resource)
                          .arg(result.Value)
                          .arg(result.Text);
    }
}

// Stable, so results of equal rank and kind stay in the order in which the checks found them.
void THWFitter::SortResults()
{
    std::stable_sort(m_results.begin(), m_results.end(), FitResultOrder);
}

QString THWFitter::GetFirstResultText()
{
    if (m_results.empty())
        return QString();
    SortResults();
    return GetResultText(m_results.front(), false);
}

void THWFitter::FillResultList(TObjectsList* list)
{
    if (!list)
        return;
    SortResults();
    for (const TIOUnitFitResult& result : m_results) {
        IHWInfo* part = PartByID(result.FirstRef);
        // A part already in the list is skipped. Because the results were sorted first, the entry
        // it keeps is the one with its highest rank, and at equal rank the higher kind.
        if (list->ContainsObject(part))
            continue;
        TListObject entry(result.Kind, GetResultText(result, true), quint32(result.Value));
        if (part)
            entry.SetObject(part, false);
        list->Add(entry);
    }
}

} // namespace Hwinfo_ns
