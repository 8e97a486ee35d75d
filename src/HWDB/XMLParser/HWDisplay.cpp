#include "HWDisplay.h"

#include "HWDisplayLine.h"
#include "XMLImport.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorDataTrace.h"
#include "QuorPropertyInfoTypesEx.h"
#include "TQuorFI.h"

#include <QDomElement>

namespace Hwinfo_ns {

using namespace Bo_ns;

THWDisplay::THWDisplay(IBlockObject* parent)
    : THWValuesEntry(parent), m_lines(&ClassID_THWDisplayLine, this, 2, u"DisplayLine")
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Type"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("X"), ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Y"), ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Width"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Height"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("DefaultMode"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("DefaultOptions"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWDisplay::~THWDisplay() = default;

QString THWDisplay::GetLabel()
{
    return QString::asprintf("Display %d (Type=%d, Lines= %d)", int(GetID()),
                             int(GetPropUInt32(QStringLiteral("Type"))), int(m_lines.Size()));
}

qint16 THWDisplay::DoIOObject(TBlockFilter* filter)
{
    return DoIOWithChildren(filter, {{u"&LineInfos", &m_lines}});
}

THWDisplayLine* THWDisplay::AddLine(const QDomElement& element)
{
    Quorinfo_ns::TFunctionProf profile(u"THWDisplay::AddLine");
    auto* line = dynamic_cast<THWDisplayLine*>(m_lines.InsertNew(BO_END_POS));
    if (!line)
        return nullptr;
    line->SetID(quint32(TXMLImport::GetAttrInt(element, QStringLiteral("ID"), 0, line)), sidNormal);
    line->SetPropUInt32(QStringLiteral("DefaultMode"),
                        quint32(TXMLImport::GetAttrInt(element, QStringLiteral("mode"), 0, line,
                                                       QStringLiteral("DisplayLineMode"))));
    line->SetPropUInt32(QStringLiteral("DefaultParams"),
                        quint32(TXMLImport::GetAttrInt(element, QStringLiteral("params"), 0, line)));
    line->SetPropUInt32(QStringLiteral("DefaultOptions"),
                        quint32(TXMLImport::GetAttrInt(element, QStringLiteral("options"), 0, line)));
    return line;
}

} // namespace Hwinfo_ns
