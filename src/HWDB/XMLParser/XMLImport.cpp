/*
 * Reads a tree of XML files, starting at a master file, into one data set. Import preloads the
 * documents, counts their parts for the progress display, walks the master and then runs the
 * closing steps. The walk is recursive: ParseNode hands each element to Dispatch, whose returned
 * object becomes the context for the element's children, and HandleInclude enters another file
 * through ImportXMLFile. One state value runs through all of this, and the first value other than
 * hisOk ends the walk. The attribute readers and message builders are shared with the classes that
 * read their own elements.
 */
#include "XMLImport.h"
#include "IHWDefines.h"

#include "HWChangeMessage.h"
#include "HWChannel.h"
#include "HWDefine.h"
#include "HWDisplay.h"
#include "HWDisplayLine.h"
#include "HWFctBlock.h"
#include "HWInfoDB.h"
#include "HWInfoDefs.h"
#include "HWInfoRoot.h"
#include "HWInterface.h"
#include "HWPaintCmd.h"
#include "HWPartInfo.h"
#include "HWPartMode.h"
#include "HWPartView.h"
#include "HWPatch.h"
#include "HWResource.h"
#include "HWRouting.h"
#include "HWSignal.h"
#include "HWStringList.h"
#include "StringParser.h"
#include "XMLClass.h"
#include "XMLGUIControlDef.h"
#include "XMLGUIFrameDef.h"
#include "XMLProperty.h"
#include "XMLPropertyGroup.h"

#include "BVarString2.h"
#include "IQuorProperty.h"
#include "PropertyDescShared.h"
#include "QuorDataTrace.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorVarParam.h"
#include "TQuorFI.h"
#include "TQuorInfoFormatter.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <QDir>
#include <QDomNamedNodeMap>
#include <QDomNodeList>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

// Container elements that carry no data of their own: an unknown name that
// occurs anywhere in this text is passed over silently.
const QString& IgnoreList()
{
    static const QString list = QStringLiteral(
        "XML, #DOCUMENT, CONSTANTS, PARTLIST, WIZARDS, RELATIONS, REQUIRES, PROVIDES, DEFINES, CONFLICTS, "
        "DRAWING SUBPARTS, OPERATIONMODE, COMPONENT, DEFAULTS, OPTION, LOGICS, COMPONENTS");
    return list;
}

// HandleInclude puts the attributes of an <INCLUDE> under this group name and removes them by the
// same name afterwards.
const QString TemporaryIncludeGroup = QStringLiteral("__TEMPORARY__XML_IMPORT_");
constexpr quint16 TemporaryIncludeGroupID = 1003;

// The import whose documents DocumentFileName searches; imports nest.
thread_local TXMLImport* t_activeImport = nullptr;
// Refers to m_master of the import in t_activeImport. The constructor and destructor change the
// two together.
thread_local const TXMLImport::TXMLImportDocumentHWDB* t_activeMaster = nullptr;

// XML attribute names are case-sensitive, so a plain lookup would miss other spellings. This
// compares upper-cased names and returns the first match, or a null attribute.
QDomAttr FindAttribute(const QDomElement& element, const QString& name)
{
    const QString wanted = name.toUpper();
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        if (attribute.name().toUpper() == wanted)
            return attribute;
    }
    return QDomAttr();
}

// The attribute's text through the evaluator's expansion; null when absent.
QString ExpandedAttribute(const QDomElement& element, const QString& name, IQuorClass* object, quint32 flags,
                          bool& found)
{
    // The flag keeps an absent attribute apart from one that is present but empty; the text alone
    // would look the same to the callers.
    const QDomAttr attribute = FindAttribute(element, name);
    found = !attribute.isNull();
    if (!found)
        return QString();
    return TStringParser::ExpandText(object, attribute.value(), QString(), flags);
}

qint32 EvaluatePiece(const QString& text, IQuorClass* object, const QString& nameSpace)
{
    // A literal of this value takes the evaluator's road, as the conversion's
    // failure value always did.
    constexpr qint32 conversionFailure = qint32(0xABE5DEAD);
    // The direct conversion is tried only when a namespace is given. There "12" returns 12 at
    // once, while a name goes on to the evaluator together with the upper-cased namespace.
    qint32 value = 0;
    if (!nameSpace.isEmpty() && TStringParser::ConvertNumber(text, value) && value != conversionFailure)
        return value;
    return TStringParser::Evaluate(object, text, nameSpace.toUpper(), 0);
}

// Prefers the object's own database and falls back to the global one. A null object simply takes
// the fallback.
IHWInfoDB* DatabaseOf(IQuorClass* object)
{
    if (auto* info = dynamic_cast<IHWInfo*>(object))
        if (IHWInfoDB* db = info->GetDB())
            return db;
    return GetHWInfoDB();
}

// The search begins with the object itself and climbs the parents, so an object that is already of
// the wanted kind is returned.
template <class T> T* OwnerOfKind(IBlockObject* object)
{
    for (IBlockObject* o = object; o; o = o->GetParent())
        if (auto* found = dynamic_cast<T*>(o))
            return found;
    return nullptr;
}

// Text, comments and the other node kinds are not walked. The readers fetch the text they need
// from the element itself.
bool Recursable(const QDomNode& node)
{
    switch (node.nodeType()) {
    case QDomNode::ElementNode:
    case QDomNode::EntityReferenceNode:
    case QDomNode::EntityNode:
    case QDomNode::DocumentNode:
    case QDomNode::DocumentTypeNode:
    case QDomNode::DocumentFragmentNode:
    case QDomNode::NotationNode:
        return true;
    default:
        return false;
    }
}

// Date in the high 16 bits, time (two-second steps) in the low 16 bits.
quint32 PackedFileDate(const QDateTime& moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    // The year is clamped because its field has 7 bits, which reach from 1980 to 2107. For 15
    // March 2024, 13:45:30, the date part is 0x586F and the time part 0x6DAF, together 0x586F6DAF.
    const quint32 packedDate = (quint32(std::clamp(date.year() - 1980, 0, 127)) << 9) |
                               (quint32(date.month()) << 5) | quint32(date.day());
    const quint32 packedTime =
        (quint32(time.hour()) << 11) | (quint32(time.minute()) << 5) | (quint32(time.second()) / 2);
    return (packedDate << 16) | packedTime;
}

// A number property takes the text only when it is a whole number (or a
// decimal number for a real property); a text property takes it as it is.
void SetFromText(IQuorProperty* property, const QString& text)
{
    // The type of the value the property holds now decides how the text is read, so the current
    // value is fetched first.
    TQuorPropertyData current;
    property->GetValue(current);
    const quint16 type = current.GetType();
    if (TQuorPropertyData::IsIntegralType(type) || type == TQuorPropertyData::VT_BOOL) {
        qint32 value = 0;
        if (TStringParser::ConvertNumber(text.trimmed(), value))
            property->SetValue(TQuorPropertyData(value));
        return;
    }
    if (type == TQuorPropertyData::VT_R4 || type == TQuorPropertyData::VT_R8) {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        // Text that is not a number leaves the property at its old value, without a message.
        if (ok)
            property->SetValue(TQuorPropertyData(value));
        return;
    }
    // Unlike the numeric cases, a text keeps its leading and trailing blanks.
    property->SetValue(TQuorPropertyData(text));
}

} // namespace

// Used for the messages of the walk. An unknown state is traced and gives a null text, so the
// message then shows no name for it.
QString HWInfoStateToString(qint32 state)
{
    switch (state) {
    case hisGeneralFailure:
        return QStringLiteral("hisGeneralFailure");
    case hisFileMissing:
        return QStringLiteral("hisFileMissing");
    case hisInvalidSetPointer:
        return QStringLiteral("hisInvalidSetPointer");
    case hisXMLStructError:
        return QStringLiteral("hisXMLStructError");
    case hisVersionInfoRequired:
        return QStringLiteral("hisVersionInfoRequired");
    case hisOk:
        return QStringLiteral("hisOk");
    case hisAlreadyImported:
        return QStringLiteral("hisAlreadyImported");
    case hisNotAvailable:
        return QStringLiteral("hisNotAvailable");
    default:
        internal::Trace(0x102, QStringLiteral("Got unknown HWInfoState(%1)").arg(state));
        return QString();
    }
}

// ---- documents ----

TQuorXMLImportDocumentBase* TXMLImport::TXMLImportDocumentHWDB::CreateDocument(const QString& fileName)
{
    auto* document = new TXMLImportDocumentHWDB;
    // Registration is refused when the name cannot be entered; the new object is then deleted and
    // the document found under that name is returned instead.
    if (!RegisterDocument(fileName, document)) {
        delete document;
        return FindDocument(fileName);
    }
    return document;
}

qint32 TXMLImport::TXMLImportDocumentHWDB::GetPartCount()
{
    // Counting waits until the document is loaded, and the separate flag keeps a document with 0
    // parts from being searched on every call. The count takes in lower-case <part> tags at any
    // depth.
    if (!m_partsCounted && GetState() == xdsLoaded) {
        const QDomElement root = GetDocumentElement();
        if (!root.isNull()) {
            m_partCount = qint32(root.ownerDocument().elementsByTagName(QStringLiteral("part")).count());
            m_partsCounted = true;
        }
    }
    return m_partCount;
}

// ---- the import ----

TXMLImport::TXMLImport(THWInfoRoot* dataSet, const QString& workingFolder)
    : THWInfo(nullptr, 0), m_dataSet(dataSet), m_workingFolder(workingFolder),
      m_clock([] { return QDateTime::currentDateTime(); })
{
    internal::Trace(0x2006, QStringLiteral("TXMLImport::TXMLImport"));
    // Remembering the import that was active until now turns nested imports on one thread into a
    // chain, which the destructor unwinds.
    m_outerImport = t_activeImport;
    t_activeImport = this;
    t_activeMaster = &m_master;
}

TXMLImport::~TXMLImport()
{
    internal::Trace(0x2006, QStringLiteral("~TXMLImport::TXMLImport"));
    // The outer import is restored only when this one is still the active import. This happens
    // before the documents are cleared, so t_activeMaster no longer points at the master being
    // emptied.
    if (t_activeImport == this) {
        t_activeImport = m_outerImport;
        t_activeMaster = m_outerImport ? &m_outerImport->m_master : nullptr;
    }
    m_master.Clear();
}

QString TXMLImport::GetXMLBasePath()
{
    // An empty working folder means the current directory. cleanPath drops doubled slashes, and
    // the slash added here is what lets callers append a file name: "C:/data/" gives
    // "C:/data/xml/".
    const QString folder = m_workingFolder.isEmpty() ? QStringLiteral(".") : m_workingFolder;
    return QDir::cleanPath(folder + QStringLiteral("/xml")) + u'/';
}

QString TXMLImport::MasterFileName() const
{
    const QString base = const_cast<TXMLImport*>(this)->GetXMLBasePath();
    // A master_test.xml in the folder takes precedence over master.xml. Only the name is returned,
    // since Import joins it with the base path itself.
    return QFileInfo::exists(base + QStringLiteral("master_test.xml")) ? QStringLiteral("master_test.xml")
                                                                       : QStringLiteral("master.xml");
}

// Takes messages that have no XML node, so they enter the database without a file name or XML
// excerpt.
void TXMLImport::OnImportError(const QString& message)
{
    if (IHWInfoDB* db = DatabaseOf(m_dataSet))
        db->AddMessage(message);
}

// Each phase depends on the one before: the file must exist before preloading, the documents must
// be loaded before their parts can be counted, and the closing steps need a complete walk. The
// returned state is that of the first phase that failed, or of the walk.
qint32 TXMLImport::Import()
{
    Quorinfo_ns::TFunctionProf profile(u"TXMLImport::Import");
    if (!m_dataSet || !IBlockObject::IsBlockObject(m_dataSet, "HWDB/XMLParser/XMLImport(92)")) {
        internal::Trace(0x2002, QStringLiteral("ImportXML error: No valid data set"));
        return hisInvalidSetPointer;
    }
    const QString master = MasterFileName();
    const QString fullPath = QFileInfo(GetXMLBasePath() + master).absoluteFilePath();
    if (!QFileInfo(fullPath).isFile()) {
        internal::Trace(0x2002, QStringLiteral("ImportXML error: File does not exist: %1").arg(fullPath));
        return hisFileMissing;
    }
    qint32 documents = 0;
    const qint32 preloaded = PreloadXML(master, documents);
    profile.Step(u"Result = PreloadXML(masterxml, doccnt)");
    // Returning here is possible without ending the progress display, because it has not begun
    // yet.
    if (preloaded != hisOk)
        return preloaded;

    // The total comes from the loaded documents; Dispatch then makes one step for each <PART> it
    // meets.
    m_progress.Begin(QStringLiteral("Load parts from XML"), quint32(CountParts()));
    // The null context marks the top level, see IsTopLevel.
    const qint32 state = ImportXMLFile(master, nullptr);
    profile.Step(u"ImportXMLFile(masterxml)");
    // After a broken walk neither the parts are finished nor the class definitions cached, so the
    // root's map is not refilled from an incomplete data set.
    if (state == hisOk) {
        Quorinfo_ns::TOPMRunable after;
        after.Begin(QStringLiteral("After XMLParsing"), 3);
        AfterParsing();
        profile.Step(u"AfterParsing()");
        after.Step(1);
        m_dataSet->DoCacheXMLClassDefs();
        profile.Step(u"Root->DoCacheXMLClassDefs()");
        after.Step(1);
        after.End(true);
    }
    // Stands outside the condition so that the display opened above is closed after a failed walk
    // too.
    m_progress.End(true);
    return state;
}

qint32 TXMLImport::PreloadXML(const QString& masterName, qint32& documentCount)
{
    Quorinfo_ns::TFunctionProf profile(u"TXMLImport::PreloadXML");
    documentCount = 0;
    // Clearing first drops the documents of an earlier run, so the count and the later walk see
    // only this master and what it brings in.
    m_master.Clear();
    m_master.Init(masterName, nullptr, this);
    if (m_master.PreloadDocument() != TQuorXMLImportDocumentBase::xdsPreloaded)
        return PreloadFailed;
    documentCount = m_master.CountDocuments();
    return hisOk;
}

qint32 TXMLImport::CountParts()
{
    qint32 count = 0;
    // A document stands in the registry once per name, so a file included from two places adds its
    // parts to the total once.
    if (const auto* registry = m_master.GetRegistry())
        for (const auto& [name, document] : *registry)
            if (auto* hwdb = dynamic_cast<TXMLImportDocumentHWDB*>(document))
                count += hwdb->GetPartCount();
    return count;
}

// Walks one file with the given context, which is null for the master and the including element's
// context for an include. It is re-entered for nested includes, so the per-file state is saved and
// restored around the walk.
qint32 TXMLImport::ImportXMLFile(const QString& fileName, THWInfo* context)
{
    qint32 state = hisOk;
    QDomElement root;
    // A document that does not open, or has no root element, returns hisOk: nothing is read from
    // it and the walk of the including file goes on.
    if (m_master.OpenDocument(fileName, root) != TQuorXMLImportDocumentBase::xdsLoaded || root.isNull())
        return state;
    // The key is made by the same function that HandleInclude uses for its search, which is what
    // lets a cycle be recognised.
    m_walking.push_back(TQuorXMLImportDocumentBase::RegistryKey(fileName));
    const int outerDepth = m_elementDepth;
    // The depth limit counts within one file. An include met at depth 20 starts again at 0, and
    // the saved 20 returns afterwards.
    m_elementDepth = 0;
    ParseNode(root, context, state);
    m_elementDepth = outerDepth;
    m_walking.pop_back();
    return state;
}

void TXMLImport::AfterParsing()
{
    Quorinfo_ns::TQuorFI trace(u"TXMLImport::AfterParsing");
    // Runs over the finished data set, when every file has been walked, so no part is still
    // waiting for elements.
    for (quint32 i = 0; i < m_dataSet->Parts().Size(); ++i)
        if (auto* part = dynamic_cast<THWPartInfo*>(m_dataSet->Parts().At(i)))
            part->AfterParsing();
    // The namespaces are built last, from the defines collected during the whole walk.
    m_dataSet->Defines().BuildNamespaces();
}

bool TXMLImport::IsTopLevel(THWInfo* context) const
{
    // The master is walked with a null context, and the data set itself counts the same. The cast
    // brings both pointers to one type for the comparison.
    return !context || context == static_cast<THWInfo*>(m_dataSet);
}

// Records a message but does not touch the state, so a report alone never stops the walk.
void TXMLImport::Report(const QString& text, const QDomNode& node)
{
    internal::Trace(0x2003, text);
    if (IHWInfoDB* db = DatabaseOf(m_dataSet))
        db->AddImportMessage(text, node);
}

void TXMLImport::Misplaced(const QDomElement& element, const QString& message, qint32& state)
{
    if (!message.isEmpty())
        Report(message, element);
    // The state is what stops the import. An empty message skips the text here, and the enclosing
    // ParseNode still reports the element on the way out.
    state = hisXMLStructError;
}

qint32 TXMLImport::ParseNode(const QDomNode& node, THWInfo* context, qint32& state)
{
    if (node.isNull() || state != hisOk)
        return state;
    // Nothing below the top level is read while the data set's ID is 0. A <PART> ahead of <INFO>
    // can itself be dispatched, but its children then end the import with hisVersionInfoRequired.
    if (!IsTopLevel(context) && m_dataSet->GetID() == 0) {
        state = hisVersionInfoRequired;
        return state;
    }
    // Names are compared in upper case throughout Dispatch, so the case of a tag in the file does
    // not matter.
    const QString name = node.nodeName().toUpper();
    // Read for every element: formatted only when the engine keeps heavy debug lines.
    if (Quorinfo_ns::InfoFormatterReady &&
        Quorinfo_ns::TQuorInfoFormatter::PassesFilter(bmHeavyDebug, Quorinfo_ns::QuorInfo().MessageLevel()))
        internal::Trace(bmHeavyDebug, QStringLiteral("READING NODE %1").arg(name));

    // Tested before the element is dispatched, so the recursion stays bounded and the element that
    // is too deep creates nothing.
    if (m_elementDepth >= MaxElementDepth) {
        Report(QStringLiteral("XML Import error: elements nested deeper than %1 levels").arg(MaxElementDepth),
               node);
        state = hisXMLStructError;
        return state;
    }

    // Starts as the parent's context; an element that creates an object replaces it, and the
    // children are then read into that object.
    THWInfo* childContext = context;
    if (node.isElement()) {
        // A reader whose element class the registry does not know throws; the
        // import reports it and stops instead of passing the exception on.
        try {
            childContext = Dispatch(node.toElement(), name, context, state);
        } catch (const std::exception& error) {
            Report(QStringLiteral("XML Import error: %1 could not be read: %2")
                       .arg(name, QString::fromLocal8Bit(error.what()).trimmed()),
                   node);
            state = hisXMLStructError;
        }
        // The children of an element that failed are not visited. The enclosing level adds the
        // message that shows the element.
        if (state != hisOk)
            return state;
    }

    ++m_elementDepth;
    // The loop stops at the first child that changes the state, and it has no early return, so the
    // depth is always taken back below.
    for (QDomNode child = node.firstChild(); !child.isNull() && state == hisOk; child = child.nextSibling()) {
        if (!Recursable(child))
            continue;
        ParseNode(child, childContext, state);
        // Runs at each enclosing level as the recursion unwinds, so one fault yields a trail of
        // messages from the inside out. A data set that is already present is not a fault and
        // stays silent here.
        if (state != hisOk && state != hisAlreadyImported)
            Report(QStringLiteral("XML Import error %1 at: %2\n")
                       .arg(HWInfoStateToString(state), NodeXML(child)),
                   node);
    }
    --m_elementDepth;
    return state;
}

namespace {

// The trace text of a part's reader that forwards to the part's base block; none for the
// readers that trace nothing.
const char16_t* PartReaderTrace(const QString& name, const QDomElement& element)
{
    static const std::pair<const char16_t*, const char16_t*> readers[] = {
        {u"SUBPART", u"THWPartInfo::AddSubPart"},     {u"COMPONENT", u"THWPartInfo::AddComponent"},
        {u"RELATEDPART", u"THWPartInfo::AddRelatedPart"}, {u"KEY", u"THWPartInfo::AddKey"},
        {u"DISPLAY", u"THWPartInfo::AddDisplay"},     {u"ENCODER", u"THWPartInfo::AddEncoder"},
        {u"AUTOCONNECT", u"THWPartInfo::AddAutoConnect"}, {u"INTERFACE", u"THWPartInfo::AddInterface"},
        {u"SIGNAL", u"THWPartInfo::AddSignal"},       {u"RELATION", u"THWPartInfo::AddKeyValue"},
    };
    // Only a <RESOURCE> inside <CONFLICTS> goes to a traced reader, so the parent tag has to be
    // looked at.
    if (name == u"RESOURCE")
        return element.parentNode().nodeName().toUpper() == u"CONFLICTS" ? u"THWPartInfo::AddRule" : nullptr;
    for (const auto& [reader, trace] : readers)
        if (name == reader)
            return trace;
    return nullptr;
}

} // namespace

// Picks the reader by tag name and context, and returns the object under which the children are to
// be read. A misplaced element sets the state and returns the old context. Names without a branch
// fall through to HandleOtherName.
THWInfo* TXMLImport::Dispatch(const QDomElement& element, const QString& name, THWInfo* context,
                              qint32& state)
{
    // The casts turn the context into one pointer per kind, null where it does not fit. With a
    // null context all of them are null and only top is true.
    const bool top = IsTopLevel(context);
    auto* stringList = dynamic_cast<THWStringList*>(context);
    auto* xmlClass = dynamic_cast<TXMLClass*>(context);
    auto* group = dynamic_cast<TXMLPropertyGroup*>(context);
    auto* frame = dynamic_cast<TXMLGUIFrameDef*>(context);
    auto* control = dynamic_cast<TXMLGUIControlDef*>(context);
    auto* part = dynamic_cast<THWPartInfo*>(context);
    auto* block = dynamic_cast<THWFctBlock*>(context);
    auto* view = dynamic_cast<THWPartView*>(context);
    auto* port = dynamic_cast<THWInterface*>(context);
    auto* display = dynamic_cast<THWDisplay*>(context);
    auto* signal = dynamic_cast<THWSignal*>(context);
    // An element of a function block: the enclosing block, else the part's base block.
    const auto unitBlock = [&]() -> THWFctBlock* { return block ? block : part->BaseBlockFor(element); };
    // When a reader returns nothing, the children stay with the enclosing context instead of
    // getting a null one, which would count as top level.
    const auto orContext = [context](THWInfo* result) { return result ? result : context; };
    // The part's readers that hand an element on to its base block trace under their own names.
    std::optional<Quorinfo_ns::TQuorFI> partReader;
    // The optional makes the trace conditional and still keeps it alive until Dispatch returns, so
    // it spans the reader's whole run. Inside a function block it is not used.
    if (part && !block)
        if (const char16_t* trace = PartReaderTrace(name, element))
            partReader.emplace(trace);

    if (name == u"INFO") {
        HandleInfo(element, context, state);
        return context;
    }
    if (name == u"INCLUDE") {
        HandleInclude(element, context, state);
        return context;
    }
    if (name == u"PART") {
        // The step is made before the part is read, so a part that AddPart does not return still
        // moves the progress.
        m_progress.Step(1);
        return orContext(m_dataSet->AddPart(element));
    }
    // The element has no reader of its own. Inside a part the context is passed through, and the
    // child elements are applied to the part.
    if (name == u"PARTINFO") {
        if (!part)
            Misplaced(element, QStringLiteral("<PARTINFO> is only valid in part definition"), state);
        return context;
    }
    if (name == u"DEFAULTMODE") {
        if (part) {
            bool ok = false;
            const qint32 mode = element.text().trimmed().toInt(&ok);
            // Text that is not a whole number selects mode 0. Outside a part the element is passed
            // over without a message.
            part->SetDefaultMode(ok ? mode : 0);
        }
        return context;
    }
    if (name == u"PARTMODE" || name == u"FUNCTIONBLOCK" || name == u"PATCH" || name == u"VIEW") {
        // One check serves the four names because all of them are read by the part itself, and
        // part is dereferenced in each branch below.
        if (!part) {
            Misplaced(element, QStringLiteral("<%1> is only valid in part definition").arg(name), state);
            return context;
        }
        if (name == u"PARTMODE")
            return orContext(part->AddPartMode(element));
        if (name == u"FUNCTIONBLOCK")
            return orContext(part->AddPartFctBlock(element));
        if (name == u"PATCH")
            return orContext(part->AddPatch(element));
        return orContext(part->AddView(element));
    }
    if (name == u"SUBPART" || name == u"RELATEDPART" || name == u"COMPONENT") {
        // This check has to come before unitBlock(), which dereferences part whenever there is no
        // block. The same order recurs in the branches below.
        if (!block && !part) {
            Misplaced(element, QStringLiteral("<%1> is only valid in <PART> or <FUNCTIONBLOCK>").arg(name),
                      state);
            return context;
        }
        THWFctBlock* target = unitBlock();
        if (!target)
            return context;
        // The three names share one reader and differ only in the container that receives the
        // entry.
        THWDBObjectVector& vector = name == u"SUBPART"       ? target->SubParts()
                                    : name == u"RELATEDPART" ? target->RelatedParts()
                                                             : target->Components();
        return orContext(target->AddPartCombi(element, vector));
    }
    if (name == u"AUTOCONNECT") {
        // Outside a part or block the element is ignored and the import continues, unlike the
        // misplaced elements around it.
        if (block || part)
            if (THWFctBlock* target = unitBlock())
                target->AddAutoConnect(element);
        return context;
    }
    if (name == u"CONFIG") {
        // Within a function block the element is passed over and its children are read with the
        // block as context; only a part creates a configuration.
        if (block)
            return context;
        if (!part) {
            Misplaced(element, QStringLiteral("<CONFIG> is only valid in part definitions"), state);
            return context;
        }
        return orContext(part->AddConfig(element));
    }
    // Tested ahead of the interface case, so a context that is a block or part takes this branch
    // first.
    if (name == u"RESOURCE" && (block || part)) {
        THWFctBlock* target = unitBlock();
        if (!target)
            return context;
        // <CONFLICTS> and <DEFINES> are on the ignore list and create no object, so the context is
        // still the block or part. Only the parent tag tells whether this is a rule, a constant or
        // a plain resource.
        const QString parent = element.parentNode().nodeName().toUpper();
        if (parent == u"CONFLICTS")
            return orContext(target->AddRule(element));
        if (parent == u"DEFINES")
            return orContext(target->AddConst(element));
        return orContext(target->AddResource(element));
    }
    if (name == u"RESOURCE" && port)
        return orContext(port->AddResource(element));
    if (name == u"RESOURCE") {
        Misplaced(element, QStringLiteral("<RESOURCE> is only valid in part definitions"), state);
        return context;
    }
    struct TUnitElement
    {
        const char16_t* name;
        THWInfo* (THWFctBlock::*reader)(const QDomElement&);
        const char* misplaced;
    };
    // Each row pairs a tag with a reader of the same signature and the message for a wrong place.
    // A further tag of this kind needs only a new row.
    static const TUnitElement unitElements[] = {
        {u"KEY", &THWFctBlock::AddKey, "<KEY> is only valid in <PART> or <FUNCTIONBLOCK>"},
        {u"DISPLAY", &THWFctBlock::AddDisplay, "<DISPLAY> is only valid in part definition"},
        {u"ENCODER", &THWFctBlock::AddEncoder, "<ENCODER> is only valid in part definition"},
        {u"SIGNAL", &THWFctBlock::AddSignal, "<SIGNAL> is only valid in part definition"},
        {u"LOGIC", &THWFctBlock::AddLogic, "<LOGIC> is only valid in part definition"},
    };
    for (const TUnitElement& unit : unitElements) {
        if (name != unit.name)
            continue;
        if (!block && !part) {
            Misplaced(element, QString::fromLatin1(unit.misplaced), state);
            return context;
        }
        THWFctBlock* target = unitBlock();
        // Calls the row's reader on the target block. A part without a base block for this element
        // leaves the context unchanged.
        return target ? orContext((target->*unit.reader)(element)) : context;
    }
    if (name == u"INTERFACE") {
        if (!block && !part) {
            Misplaced(element, QStringLiteral("<INTERFACE> is only valid in part definitions"), state);
            return context;
        }
        THWFctBlock* target = unitBlock();
        return target ? orContext(target->AddInterface(element)) : context;
    }
    if (name == u"DRAW") {
        if (!view) {
            Misplaced(element, QStringLiteral("<DRAW> is only valid in <VIEW>"), state);
            return context;
        }
        return orContext(view->AddDraw(element));
    }
    if (name == u"CHANNEL") {
        if (!signal) {
            Misplaced(element, QStringLiteral("<CHANNEL> is only valid in <SIGNAL>"), state);
            return context;
        }
        // The channel reader returns another type, so the result is cast to the context type; if
        // that fails the signal remains the context.
        return orContext(dynamic_cast<THWInfo*>(signal->ReadChannel(element)));
    }
    if (name == u"LINE") {
        if (!display) {
            Misplaced(element, QStringLiteral("<LINE> is only valid in <DISPLAY>"), state);
            return context;
        }
        return orContext(display->AddLine(element));
    }
    if (name == u"STATICROUTING") {
        if (!block && !part) {
            Misplaced(element, QStringLiteral("<STATICROUTING> is only valid in part definition"), state);
            return context;
        }
        THWFctBlock* target = unitBlock();
        return target ? orContext(target->AddStaticRouting(element)) : context;
    }
    if (name == u"STRINGLIST") {
        // String lists belong to the database and not to the data set, and only this
        // implementation can add them. Without a list the old context remains, and a <STRING>
        // child is then judged against it.
        auto* db = dynamic_cast<THWInfoDBImpl*>(DatabaseOf(m_dataSet));
        THWStringList* list =
            db ? db->AddStringList(GetAttrString(element, QStringLiteral("NAME"), db)) : nullptr;
        return list ? static_cast<THWInfo*>(list) : context;
    }
    if (name == u"STRING") {
        if (!stringList)
            Misplaced(element, QStringLiteral("<STRING> is only valid in <STRINGLIST>"), state);
        else
            stringList->AddString(element);
        return context;
    }
    if (name == u"DEFINE") {
        if (!top) {
            // No message text is passed, so the only text is the one the enclosing ParseNode
            // writes for the failed child.
            Misplaced(element, QString(), state);
            return context;
        }
        THWInfo* define = m_dataSet->AddDefine(element);
        return define ? define : context;
    }
    if (name == u"CONFIGACTION") {
        // The action is stored in the data set and gives no context, so child elements would still
        // be read at the top level.
        if (!top)
            Misplaced(element, QStringLiteral("<CONFIGACTION> is only valid in <ROOT>"), state);
        else
            m_dataSet->AddConfigControlAction(element);
        return context;
    }
    if (name == u"XMLCLASS") {
        if (!top) {
            Misplaced(element, QStringLiteral("<XMLClass> is only valid in <ROOT>"), state);
            return context;
        }
        // A repeated class name returns the existing class, so the children of the second element
        // are added to the first one.
        THWInfo* added = TXMLClass::AddXMLClass(m_dataSet, element);
        return added ? added : context;
    }
    if (name == u"SUBBLOCK") {
        if (!xmlClass) {
            Misplaced(element, QStringLiteral("<SUBBLOCK> is only valid in <XMLCLASS>"), state);
            return context;
        }
        THWInfo* added = xmlClass->AddPropertyGroup(element);
        return added ? added : context;
    }
    if (name == u"GUIFRAME") {
        if (!xmlClass) {
            Misplaced(element, QStringLiteral("<GUIFRAME> is only valid in XMLClass"), state);
            return context;
        }
        THWInfo* added = xmlClass->AddGUIFrame(element);
        return added ? added : context;
    }
    if (name == u"EDITOR") {
        // An <EDITOR> may stand in a frame or in another <EDITOR>. In the second case the context
        // is a control, and the frame that owns the container is found by climbing its parents.
        TXMLGUIFrameDef* owner = frame ? frame : (control ? OwnerOfKind<TXMLGUIFrameDef>(control) : nullptr);
        if (!owner) {
            Misplaced(element, QStringLiteral("<EDITOR> is only valid in <XMLCLASS> or <EDITOR>"), state);
            return context;
        }
        // The second argument is null for an editor directly in the frame, which AddControl
        // records as parent 0.
        THWInfo* added = owner->AddControl(element, control);
        return added ? added : context;
    }
    if (name == u"PROPERTY") {
        // A part stores the property itself and stays the context. In a group a new property
        // object is made and becomes the context for its children.
        if (part) {
            part->AddProperty(element);
            return context;
        }
        if (group) {
            THWInfo* added = group->AddProperty(element);
            return added ? added : context;
        }
        Misplaced(element, QStringLiteral("<PROPERTY> is only valid in part definition or XMLClass"), state);
        return context;
    }
    if (name == u"RELATION") {
        // The same tag means different things by place: at the top level it is a relation of the
        // data set, further down a key value of the enclosing object. The tests go from the top
        // level to block or part, then to view or interface.
        if (top) {
            m_dataSet->Relations().ReadRelation(element);
            return context;
        }
        if (block || part) {
            if (THWFctBlock* target = unitBlock())
                target->AddKeyValue(element);
            return context;
        }
        if (view || port) {
            if (view)
                view->AddKeyValue(element);
            else
                port->AddKeyValue(element);
            return context;
        }
        Misplaced(element, QStringLiteral("<RELATION> is only valid in part definition, view or XMLClass"),
                  state);
        return context;
    }
    if (name == u"MESSAGE") {
        if (block || part) {
            THWFctBlock* target = unitBlock();
            return target ? orContext(target->AddMessage(element)) : context;
        }
        // At the top level the message goes to the data set as a change message, while the branch
        // above gives it to a block.
        if (top) {
            m_dataSet->AddChangeMessage(element);
            return context;
        }
        Misplaced(element, QStringLiteral("<MESSAGE> is only valid in <DATASET>, <PARTINFO> or <FCTBLOCK>"),
                  state);
        return context;
    }
    // No reader has this name, so it may still be a property of the context object written as an
    // element.
    HandleOtherName(element, name, context);
    return context;
}

void TXMLImport::HandleInfo(const QDomElement& element, THWInfo* context, qint32& state)
{
    // Read before the place is checked; an absent Version gives HWNotSet.
    const qint32 version = GetAttrInt(element, QStringLiteral("Version"), HWNotSet, this);
    if (!IsTopLevel(context)) {
        Misplaced(element, QString(), state);
        return;
    }
    THWInfoRootInfo record;
    record.Version = quint32(version);
    // The stamp comes from the import's clock and so tells when the import ran, not when the XML
    // file was last changed.
    record.FileDate = PackedFileDate(m_clock());
    record.SourceKind = THWInfoRootInfo::dsXMLImport;
    record.Name.SetText(element.text());
    IHWInfoDB* db = DatabaseOf(m_dataSet);
    if (db && db->HasDataSet(record.Version, &record.Version)) {
        // Stops the walk before anything is written to the data set's root info.
        state = hisAlreadyImported;
        return;
    }
    // The root info is set before the data set is made active, because the ID handed to the
    // database is read from the data set afterwards.
    m_dataSet->SetRootInfo(record);
    if (db)
        db->SetActiveDataSet(m_dataSet->GetID());
}

// Checks for a cycle and for the nesting limit, then walks the other file with the same context,
// so its elements land where the <INCLUDE> stands.
void TXMLImport::HandleInclude(const QDomElement& element, THWInfo* context, qint32& state)
{
    const QString fileName = element.text().trimmed();
    internal::Trace(0x2005, QStringLiteral("XML INCLUDE %1").arg(NodeXML(element)));
    const QString key = TQuorXMLImportDocumentBase::RegistryKey(fileName);
    // m_walking holds only the files open at this moment. A file that includes itself through
    // another is refused, while including the same file twice in a row is allowed.
    if (std::find(m_walking.begin(), m_walking.end(), key) != m_walking.end()) {
        Report(QStringLiteral("XML Import error: include cycle, %1 is already being read").arg(fileName),
               element);
        state = hisXMLStructError;
    } else if (int(m_walking.size()) >= MaxIncludeDepth) {
        // Limits chains of different files, which the cycle test does not catch. The list includes
        // the master, so the master counts as one level.
        Report(QStringLiteral("XML Import error: includes nested deeper than %1 levels").arg(MaxIncludeDepth),
               element);
        state = hisXMLStructError;
    } else {
        // Without a context object there is nothing to hold the attributes, so an <INCLUDE> in the
        // master's top level passes none on.
        const bool temporary = context != nullptr;
        if (temporary) {
            // Each attribute becomes a text property of the context under its upper-cased name,
            // and it exists there while the included file is being read.
            const QDomNamedNodeMap attributes = element.attributes();
            for (int i = 0; i < attributes.count(); ++i) {
                const QDomAttr attribute = attributes.item(i).toAttr();
                TQuorPropertyInfoTypesEx description(
                    attribute.name().toUpper(),
                    ttyp(&TBVarString2::ClassID,
                         TQuorVarParam(TQuorPropertyData(attribute.value()), TQuorPropertyData(255u))),
                    tstorLocalStored(), taccDirect(), tpresDefault());
                context->CreateProperty(description, TemporaryIncludeGroup);
            }
            context->SetGroupID(TemporaryIncludeGroup, TemporaryIncludeGroupID);
        }
        state = ImportXMLFile(fileName, context);
        // The removal also follows a failed walk, so the attributes of one include do not stay on
        // the object for the next one.
        if (temporary)
            context->RemoveGroup(TemporaryIncludeGroup);
    }
    // Covers the two refusals above as well, which therefore produce a second message that names
    // the file.
    if (state != hisOk)
        Report(QStringLiteral("File import failed %1\n").arg(fileName), element);
}

void TXMLImport::HandleOtherName(const QDomElement& element, const QString& name, THWInfo* context)
{
    // A property of the context comes before the ignore list, so an object that has a property of
    // such a name still receives the text.
    if (IQuorProperty* property = context ? context->FindProperty(name, false) : nullptr) {
        SetFromText(property, element.text());
        return;
    }
    // The name arrives in upper case, as the list is written, so the case-sensitive search fits.
    if (IgnoreList().contains(name))
        return;
    // Only a warning: the state is untouched, and the children of the unknown element are still
    // walked with the same context.
    Report(QStringLiteral("XML Import warning: invalid key word or no known property of class '%1': '%2'\n")
               .arg(context ? context->GetClassName() : QStringLiteral("(none)"), name),
           element);
}

// ---- attribute readers ----

qint32 TXMLImport::GetAttrInt(const QDomElement& element, const QString& name, qint32 fallback,
                              IQuorClass* object, const QString& nameSpace)
{
    bool found = false;
    const QString text = ExpandedAttribute(element, name, object, 0, found);
    // The fallback stands for an absent attribute only; a present but empty one goes on to the
    // evaluation.
    if (!found)
        return fallback;
    // Both marks are compared after the expansion, so a text that expands to "*" or "/" has the
    // same effect as one written that way.
    if (text == u"*")
        return HWWildcard;
    if (text == u"/")
        return HWNotSet;
    return EvaluatePiece(text, object, nameSpace);
}

int TXMLImport::GetAttrIntList(const QDomElement& element, const QString& name, QList<qint32>& values,
                               QChar separator, IQuorClass* object, const QString& nameSpace)
{
    // The list is emptied even when the attribute is absent, so no values of an earlier call
    // remain.
    values.clear();
    bool found = false;
    QString text = ExpandedAttribute(element, name, object, 0, found);
    if (!found)
        return 0;
    // Takes one piece per round. With a comma as separator "1,2," gives two values, since nothing
    // is left after the last comma, while the empty middle of "1,,2" is evaluated as a piece of
    // its own.
    while (!text.isEmpty()) {
        const qsizetype at = text.indexOf(separator);
        if (at < 0) {
            values.append(EvaluatePiece(text, object, nameSpace));
            break;
        }
        values.append(EvaluatePiece(text.left(at), object, nameSpace));
        text.remove(0, at + 1);
    }
    return int(values.size());
}

QString TXMLImport::GetAttrString(const QDomElement& element, const QString& name, IQuorClass* object,
                                  const QString& refNamespace, quint32 flags)
{
    bool found = false;
    QString text = ExpandedAttribute(element, name, object, flags, found);
    // Without a namespace the expanded text is returned as it is, and no lookup of the name takes
    // place.
    if (!found || refNamespace.isEmpty())
        return text;
    qsizetype dollars = 0;
    // Leading dollar signs are dropped before the namespace is put in front: "$$KEY1" with the
    // namespace RES becomes "RES.KEY1".
    while (dollars < text.size() && text.at(dollars) == u'$')
        ++dollars;
    text = refNamespace + u'.' + text.mid(dollars);
    auto* info = dynamic_cast<IHWInfo*>(object);
    IHWInfoRoot* root = info ? info->GetDSRoot() : nullptr;
    // A known name counts, whatever its value: names of shared resources have none.
    IHWDefines* defines = root ? root->GetDefines() : nullptr;
    // An unknown name, or an object with no reachable defines, causes a warning only. The
    // qualified text is returned either way, and the caller goes on with it.
    if (!defines || !defines->Exists(text)) {
        const QString warning =
            QStringLiteral("Warning: Attribute '%1' Unknown element referenced:  \"%2\" ").arg(name, text);
        internal::Trace(0x2003, warning);
        if (IHWInfoDB* db = DatabaseOf(object))
            db->AddImportMessage(warning, element);
    }
    return text;
}

// ---- messages ----

QString TXMLImport::DocumentFileName(const QDomNode& node)
{
    // Works only while an import is alive on this thread; otherwise messages carry an empty file
    // name.
    if (!t_activeMaster || node.isNull())
        return QString();
    // The node knows its document but not the file, so the root element is compared with those of
    // the loaded documents in the registry. Equal QDom nodes refer to the same node, so files with
    // identical content are not confused.
    const QDomElement documentElement = node.ownerDocument().documentElement();
    if (const auto* registry = t_activeMaster->GetRegistry())
        for (const auto& [key, document] : *registry)
            if (document->GetState() == TQuorXMLImportDocumentBase::xdsLoaded &&
                document->GetDocumentElement() == documentElement)
                return QFileInfo(document->GetFileName()).fileName();
    return QString();
}

// Turns a file name from the data into an absolute path inside the xml folder. On refusal it
// returns a null text and, when the caller passed a pointer, writes the cause to it.
QString TXMLImport::ResolveDataFile(const QString& name, QString* reason)
{
    const auto refuse = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return QString();
    };
    // Without an active import the folder "xml" below the current directory is used.
    const QString base = t_activeImport ? t_activeImport->GetXMLBasePath() : QStringLiteral("xml/");
    const QString folder = QDir::cleanPath(QDir(base).absolutePath());
    // Backslashes are turned first, so that cleanPath below treats "..\" as a step up on each
    // platform.
    const QString relative = QString(name).replace(u'\\', u'/');
    if (relative.isEmpty() || QDir::isAbsolutePath(relative))
        return refuse(QStringLiteral("not inside the xml folder"));
    // cleanPath resolves the dots in the text: "../a.png" in /d/xml becomes /d/a.png and then
    // fails the prefix test.
    const QString path = QDir::cleanPath(folder + u'/' + relative);
    // The canonical paths also resolve symbolic links, which the cleaned text does not show. They
    // are empty for a path that does not exist.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    const auto inside = [](const QString& candidate, const QString& parent) {
        // The added slash makes the prefix end at a folder boundary; otherwise /d/xmlold/a.png
        // would pass as lying in /d/xml.
        return !parent.isEmpty() && candidate.startsWith(parent + u'/');
    };
    // An empty canonical path is let through here on purpose of the later test: a missing file is
    // then refused as not found instead of as outside the folder.
    if (!inside(path, folder) || (!canonicalPath.isEmpty() && !inside(canonicalPath, canonicalFolder)))
        return refuse(QStringLiteral("not inside the xml folder"));
    static const QStringList kinds = {QStringLiteral("wmf"), QStringLiteral("emf"), QStringLiteral("bmp"),
                                      QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                      QStringLiteral("gif")};
    const QFileInfo file(path);
    // The list is in lower case, so the suffix is lowered for the comparison, and "A.PNG" is
    // accepted.
    if (!kinds.contains(file.suffix().toLower()))
        return refuse(QStringLiteral("not a picture file"));
    // False for a folder as well, so a directory with a picture suffix is also refused.
    if (!file.isFile())
        return refuse(QStringLiteral("not found"));
    if (file.size() > MaxDataFileSize)
        return refuse(QStringLiteral("larger than %1 bytes").arg(MaxDataFileSize));
    return path;
}

namespace {

// Whether the node's subtree has at most `budget` nodes; stops counting there.
bool SubtreeWithin(const QDomNode& node, int& budget)
{
    // The budget is shared by reference across the whole recursion. With a budget of 3, a node
    // with three children fails at the third child, where the count drops to -1.
    if (--budget < 0)
        return false;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        if (!SubtreeWithin(child, budget))
            return false;
    return true;
}

} // namespace

QString TXMLImport::NodeXML(const QDomNode& node)
{
    // A message names an element, never a whole subtree: every enclosing
    // level of a failed walk reports its child again.
    int budget = MaxShownXMLNodes;
    const bool whole = SubtreeWithin(node, budget);
    QString text;
    QTextStream stream(&text);
    if (whole) {
        // An indent of -1 makes Qt write the XML without added white space, which keeps the
        // message on few lines.
        node.save(stream, -1);
    } else {
        // The shallow copy keeps the attributes and drops the children, so it is written as a
        // self-closing tag.
        node.cloneNode(false).save(stream, -1);
        stream.flush();
        // Shows that content was left out: a tag ending in "/>" is rewritten as an opening tag,
        // three dots and the closing tag.
        if (text.endsWith(QStringLiteral("/>")))
            text = text.left(text.size() - 2) + QStringLiteral(">...</") + node.nodeName() + u'>';
    }
    stream.flush();
    // A node with few descendants can still hold long text, so the length is limited separately.
    // The dots come on top of the limit.
    if (text.size() > MaxShownXMLLength)
        text = text.left(MaxShownXMLLength) + QStringLiteral("...");
    return text;
}

QString TXMLImport::LineText(const QDomNode& node)
{
    const int line = node.lineNumber();
    // A node without a known position reports no positive line number and gives an empty text, so
    // the result can be appended unconditionally.
    return line > 0 ? QStringLiteral(" at line %1").arg(line) : QString();
}

QString TXMLImport::ImportMessageText(const QString& text, const QDomNode& node)
{
    // Without a node there is no file or XML to name, and the text passes unchanged.
    if (node.isNull())
        return text;
    return QStringLiteral("File %1 %2, XML: %3").arg(DocumentFileName(node), text, NodeXML(node));
}

// Defined beside the import because the text is built from its documents. It ends in the same
// AddMessage as messages that have no node.
void IHWInfoDB::AddImportMessage(const QString& text, const QDomNode& node)
{
    AddMessage(TXMLImport::ImportMessageText(text, node));
}

} // namespace Hwinfo_ns
