/*
 * Maps names to texts through the ID computed from each name, and streams that map after the
 * language name. AddString tidies a name and text taken from XML and passes them to SetText, which
 * reuses or creates the entry. The lookups fall back to the name, so an untranslated name still
 * gives something to show.
 */
#include "HWStringList.h"

#include "HWStringInfo.h"
#include "IHWInfoDB.h"
#include "XMLImport.h"

#include <cstdio>
#include <utility>

#include "BlockFilter.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWStringList::THWStringList(IBlockObject* parent)
    : THWInfo(parent), m_strings(&THWStringInfo::ClassID, this, 2, u"HWString"),
      m_langString(this, 255, QString())
{
}

THWStringList::~THWStringList() = default;

qint16 THWStringList::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOValue(u"LangString", &m_langString);
    EndIOBlock(values);
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    IBlockObject* strings = &m_strings;
    // The 2 matches the ID given to m_strings in the constructor; the two have to stay equal.
    return filter->DoIONamedBO(u"&Strings", strings, 2);
}

QString THWStringList::GetLangText(const QString& name)
{
    auto* entry = dynamic_cast<THWStringInfo*>(m_strings.GetByID(HWStrToID(name)));
    return entry ? entry->GetText() : name;
}

QString THWStringList::GetTextByID(quint32 id)
{
    if (auto* entry = dynamic_cast<THWStringInfo*>(m_strings.GetByID(id)))
        return entry->GetText();
    IHWInfoDB* db = GetDB();
    // With no entry under the ID, the name is looked up in its turn, and GetLangText returns that
    // name if it has no entry either.
    const QString name = db ? db->GetHashText(id) : HWUnknownHashText(id);
    return GetLangText(name);
}

bool THWStringList::HasText(quint32 id)
{
    return m_strings.GetByID(id) != nullptr;
}

THWStringInfo* THWStringList::SetText(const QString& name, const QString& text)
{
    const quint32 id = HWStrToID(name);
    auto* entry = dynamic_cast<THWStringInfo*>(m_strings.GetByID(id));
    if (!entry) {
        entry = dynamic_cast<THWStringInfo*>(m_strings.InsertNew(Bo_ns::BO_END_POS));
        if (!entry)
            return nullptr;
        // The ID is what later lookups search by, so setting the same name again overwrites this
        // entry and adds no second one.
        entry->SetID(id, sidNormal);
    }
    entry->SetText(text);
    return entry;
}

void THWStringList::AddString(const QDomElement& element)
{
    QString name = TXMLImport::GetAttrString(element, QStringLiteral("NAME")).toUpper();
    while (name.startsWith(u'$'))
        name.remove(0, 1);
    QString text = element.text();
    const QString reference = TXMLImport::GetAttrString(element, QStringLiteral("ReferTo")).toUpper();
    // A reference that is found replaces the element's own text. The entry has to be in the list
    // already, so it must be read first; otherwise a message is printed and the element's own text
    // stays.
    if (!reference.isEmpty()) {
        // The reference keeps its "$": its ID is taken from the text as it stands.
        if (auto* entry = dynamic_cast<THWStringInfo*>(m_strings.GetByID(HWUtf16Crc32(reference))))
            text = entry->GetText();
        else
            std::fprintf(stdout, "STR %s refers to non-existent %s\n", qUtf8Printable(name),
                         qUtf8Printable(reference));
    }
    // The first two patterns are a backslash followed by a letter, as typed in the XML. Matching
    // is case-sensitive, so "<BR>" is left alone.
    static const std::pair<const char*, const char*> escapes[] = {
        {"\\n", "\n"}, {"\\t", "\t"}, {"<br>", "\n"}};
    // The replacements hold no character of any pattern, so replacing every
    // occurrence at once is the same as replacing the first one until none is left.
    for (const auto& [pattern, replacement] : escapes)
        text.replace(QLatin1String(pattern), QLatin1String(replacement));
    SetText(name, text);
}

} // namespace Hwinfo_ns
