#include "HWPartView.h"

#include "HWInfoDefs.h"
#include "HWInfoRoot.h"
#include "HWInterface.h"
#include "HWMetafile.h"
#include "HWPaintCmd.h"
#include "HWPartInfo.h"
#include "IHWInfoDB.h"
#include "StringParser.h"
#include "XMLImport.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorDataTrace.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"

#include <QDomElement>
#include <QFileInfo>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

// Coordinates beyond this are kept but reported.
constexpr qint32 CoordinateLimit = 100000;

} // namespace

THWPartView::THWPartView(IBlockObject* parent)
    : THWValuesEntry(parent), m_paintCmds(&ClassID_THWPaintCmd, this, 2, u"HWPaintCmd"), m_keyValues(this, 3, u"KeyValue"),
      m_cmdList(this, 4, u"HWCmd", 0)
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Name"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Options"), ttypUInt32(), tstor(&m_options, 0, 32), taccDirect(), tpresDefault()},
        {QStringLiteral("ShowControls"), ttypBits1(), tstor(&m_options, 31, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("BBoxWidth"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("BBoxHeight"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Scale"), ttypFloat(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("RemoteElemType"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Hash"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWPartView::~THWPartView() = default;

QString THWPartView::GetLabel()
{
    return GetPropertyText(QStringLiteral("Name"), nullptr, QString());
}

qint16 THWPartView::DoIOObject(TBlockFilter* filter)
{
    return DoIOWithChildren(filter,
                            {{u"&PaintCmds", &m_paintCmds}, {u"&KeyValues", &m_keyValues}, {u"&CmdList", &m_cmdList}});
}

bool THWPartView::IsSubPartHidden(quint32 number)
{
    return m_keyValues.HasTerm(QStringLiteral("HIDDEN_SUBPARTS"), QString::number(number));
}

IHWPartInfo* THWPartView::GetViewPart()
{
    IBlockObject* container = GetParent();
    return dynamic_cast<THWPartInfo*>(container ? container->GetParent() : nullptr);
}

IHWPaintCmd* THWPartView::GetPaintCmd(quint32 id)
{
    return dynamic_cast<THWPaintCmd*>(m_paintCmds.GetByID(id));
}

void THWPartView::StorePaintCmds()
{
    if (!m_paintCmds.Size())
        return;
    IHWInfoRoot* dataSet = GetDSRoot();
    auto* root = dataSet ? dynamic_cast<THWInfoRoot*>(dataSet->AsHWInfo()) : nullptr;
    m_cmdList.Clear();
    for (quint32 i = 0; i < m_paintCmds.Size(); ++i) {
        auto* command = dynamic_cast<THWPaintCmd*>(m_paintCmds.At(i));
        if (!command)
            continue;
        const quint32 hash = command->ComputeHash();
        m_cmdList.Insert(BO_END_POS, hash);
        if (root && !root->PaintCommands().GetByID(hash)) {
            root->PaintCommands().InsertElem(BO_END_POS, command, true);
            command->SetID(hash, sidNormal);
        }
    }
    // Commands the pool took are only removed; duplicates are destroyed.
    m_paintCmds.Clear();
}

quint32 THWPartView::UpdateHash()
{
    QString text = QString::asprintf("O(%u)_BBW(%u)_BBH(%u)", m_options, GetPropUInt32(QStringLiteral("BBoxWidth")),
                                     GetPropUInt32(QStringLiteral("BBoxHeight")));
    for (quint32 i = 0; i < m_paintCmds.Size(); ++i)
        if (auto* command = dynamic_cast<THWPaintCmd*>(m_paintCmds.At(i)))
            text += QString::asprintf("_Cmd%u(%u)", command->GetID(), command->GetPropUInt32(QStringLiteral("Hash")));
    const quint32 hash = THWPaintCmd::TextHash(text);
    SetPropUInt32(QStringLiteral("Hash"), hash);
    return hash;
}

void THWPartView::Report(const QString& text)
{
    if (IHWInfoDB* db = GetDB())
        db->AddMessage(text);
}

THWPaintCmd* THWPartView::AddDraw(const QDomElement& element)
{
    auto* command = dynamic_cast<THWPaintCmd*>(m_paintCmds.InsertNew(BO_END_POS));
    if (!command)
        return nullptr;
    command->SetID(m_paintCmds.GetHighestUniqueID(1, 255), sidNormal);
    auto number = [&](const char* name, const char* nameSpace) {
        return TXMLImport::GetAttrInt(element, QString::fromLatin1(name), 0, command,
                                      nameSpace ? QString::fromLatin1(nameSpace) : QString());
    };
    auto text = [&](const char* name, quint32 flags) {
        return TXMLImport::GetAttrString(element, QString::fromLatin1(name), command, QString(), flags);
    };
    auto setNumber = [&](const char* property, qint32 value) {
        command->SetPropUInt32(QString::fromLatin1(property), quint32(value));
    };
    IHWPartInfo* part = GetViewPart();
    const QString partName = part ? part->GetName() : QString();
    const QString viewName = GetLabel();

    setNumber("Command", number("Type", "PaintCmd"));
    setNumber("MapType", number("MapType", "RemoteControl"));
    setNumber("RemoteElemType", number("remoteElemType", "RemoteControl"));
    for (const char* coordinate : {"X1", "X2", "Y1", "Y2"}) {
        const qint32 value = number(coordinate, nullptr);
        command->SetPropInt32(QString::fromLatin1(coordinate), value);
        if (value < -CoordinateLimit || value > CoordinateLimit)
            Report(QStringLiteral("Specified size is invalid: Part: %1 view %2 cmd %3 Value %4!")
                       .arg(partName, viewName)
                       .arg(command->GetID())
                       .arg(QString::fromLatin1(coordinate)));
    }
    setNumber("RemoteElemID", number("remoteElemID", "RemoteControl"));
    setNumber("Embed", number("embed", nullptr));
    // "$" functions of a text are left for the drawing code.
    command->SetPropText(QStringLiteral("Text"), text("text", TStringParser::pfNoFunctions));
    setNumber("PColor", number("pcolor", "ColorCode"));
    setNumber("BColor", number("bcolor", "ColorCode"));
    setNumber("Facing", number("facing", nullptr));
    setNumber("Style", number("style", "EncoderStyle"));
    command->SetPropText(QStringLiteral("PortType"), text("porttype", 0).toUpper());
    command->SetPropText(QStringLiteral("Condition"), text("condition", 0).toUpper());
    setNumber("LEDID", number("LEDID", "faderledid"));

    setNumber("UnitID", 0);
    setNumber("LinkID", 0);
    QList<qint32> port;
    if (!TXMLImport::GetAttrIntList(element, QStringLiteral("PortID"), port, QLatin1Char('.'), command))
        TXMLImport::GetAttrIntList(element, QStringLiteral("ViewID"), port, QLatin1Char('.'), command);
    if (port.size() == 1) {
        setNumber("PortInfo", port[0]);
    } else if (port.size() == 2) {
        setNumber("UnitID", port[0]);
        setNumber("LinkID", port[1]);
    }

    const quint32 kind = command->GetPropUInt32(QStringLiteral("Command"));
    if (kind == quint32(HWNotSet))
        Report(QStringLiteral("Unrecognized paint command: Part: %1 view %2 cmd %3!")
                   .arg(partName, viewName)
                   .arg(command->GetID()));
    if (kind == THWPaintCmd::pcMetafile || kind == THWPaintCmd::pcImage) {
        const QString kindText = kind == THWPaintCmd::pcMetafile ? QStringLiteral("METAFILE") : QStringLiteral("IMAGE");
        const QString file = command->GetPropertyText(QStringLiteral("Text"), nullptr, QString());
        if (file.isEmpty()) {
            Report(QStringLiteral("Paint command %1 requires file name in 'Text' attribute").arg(kindText));
            return command;
        }
        // Only picture files inside the xml folder, of a bounded size, are taken.
        QString reason;
        const QString path = TXMLImport::ResolveDataFile(file, &reason);
        if (path.isEmpty()) {
            Report(reason == u"not found"
                       ? QStringLiteral("%1 not found: %2").arg(kindText, file)
                       : QStringLiteral("%1 not loaded: %2 (%3)").arg(kindText, file, reason));
            return command;
        }
        // The data set keeps the file's bytes; the command names it by its path.
        auto* dataSet = dynamic_cast<THWInfoRoot*>(GetDSRoot());
        auto* metafile = dataSet ? dynamic_cast<THWMetafile*>(dataSet->Metafiles().AddMetafile(path)) : nullptr;
        if (!metafile) {
            Report(QStringLiteral("%1 not loaded: %2").arg(kindText, path));
            return command;
        }
        command->SetPropText(QStringLiteral("MFName"), path);
        internal::Trace(0x2005, QStringLiteral("%1 read: %2 (Size = %3 bytes)")
                                    .arg(kindText, path)
                                    .arg(metafile->GetStream()->GetStream()->size()));
    }

    const quint32 portInfo = command->GetPropUInt32(QStringLiteral("PortInfo"));
    const bool noBorder = command->GetPropUInt32(QStringLiteral("PColor")) == 0;
    const bool noFill = command->GetPropUInt32(QStringLiteral("BColor")) == 0;
    if (portInfo && kind != THWPaintCmd::pcView && (noBorder || noFill)) {
        auto* owner = dynamic_cast<THWPartInfo*>(part);
        if (THWInterface* port = owner ? THWInterface::FindInPart(owner, portInfo) : nullptr) {
            const QString type = port->GetResolvedType(nullptr, nullptr);
            const QString border = QStringLiteral("COLORCODE.Border_%1").arg(type);
            const QString fill = QStringLiteral("COLORCODE.Fill_%1").arg(type);
            if (noBorder && command->HasDefine(border))
                setNumber("PColor", command->GetConstValue(reinterpret_cast<const char16_t*>(border.utf16())));
            if (noFill && command->HasDefine(fill))
                setNumber("BColor", command->GetConstValue(reinterpret_cast<const char16_t*>(fill.utf16())));
        }
    }
    command->SetPropUInt32(QStringLiteral("Hash"), command->ComputeImportHash());
    return command;
}

void THWPartView::AddKeyValue(const QDomElement& element)
{
    m_keyValues.ReadRelation(element);
}

} // namespace Hwinfo_ns
