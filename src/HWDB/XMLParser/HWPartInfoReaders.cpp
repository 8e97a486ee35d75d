// The readers of the elements a part definition holds itself: modes,
// function blocks, views, patches, the strip configuration and the data-word
// properties. Elements of a function block that stand directly in the part
// go to its base block 0.
#include "HWPartInfo.h"

#include "HWFctBlock.h"
#include "HWInfoDefs.h"
#include "HWPartMode.h"
#include "HWPartView.h"
#include "HWPatch.h"
#include "HWProperty.h"
#include "IHWInfoDB.h"
#include "XMLImport.h"

#include "QuorDataTrace.h"
#include "TQuorFI.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

// Turns block numbers into a bit mask, so 0 and 2 give 0x5. Masking with 31 keeps the shift within
// the 32 bits, since a larger shift would be undefined; 33 therefore lands on bit 1. Duplicates
// change nothing, and an empty list gives 0.
quint32 MaskOf(const QList<qint32>& blocks)
{
    quint32 mask = 0;
    for (qint32 block : blocks)
        mask |= 1u << (quint32(block) & 31);
    return mask;
}

} // namespace

// For findings made while the XML is still being read. The element goes along with the text, which
// ReportAfterImport cannot offer.
void THWPartInfo::ReportImport(const QString& text, const QDomElement& element)
{
    internal::Trace(0x2003, text);
    if (IHWInfoDB* db = GetDB())
        db->AddImportMessage(text, element);
}

// Only block 0 is created on demand. Any other unknown number returns null, so a caller must be
// ready for that and treat it as a reference to an undefined block.
THWFctBlock* THWPartInfo::GetFctBlock(quint32 id)
{
    if (THWFctBlock* block = FindFctBlock(id))
        return block;
    if (id != 0)
        return nullptr;
    auto* block = dynamic_cast<THWFctBlock*>(m_fctBlocks.InsertNew(0xFFFFFFFF));
    if (!block)
        return nullptr;
    // The number must be set here, because the next GetFctBlock(0) finds the block by it and would
    // otherwise insert another one.
    block->SetID(0, sidNormal);
    block->SetName(QStringLiteral("(default)"));
    return block;
}

// Since GetFctBlock creates a missing block 0, the message and the null result occur only when
// that creation fails.
THWFctBlock* THWPartInfo::BaseBlockFor(const QDomElement& element)
{
    THWFctBlock* block = GetFctBlock(0);
    if (!block)
        ReportImport(QStringLiteral("An element refers to an undefined Function block: %1")
                         .arg(TXMLImport::NodeXML(element)),
                     element);
    return block;
}

// Accepts a null element, which yields mode 0 with default values. With a real element, an
// existing mode of the same ID is filled again instead of a second one being added.
THWPartMode* THWPartInfo::AddPartMode(const QDomElement& element)
{
    qint32 id =
        element.isNull() ? HWNotSet : TXMLImport::GetAttrInt(element, QStringLiteral("ID"), HWNotSet, this);
    // A mode without an ID becomes mode 0. Two such modes in one part therefore share a single
    // object, and the later one overwrites the name, blocks, filter and condition of the earlier.
    if (id == HWNotSet)
        id = 0;
    THWPartMode* mode = FindPartMode(quint32(id));
    if (!mode) {
        mode = dynamic_cast<THWPartMode*>(m_partModes.InsertNew(0xFFFFFFFF));
        if (!mode)
            return nullptr;
        mode->SetID(quint32(id), sidNormal);
        mode->SetPropText(QStringLiteral("Name"), QStringLiteral("(default)"));
        // All bits set means that nothing is filtered out. This matters for the null element,
        // which returns before any FILTER attribute is read.
        mode->SetPropUInt32(QStringLiteral("BitFilter"), 0xFFFFFFFF);
    }
    // If mode 0 already existed, a null element returns it unchanged.
    if (element.isNull())
        return mode;
    mode->SetPropText(QStringLiteral("Name"),
                      TXMLImport::GetAttrString(element, QStringLiteral("NAME"), this));
    QList<qint32> values;
    TXMLImport::GetAttrIntList(element, QStringLiteral("ACTIVEFCTBLOCKS"), values, u',', this);
    // The attribute lists block numbers, not a mask: "0,2" is stored as 0x5. The blocks themselves
    // may still be undefined at this point; CheckModes looks for them after the import.
    mode->SetPropUInt32(QStringLiteral("ActiveFctBlockBits"), MaskOf(values));
    // The mode is kept in spite of the message.
    if (mode->GetActiveFctBlockBits() == 0)
        ReportImport(
            QStringLiteral("Part %1 Mode %2 has no Function Block enabled!").arg(GetName(), mode->GetLabel()),
            element);
    TXMLImport::GetAttrIntList(element, QStringLiteral("FILTER"), values, u',', this);
    // An empty list has opposite meanings in the two attributes: without active blocks the mode
    // has none, while without a filter it lets all 32 through.
    mode->SetPropUInt32(QStringLiteral("BitFilter"), values.isEmpty() ? 0xFFFFFFFFu : MaskOf(values));
    // Stored in upper case, so later comparisons must use upper case too.
    mode->SetPropText(QStringLiteral("Condition"),
                      TXMLImport::GetAttrString(element, QStringLiteral("CONDITION"), this).toUpper());
    return mode;
}

// A block number that already exists is reused, so the block may have been created earlier by
// GetFctBlock(0) for elements standing directly in the part. In that case an element without an
// ID, or with ID 0, just replaces the "(default)" name and keeps the contents.
THWFctBlock* THWPartInfo::AddPartFctBlock(const QDomElement& element)
{
    Quorinfo_ns::TQuorFI trace(u"THWPartInfo::AddPartFctBlock");
    qint32 id = TXMLImport::GetAttrInt(element, QStringLiteral("ID"), HWNotSet, this);
    if (id == HWNotSet)
        id = 0;
    THWFctBlock* block = FindFctBlock(quint32(id));
    if (!block) {
        block = dynamic_cast<THWFctBlock*>(m_fctBlocks.InsertNew(0xFFFFFFFF));
        if (!block)
            return nullptr;
        block->SetID(quint32(id), sidNormal);
    }
    block->SetName(TXMLImport::GetAttrString(element, QStringLiteral("NAME"), this));
    return block;
}

// Unlike modes and blocks, a view is inserted anew on each call, even when another view has the
// same ID. Missing values are reported, but the view stays in the list.
THWPartView* THWPartInfo::AddView(const QDomElement& element)
{
    Quorinfo_ns::TQuorFI trace(u"THWPartInfo::AddView");
    auto* view = dynamic_cast<THWPartView*>(m_views.InsertNew(0xFFFFFFFF));
    if (!view)
        return nullptr;
    const bool given = !element.isNull();
    const qint32 id =
        given ? TXMLImport::GetAttrInt(element, QStringLiteral("ID"), HWNotSet, this) : HWNotSet;
    // A missing ID is stored as HWNotSet cast to unsigned; the test at the end applies the same
    // cast to recognise it.
    view->SetID(quint32(id), sidNormal);
    view->SetPropText(QStringLiteral("Name"),
                      given ? TXMLImport::GetAttrString(element, QStringLiteral("NAME"), this)
                            : QStringLiteral("(default view)"));
    const QString options = QStringLiteral("PartViewOption");
    view->SetPropUInt32(
        QStringLiteral("Options"),
        quint32(TXMLImport::GetAttrInt(element, QStringLiteral("Options"), 0, this, options)));
    const quint32 scale =
        quint32(TXMLImport::GetAttrInt(element, QStringLiteral("Scale"), 100, this, options));
    // The attribute is a percentage and the property a factor: 150 becomes 1.5, and a missing
    // attribute gives 1.0.
    view->SetPropertyValue(QStringLiteral("Scale"), TQuorPropertyData(scale * 0.01));
    view->SetPropUInt32(QStringLiteral("RemoteElemType"),
                        quint32(TXMLImport::GetAttrInt(element, QStringLiteral("remoteElemType"), 0, this,
                                                       QStringLiteral("RemoteControl"))));
    QList<qint32> box;
    // Width and height are separated by a semicolon, as in "640;480", and values after the second
    // are ignored. With fewer than two neither property is set, so a lone width is not kept.
    if (TXMLImport::GetAttrIntList(element, QStringLiteral("boundingbox"), box, u';', this) >= 2) {
        view->SetPropUInt32(QStringLiteral("BBoxWidth"), quint32(box.at(0)));
        view->SetPropUInt32(QStringLiteral("BBoxHeight"), quint32(box.at(1)));
    } else {
        ReportImport(
            QStringLiteral("%1 View %2: BoundingBox: missing parameter").arg(GetName(), view->GetLabel()),
            element);
    }
    if (view->GetID() == quint32(HWNotSet))
        ReportImport(QStringLiteral("View ") + view->GetLabel() + QStringLiteral(" has no ID"), element);
    return view;
}

// Only the ID is read here; the patch reads the rest of the element itself. An absent ID is stored
// as HWNotSet without a message.
THWPatch* THWPartInfo::AddPatch(const QDomElement& element)
{
    auto* patch = dynamic_cast<THWPatch*>(m_patches.InsertNew(0xFFFFFFFF));
    if (!patch)
        return nullptr;
    patch->SetID(quint32(TXMLImport::GetAttrInt(element, QStringLiteral("ID"), HWNotSet, this)), sidNormal);
    patch->ReadXML(element);
    return patch;
}

// Creates no object: the strip values belong to the part, so the part itself is returned. Without
// the attributes a part has 1 strip of width 399. The strip count later divides the totals in
// CreateMetaData.
THWPartInfo* THWPartInfo::AddConfig(const QDomElement& element)
{
    Quorinfo_ns::TQuorFI trace(u"THWPartInfo::AddConfig");
    SetStripCount(TXMLImport::GetAttrInt(element, QStringLiteral("strips"), 1, this));
    SetStripWidth(TXMLImport::GetAttrInt(element, QStringLiteral("stripwidth"), 399, this));
    return this;
}

// Properties get no ID from the XML; their number is their place in the list, so the order of the
// elements decides it.
THWProperty* THWPartInfo::AddProperty(const QDomElement& element)
{
    Quorinfo_ns::TQuorFI trace(u"THWPartInfo::AddProperty");
    auto* property = dynamic_cast<THWProperty*>(m_properties.InsertNew(0xFFFFFFFF));
    if (!property)
        return nullptr;
    // The new entry is already counted in Size(), hence the minus one: the first property gets ID
    // 0.
    property->SetID(m_properties.Size() - 1, sidNormal);
    // Attributes that are absent read as 0. The optional second argument names the set of symbolic
    // values an attribute may use, as with "type" below.
    const auto number = [&](const char* name, const char* nameSpace = nullptr) {
        return quint32(TXMLImport::GetAttrInt(element, QString::fromLatin1(name), 0, this,
                                              nameSpace ? QString::fromLatin1(nameSpace) : QString()));
    };
    const auto text = [&](const char* name) {
        return TXMLImport::GetAttrString(element, QString::fromLatin1(name), this);
    };
    property->SetPropUInt32(QStringLiteral("Type"), number("type", "PropertyControlType"));
    property->SetPropUInt32(QStringLiteral("PropDefault"), number("PropDefault"));
    property->SetPropUInt32(QStringLiteral("DWIndex"), number("DWIndex"));
    property->SetPropUInt32(QStringLiteral("BitOfs"), number("BitOfs"));
    property->SetPropUInt32(QStringLiteral("BitSize"), number("BitSize"));
    // Adding one makes even a property without a BitSize take one data word: 0 / 32 + 1 is 1, and
    // 40 bits give 2. ReserveDataWords below works with this count.
    const quint32 dwCount = property->GetPropUInt32(QStringLiteral("BitSize")) / 32 + 1;
    property->SetPropUInt32(QStringLiteral("DWCount"), dwCount);
    property->SetPropText(QStringLiteral("DataSource"), text("Datasource"));
    property->SetPropText(QStringLiteral("PropText"), text("name"));
    // The names cross over here: the attribute "Group" fills GroupName, while "Groupname" fills
    // GroupText.
    property->SetPropText(QStringLiteral("GroupName"), text("Group"));
    property->SetPropText(QStringLiteral("GroupText"), text("Groupname"));
    property->SetPropText(QStringLiteral("LinkCaName"), text("linkca"));

    // The part's data words stay within the limit; a property past it is kept (readers never
    // reject an element), and the editors leave its words alone.
    if (!ReserveDataWords(property->GetPropUInt32(QStringLiteral("DWIndex")),
                          property->GetPropUInt32(QStringLiteral("DWCount"))))
        ReportImport(QStringLiteral("%1 Property %2: DWORD count is limited to %3")
                         .arg(GetName(), property->GetLabel())
                         .arg(DataWordLimit),
                     element);
    // Runs after a refused reservation as well, so a property past the limit is still read
    // completely.
    property->ReadFctBits(element);
    return property;
}

} // namespace Hwinfo_ns
