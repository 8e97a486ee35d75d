// The readers of the elements a function block holds: each appends one new
// element to the block's container, reads the attributes with the block as
// context object and reports an element that ends up without an ID.
#include "HWFctBlock.h"

#include "HWChangeMessage.h"
#include "HWInfoDefs.h"
#include "HWInterface.h"
#include "HWInterfaceRule.h"
#include "HWResource.h"
#include "HWRouting.h"
#include "IHWInfoDB.h"
#include "XMLImport.h"

#include "QuorDataTrace.h"
#include "TQuorFI.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

// The cast gives null when the container hands back no THWInfo, and the readers test for that
// before they set a property. When the call returns, the new element already counts in the
// container's Size(), which the ID numbering of keys, displays and encoders relies on.
THWInfo* Append(THWDBObjectVector& container)
{
    return dynamic_cast<THWInfo*>(container.InsertNew(0xFFFFFFFF));
}

// Only the leading run of dollar signs goes: "$$A$B" becomes "A$B", and a text of nothing but
// dollars becomes empty.
QString WithoutDollars(QString text)
{
    qsizetype dollars = 0;
    // The length test has to come first, since at() must not be called with an index past the end.
    while (dollars < text.size() && text.at(dollars) == u'$')
        ++dollars;
    return text.mid(dollars);
}

} // namespace

// Passes this block along as the context object. A null nameSpace turns into a null QString, so
// callers can simply leave the argument out.
qint32 THWFctBlock::ReadInt(const QDomElement& element, const char* name, qint32 fallback,
                            const char* nameSpace)
{
    return TXMLImport::GetAttrInt(element, QString::fromLatin1(name), fallback, this,
                                  nameSpace ? QString::fromLatin1(nameSpace) : QString());
}

QString THWFctBlock::ReadText(const QDomElement& element, const char* name, const char* refNamespace)
{
    return TXMLImport::GetAttrString(element, QString::fromLatin1(name), this,
                                     refNamespace ? QString::fromLatin1(refNamespace) : QString());
}

// Judges the ID already stored in the element, not the XML, so it has to run after SetID. The
// attribute name serves the message text only. An element without an ID is reported but stays in
// its container.
void THWFctBlock::RequireID(THWInfo* element, const QDomElement& source, const char* attribute)
{
    if (element->GetID() != quint32(HWNotSet))
        return;
    const QString text = QStringLiteral("Element requires \"%1\"-attribute: %2")
                             .arg(QString::fromLatin1(attribute), TXMLImport::NodeXML(source));
    internal::Trace(0x2003, text);
    // The trace gets the text in either case; the import message needs a database to hold it.
    if (IHWInfoDB* db = GetDB())
        db->AddImportMessage(text, source);
}

// "12,34" gives X 12 and Y 34. With fewer than two numbers neither property is touched, and
// numbers after the second are ignored.
void THWFctBlock::ReadPosition(THWInfo* element, const QDomElement& source)
{
    QList<qint32> position;
    if (TXMLImport::GetAttrIntList(source, QStringLiteral("Pos"), position, u',', this) >= 2) {
        element->SetPropInt32(QStringLiteral("X"), position.at(0));
        element->SetPropInt32(QStringLiteral("Y"), position.at(1));
    }
}

// Puts the block's ID plus one into the top byte and the container's number below it, so that
// block 2 with the number 5 gives 0x03000005. The plus one keeps the top byte from being zero for
// block 0. The callers append first, so the new element is already in the container, still without
// this ID, when the number is drawn.
quint32 THWFctBlock::NextResourceID(THWDBObjectVector& container)
{
    return ((GetID() + 1) << 24) | container.GetHighestUniqueID(1, 0xFF0000FF);
}

// Unlike the other readers it fills a container the caller chooses, not a fixed one of the block.
THWInfo* THWFctBlock::AddPartCombi(const QDomElement& element, THWDBObjectVector& target)
{
    Quorinfo_ns::TQuorFI trace(u"THWFctBlock::AddPartCombi");
    THWInfo* combi = Append(target);
    if (!combi)
        return nullptr;
    combi->SetPropUInt32(QStringLiteral("TypeID"), quint32(ReadInt(element, "type", 0, "PartType")));
    combi->SetID(quint32(ReadInt(element, "ID", HWNotSet)), sidNormal);
    combi->SetPropUInt32(QStringLiteral("ModeID"), quint32(ReadInt(element, "mode", 0)));
    // A connection without its own port or the other unit is no connection.
    const auto connection = [&](const char* port, const char* other, const char* otherPort,
                                const char* portProp, const char* unitProp, const char* port2Prop) {
        qint32 values[3] = {ReadInt(element, port, 0), ReadInt(element, other, HWNotSet),
                            ReadInt(element, otherPort, HWNotSet)};
        // The three values stand or fall together. PortID 3 without OtherID is stored as 0, 0, 0.
        // PortID 3 with OtherID 7 but no OtherPortID keeps 3 and 7, and the second port stays
        // HWNotSet, because that one is not tested.
        if (values[0] == HWNotSet || values[1] == HWNotSet)
            values[0] = values[1] = values[2] = 0;
        combi->SetPropUInt32(QString::fromLatin1(portProp), quint32(values[0]));
        combi->SetPropUInt32(QString::fromLatin1(unitProp), quint32(values[1]));
        combi->SetPropUInt32(QString::fromLatin1(port2Prop), quint32(values[2]));
    };
    connection("PortID", "OtherID", "OtherPortID", "PortID", "Unit2ID", "Port2ID");
    // The B connection is tested on its own, so it can be cleared while the first one stays, and
    // the other way round.
    connection("PortIDB", "OtherIDB", "OtherPortIDB", "PortIDB", "Unit2IDB", "Port2IDB");
    combi->SetPropText(QStringLiteral("Label"), ReadText(element, "Label"));
    // The fallback here is HWNotSet, unlike the 0 used for mode, so that missing options can be
    // told from options given as 0.
    combi->SetPropUInt32(QStringLiteral("Options"), quint32(ReadInt(element, "Options", HWNotSet)));
    // A component's element numbering on its host, where the part gives it; a sub-part's offsets
    // are counted after the import.
    for (const char* offset : {"KeyOffset", "DisplayOffset", "EncoderOffset"})
        if (element.hasAttribute(QString::fromLatin1(offset)))
            combi->SetPropUInt32(QString::fromLatin1(offset), quint32(ReadInt(element, offset, 0)));
    RequireID(combi, element, "ID");
    return combi;
}

THWInfo* THWFctBlock::AddKey(const QDomElement& element)
{
    Quorinfo_ns::TQuorFI trace(u"THWFctBlock::AddKey");
    THWInfo* key = Append(m_keyInfos);
    if (!key)
        return nullptr;
    qint32 id = ReadInt(element, "ID", HWNotSet);
    // Only block 0 numbers its keys itself. The new key is already counted, so the first one gets
    // 1. In other blocks a missing ID stays HWNotSet and RequireID reports it below.
    if (id == HWNotSet && GetID() == 0)
        id = qint32(m_keyInfos.Size());
    key->SetID(quint32(id), sidNormal);
    key->SetPropUInt32(QStringLiteral("Type"), quint32(ReadInt(element, "type", 0, "PanelKeyType")));
    key->SetPropText(QStringLiteral("DefaultText"), ReadText(element, "text"));
    key->SetPropText(QStringLiteral("KeyFctListLink"), WithoutDollars(ReadText(element, "FctListLink")));
    ReadPosition(key, element);
    RequireID(key, element, "ID");
    return key;
}

// Takes its ID from DisplayID and its size from Cols and Rows, which become Width and Height and
// stay HWNotSet when they are absent.
THWInfo* THWFctBlock::AddDisplay(const QDomElement& element)
{
    Quorinfo_ns::TQuorFI trace(u"THWFctBlock::AddDisplay");
    THWInfo* display = Append(m_displayInfos);
    if (!display)
        return nullptr;
    qint32 id = ReadInt(element, "DisplayID", HWNotSet);
    // The new display is already counted, so one is taken off and numbering in block 0 starts at
    // 0, whereas keys start at 1.
    if (id == HWNotSet && GetID() == 0)
        id = qint32(m_displayInfos.Size()) - 1;
    display->SetID(quint32(id), sidNormal);
    display->SetPropUInt32(QStringLiteral("Type"), quint32(ReadInt(element, "type", 0, "PanelDisplayType")));
    display->SetPropUInt32(QStringLiteral("DefaultMode"),
                           quint32(ReadInt(element, "mode", 0, "PanelDisplayMode")));
    display->SetPropUInt32(QStringLiteral("DefaultOptions"),
                           quint32(ReadInt(element, "options", 0, "PanelDisplayOption")));
    ReadPosition(display, element);
    display->SetPropUInt32(QStringLiteral("Width"), quint32(ReadInt(element, "Cols", HWNotSet)));
    display->SetPropUInt32(QStringLiteral("Height"), quint32(ReadInt(element, "Rows", HWNotSet)));
    RequireID(display, element, "ID");
    return display;
}

// The order matters here: the encoder must be in the container and have its Type before its place
// among encoders of the same type is counted.
THWInfo* THWFctBlock::AddEncoder(const QDomElement& element)
{
    Quorinfo_ns::TQuorFI trace(u"THWFctBlock::AddEncoder");
    THWInfo* encoder = Append(m_encoderInfos);
    if (!encoder)
        return nullptr;
    qint32 id = ReadInt(element, "EncoderID", HWNotSet);
    // Same numbering as for displays: in block 0 the first encoder without an ID gets 0.
    if (id == HWNotSet && GetID() == 0)
        id = qint32(m_encoderInfos.Size()) - 1;
    encoder->SetID(quint32(id), sidNormal);
    const quint32 type = quint32(ReadInt(element, "type", 0, "EncoderType"));
    encoder->SetPropUInt32(QStringLiteral("Type"), type);
    encoder->SetPropUInt32(QStringLiteral("Assoc"), quint32(ReadInt(element, "assoc", 0, "Assoc")));
    encoder->SetPropText(QStringLiteral("Label"), ReadText(element, "label"));
    encoder->SetPropText(QStringLiteral("FixLabel"), ReadText(element, "text"));
    ReadPosition(encoder, element);
    encoder->SetPropUInt32(QStringLiteral("Style"), quint32(ReadInt(element, "Style", 0, "EncoderStyle")));
    // The encoder's place among the block's encoders of its type, from 0.
    qint32 ofType = -1;
    // The loop meets the new encoder too, which is why the count starts at -1. With types 1, 2, 1
    // present and a new encoder of type 1 there are three matches, so IDOfType becomes 2.
    for (quint32 i = 0; i < m_encoderInfos.Size(); ++i)
        if (auto* other = dynamic_cast<THWInfo*>(m_encoderInfos.At(i)))
            if (other->GetPropUInt32(QStringLiteral("Type")) == type)
                ++ofType;
    encoder->SetPropUInt32(QStringLiteral("IDOfType"), quint32(ofType));
    RequireID(encoder, element, "ID");
    return encoder;
}

// Reads the port's own data first, then the optional mapping to a unit and port, and last the
// parameters, which come either from the XML or from the interface rule.
THWInterface* THWFctBlock::AddInterface(const QDomElement& element)
{
    Quorinfo_ns::TQuorFI trace(u"THWFctBlock::AddInterface");
    auto* port = dynamic_cast<THWInterface*>(Append(m_interfaces));
    if (!port)
        return nullptr;
    port->SetID(quint32(ReadInt(element, "PortID", HWNotSet)), sidNormal);
    port->SetPropText(QStringLiteral("Name"), ReadText(element, "Name"));
    // Upper case makes the spelling of the type in the XML irrelevant.
    port->SetIFType(ReadText(element, "Type").toUpper());
    port->SetPropUInt32(QStringLiteral("Group"), quint32(ReadInt(element, "Group", 0)));
    QList<qint32> mapping;
    const int mapped = TXMLImport::GetAttrIntList(element, QStringLiteral("MapPortID"), mapping, u'.', this);
    // "4.2" gives MapUnit 4 and MapPort 2. A single number sets neither property and is traced,
    // while a missing mapping passes silently.
    if (mapped >= 2) {
        port->SetPropUInt32(QStringLiteral("MapUnit"), quint32(mapping.at(0)));
        port->SetPropUInt32(QStringLiteral("MapPort"), quint32(mapping.at(1)));
    } else if (mapped == 1) {
        internal::Trace(0x103,
                        QStringLiteral("Interface %1: PortMapping: too few arguments").arg(port->GetLabel()));
    }
    QList<qint32> params;
    // Parameters in the XML replace the rule's defaults as a whole; the two are not mixed. One
    // listed number is enough to keep all defaults out.
    if (TXMLImport::GetAttrIntList(element, QStringLiteral("params"), params, u',', this) > 0) {
        for (qint32 param : params)
            port->AddParam(quint32(param));
    } else if (THWInterfaceRule* rule = port->GetRule()) {
        // The default can depend on the port's ID, so SetID must have run before this point.
        for (quint32 i = 0; i < rule->GetDefaultParamCount(); ++i)
            port->AddParam(rule->GetDefaultParam(port->GetID(), i));
    }
    RequireID(port, element, "ID");
    return port;
}

// The parent element decides the sign of the amount: under PROVIDES a 3 is stored as 3, under
// REQUIRES as -3. The ID is generated, so there is no RequireID call.
THWResource* THWFctBlock::AddResource(const QDomElement& element)
{
    auto* resource = dynamic_cast<THWResource*>(Append(m_resources));
    if (!resource)
        return nullptr;
    resource->SetID(NextResourceID(m_resources), sidNormal);
    resource->SetPropText(QStringLiteral("Name"), ReadText(element, "Name", "resource").toUpper());
    resource->SetPropText(QStringLiteral("Condition"), ReadText(element, "Condition").toUpper());
    // This value remains when the parent is neither PROVIDES nor REQUIRES.
    resource->SetPropInt32(QStringLiteral("Value"), HWNotSet);
    const qint32 value = ReadInt(element, "Value", HWNotSet);
    const QString parent = element.parentNode().nodeName().toUpper();
    // HWNotSet and HWWildcard are markers, not amounts, and negating them would turn them into
    // ordinary numbers. Under REQUIRES both therefore leave the stored value at HWNotSet.
    if (parent == u"PROVIDES")
        resource->SetPropInt32(QStringLiteral("Value"), value);
    else if (parent == u"REQUIRES" && value != HWNotSet && value != HWWildcard)
        resource->SetPropInt32(QStringLiteral("Value"), -value);
    return resource;
}

// A rule without a Value gets HWWildcard, where resources and constants fall back to HWNotSet. The
// sign is stored as read, whatever the parent element is.
THWResource* THWFctBlock::AddRule(const QDomElement& element)
{
    Quorinfo_ns::TQuorFI trace(u"THWFctBlock::AddRule");
    auto* rule = dynamic_cast<THWResource*>(Append(m_rules));
    if (!rule)
        return nullptr;
    rule->SetID(NextResourceID(m_rules), sidNormal);
    rule->SetPropText(QStringLiteral("Name"), ReadText(element, "Name").toUpper());
    rule->SetPropText(QStringLiteral("Condition"), ReadText(element, "Condition").toUpper());
    rule->SetPropInt32(QStringLiteral("Value"), ReadInt(element, "Value", HWWildcard));
    rule->SetPropText(QStringLiteral("Description"), ReadText(element, "Description"));
    return rule;
}

// The first definition of a name wins: a repeated one is traced and the existing constant is
// returned with its values unchanged. SetConst is the method that overwrites.
THWResource* THWFctBlock::AddConst(const QDomElement& element)
{
    const QString name = ReadText(element, "Name", "resource").toUpper();
    // The lookup comes before Append so that a duplicate leaves no empty element behind. The name
    // is already in upper case, the form in which constants are stored.
    if (THWResource* existing = FindConst(name)) {
        internal::Trace(
            0x2003,
            QStringLiteral("PartFctBlock \"%1\" const \"%2\" does already exist!").arg(GetLabel(), name));
        return existing;
    }
    auto* constant = dynamic_cast<THWResource*>(Append(m_consts));
    if (!constant)
        return nullptr;
    constant->SetID(NextResourceID(m_consts), sidNormal);
    constant->SetPropText(QStringLiteral("Name"), name);
    constant->SetPropText(QStringLiteral("Condition"), ReadText(element, "Condition").toUpper());
    constant->SetPropInt32(QStringLiteral("Value"), ReadInt(element, "Value", HWNotSet));
    constant->SetPropText(QStringLiteral("Description"), ReadText(element, "Description"));
    return constant;
}

// Adds a resource from a name and a number without XML. The value is stored as given, without the
// sign change AddResource makes, and an equal name does not stop a second entry.
THWResource* THWFctBlock::AddResourceValue(const QString& name, qint32 value)
{
    auto* resource = dynamic_cast<THWResource*>(Append(m_resources));
    if (!resource)
        return nullptr;
    resource->SetID(NextResourceID(m_resources), sidNormal);
    resource->SetPropText(QStringLiteral("Name"), name.toUpper());
    resource->SetPropInt32(QStringLiteral("Value"), value);
    return resource;
}

// Creates the constant on first use and afterwards replaces only its value, so an existing
// Condition or Description is kept.
THWResource* THWFctBlock::SetConst(const QString& name, qint32 value)
{
    THWResource* constant = FindConst(name.toUpper());
    if (!constant) {
        constant = dynamic_cast<THWResource*>(Append(m_consts));
        if (!constant)
            return nullptr;
        constant->SetID(NextResourceID(m_consts), sidNormal);
        constant->SetPropText(QStringLiteral("Name"), name.toUpper());
    }
    constant->SetPropInt32(QStringLiteral("Value"), value);
    return constant;
}

THWInfo* THWFctBlock::AddSignal(const QDomElement& element)
{
    Quorinfo_ns::TQuorFI trace(u"THWFctBlock::AddSignal");
    THWInfo* signal = Append(m_signals);
    if (!signal)
        return nullptr;
    qint32 id = ReadInt(element, "SignalID", HWNotSet);
    // Signals take a number from the container here, within the bounds 1 and 255, and do not count
    // elements as keys do.
    if (id == HWNotSet && GetID() == 0)
        id = qint32(m_signals.GetHighestUniqueID(1, 255));
    signal->SetID(quint32(id), sidNormal);
    // Only the low byte is kept, here and for IOFlag. A missing attribute therefore leaves the low
    // byte of HWNotSet, and a comparison with HWNotSet itself will not recognise it.
    signal->SetPropUInt32(QStringLiteral("Type"),
                          quint32(ReadInt(element, "Type", HWNotSet, "AudioType")) & 0xFF);
    signal->SetPropUInt32(QStringLiteral("IOFlag"),
                          quint32(ReadInt(element, "Output", HWNotSet, "IOFlag")) & 0xFF);
    const qint32 range = ReadInt(element, "StaticRange", HWNotSet);
    // StaticRange marks that Range came from the XML; without the attribute neither is written.
    // Range keeps 16 bits, so 0x12345 is stored as 0x2345.
    if (range != HWNotSet) {
        signal->SetPropUInt32(QStringLiteral("Range"), quint32(range) & 0xFFFF);
        signal->SetPropUInt32(QStringLiteral("StaticRange"), 1);
    }
    RequireID(signal, element, "SignalID");
    return signal;
}

// Follows the pattern of AddSignal, with the same numbering in block 0. The label comes from the
// lower-case attribute "name".
THWInfo* THWFctBlock::AddLogic(const QDomElement& element)
{
    THWInfo* logic = Append(m_logics);
    if (!logic)
        return nullptr;
    qint32 id = ReadInt(element, "LogicID", HWNotSet);
    if (id == HWNotSet && GetID() == 0)
        id = qint32(m_logics.GetHighestUniqueID(1, 255));
    logic->SetID(quint32(id), sidNormal);
    logic->SetPropUInt32(QStringLiteral("Type"), quint32(ReadInt(element, "Type", 0, "LogicType")));
    logic->SetPropUInt32(QStringLiteral("Assoc"), quint32(ReadInt(element, "Assoc", 0)));
    logic->SetPropText(QStringLiteral("Label"), ReadText(element, "name"));
    RequireID(logic, element, "ID");
    return logic;
}

THWRouting* THWFctBlock::AddStaticRouting(const QDomElement& element)
{
    auto* routing = dynamic_cast<THWRouting*>(Append(m_routings));
    if (!routing)
        return nullptr;
    const quint32 in = quint32(ReadInt(element, "PortIn", HWNotSet));
    const quint32 out = quint32(ReadInt(element, "PortOut", HWNotSet));
    // Packs both ports into one ID, the input port in the upper half: PortIn 2 and PortOut 3 give
    // 131075, or 0x00020003. The halves stay separate only while PortOut is below 65536.
    routing->SetID(in * 65536u + out, sidNormal);
    routing->SetPropUInt32(QStringLiteral("Offset"), quint32(ReadInt(element, "Offset", HWNotSet)));
    routing->SetPropUInt32(QStringLiteral("Count"), quint32(ReadInt(element, "Count", HWNotSet)));
    return routing;
}

// The message element parses its own XML; this method only creates it and passes the node on.
THWChangeMessage* THWFctBlock::AddMessage(const QDomElement& element)
{
    auto* message = dynamic_cast<THWChangeMessage*>(Append(m_messages));
    if (message)
        message->ReadXML(element);
    return message;
}

// Relations are read by their container as a whole, so there is no element to return, here or in
// AddKeyValue.
void THWFctBlock::AddAutoConnect(const QDomElement& element)
{
    m_autoConnects.ReadRelation(element);
}

void THWFctBlock::AddKeyValue(const QDomElement& element)
{
    m_keyValues.ReadRelation(element);
}

} // namespace Hwinfo_ns
