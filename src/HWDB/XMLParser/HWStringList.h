#pragma once
// The texts of one language, by the ID of the name each translates.
#include "HWDBObjectVector.h"
#include "HWInfoClassIDs.h"
#include "HWInfoObject.h"

#include "BVarString2.h"

#include <QDomElement>

namespace Hwinfo_ns {

class THWStringInfo;

class THWStringList : public THWInfo
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWStringList;

    explicit THWStringList(Bo_ns::IBlockObject* parent);
    ~THWStringList() override;

    // The language name.
    QString GetLabel() override { return GetLangString(); }
    // "Values" with "LangString", then "&Strings" unless values only.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    QString GetLangString() { return m_langString.GetText(); }
    void SetLangString(const QString& name) { m_langString.SetText(name); }

    // The text of the name's entry, else the name exactly as passed.
    QString GetLangText(const QString& name);
    // The text of the entry, else GetLangText of the name the database
    // knows for the ID.
    QString GetTextByID(quint32 id);
    bool HasText(quint32 id);
    // Sets the text of the name's entry, creating it when needed.
    THWStringInfo* SetText(const QString& name, const QString& text);
    // Reads a STRING element: NAME (upper-cased, no leading "$"), the text or
    // the text of the entry named by ReferTo, with "\\n", "\\t" and "<br>"
    // turned into line feed and tab.
    void AddString(const QDomElement& element);

    THWDBObjectVector& Strings() { return m_strings; }

private:
    THWDBObjectVector m_strings;
    Bo_ns::TBVarString2 m_langString;
};

} // namespace Hwinfo_ns
