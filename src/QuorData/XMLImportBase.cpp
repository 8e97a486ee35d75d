/*
 * Loads an XML import document together with the files it names in include elements. The document
 * initialised without an includer is the root: it owns the registry, a map from normalised file
 * name to document, and the others forward registration and include lookups to it. Preloading
 * loads a document, looks up or creates each included one and preloads that in turn. Loading
 * resolves the path within the base folder, scans the file against the limits, and only then
 * builds the DOM tree. The state field decides whether a load may run, and failures are traced,
 * many also reported to the callback.
 */
#include "XMLImportBase.h"

#include "QuorDataTrace.h"

#include <QDir>
#include <QDomNodeList>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <functional>
#include <set>

namespace Bo_ns {

namespace {

QString WithSlashes(QString text)
{
    return text.replace(u'\\', u'/');
}

// The line (from 1) of the file, cut to a short piece: a hostile file may hold
// one line of any length. Read in passing, so that a refused file is never
// held whole.
QString LineOf(QIODevice& file, qint64 line)
{
    // Needs a seekable device and moves its read position. Lines count from 1, so a position of 0
    // or one past the end gives an empty text.
    if (line < 1 || !file.seek(0))
        return QString();
    char c = 0;
    for (qint64 n = 1; n < line;) {
        if (!file.getChar(&c))
            return QString();
        if (c == '\n')
            ++n;
    }
    QByteArray piece;
    bool cut = false;
    while (file.getChar(&c) && c != '\n') {
        // Tested before appending, so a line of exactly the maximum length is shown whole and only
        // a longer one gets the dots.
        if (piece.size() == TQuorXMLImportDocumentBase::MaxShownSourceLength) {
            cut = true;
            break;
        }
        piece += c;
    }
    QString text = QString::fromUtf8(piece).trimmed();
    if (cut)
        text += QStringLiteral("...");
    return text;
}

} // namespace

TQuorXMLImportDocumentBase::TQuorXMLImportDocumentBase() = default;

TQuorXMLImportDocumentBase::~TQuorXMLImportDocumentBase()
{
    Clear();
}

// Makes spellings of one name meet in the registry: "Sub\..\A.XML" and "a.xml" both become
// "a.xml". Names that differ only in case therefore share one document.
QString TQuorXMLImportDocumentBase::RegistryKey(const QString& fileName)
{
    return QDir::cleanPath(WithSlashes(fileName)).toLower();
}

const std::map<QString, TQuorXMLImportDocumentBase*>* TQuorXMLImportDocumentBase::GetRegistry() const
{
    return m_root ? m_root->m_registry.get() : nullptr;
}

// If the name is already registered, the new object is deleted and the registered one returned.
// Without a registry the result is null. The new document still needs Init before it can load.
TQuorXMLImportDocumentBase* TQuorXMLImportDocumentBase::CreateDocument(const QString& fileName)
{
    auto* document = new TQuorXMLImportDocumentBase;
    if (!RegisterDocument(fileName, document)) {
        delete document;
        return FindDocument(fileName);
    }
    return document;
}

void TQuorXMLImportDocumentBase::UnloadDocument()
{
    // This cached handle has to go with the tree; otherwise GetDocumentElement would keep
    // returning the old root element after a reload.
    m_documentElement = QDomElement();
    m_document.reset();
    // Only a loaded document may be loaded again; a failed state survives unloading.
    if (m_state == xdsLoaded)
        m_state = xdsInitialised;
}

void TQuorXMLImportDocumentBase::Init(const QString& fileName, TQuorXMLImportDocumentBase* includer,
                                      IQuorXMLImportDocBaseCB* callback)
{
    m_fileName = fileName;
    m_callback = callback;
    if (callback)
        m_basePath = callback->GetXMLBasePath();
    // An included document shares the includer's root and is already registered by CreateDocument.
    // Without an includer it becomes its own root and registers itself, so an include that names
    // the root file finds this object. The root pointer must be set first, as registration and
    // lookup go through it.
    if (includer) {
        m_root = includer->m_root;
        AddIncluder(includer);
    } else {
        m_root = this;
        m_registry = std::make_unique<std::map<QString, TQuorXMLImportDocumentBase*>>();
        RegisterDocument(fileName, this);
    }
    m_state = xdsInitialised;
}

TQuorXMLImportDocumentBase* TQuorXMLImportDocumentBase::FindDocument(const QString& fileName) const
{
    const auto* registry = GetRegistry();
    if (!registry)
        return nullptr;
    const auto it = registry->find(RegistryKey(fileName));
    return it == registry->end() ? nullptr : it->second;
}

// False means there is no registry or the name is taken; the caller then still owns the document.
// After success the root's Clear deletes it.
bool TQuorXMLImportDocumentBase::RegisterDocument(const QString& fileName,
                                                  TQuorXMLImportDocumentBase* document)
{
    if (m_root && m_root != this)
        return m_root->RegisterDocument(fileName, document);
    if (!m_registry)
        return false;
    const QString key = RegistryKey(fileName);
    if (m_registry->count(key))
        return false;
    m_registry->emplace(key, document);
    internal::Trace(0x104, QStringLiteral("ImportXML - added import document(%1)").arg(key));
    return true;
}

TQuorXMLImportDocumentBase*
TQuorXMLImportDocumentBase::GetIncludedDocument(const QString& fileName, TQuorXMLImportDocumentBase* includer)
{
    // Handled by the root, so that new documents are given the root's callback and with it the
    // base path.
    if (m_root && m_root != this)
        return m_root->GetIncludedDocument(fileName, includer);
    // Documents that include each other end here: the second request for a name gets the existing
    // object, not another copy.
    if (TQuorXMLImportDocumentBase* known = FindDocument(fileName))
        return known;
    TQuorXMLImportDocumentBase* document = CreateDocument(fileName);
    if (!document)
        return nullptr;
    if (document->IsInitialised())
        document->AddIncluder(includer);
    else
        document->Init(fileName, includer, m_callback);
    return document;
}

// Returns an empty string for a name that is absolute or leads out of the base folder. With base
// "/data/xml", "sub/../a.xml" gives "/data/xml/a.xml", while "../b.xml" gives "/data/b.xml" and is
// refused. An empty base means the current directory.
QString TQuorXMLImportDocumentBase::ResolvePath() const
{
    const QString base = WithSlashes(m_basePath);
    const QDir baseDir(base.isEmpty() ? QDir::currentPath() : QDir(base).absolutePath());
    const QString basePath = QDir::cleanPath(baseDir.absolutePath());
    const QString name = WithSlashes(m_fileName);
    if (QDir::isAbsolutePath(name))
        return QString();
    const QString path = QDir::cleanPath(basePath + u'/' + name);
    const auto inside = [](const QString& candidate, const QString& folder) {
        // The slash is added so that "/data/xml2/a.xml" does not pass as lying inside "/data/xml".
        return candidate.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
    };
    if (!inside(path, basePath))
        return QString();
    // A link inside the folder must not lead out of it either.
    const QString realBase = QFileInfo(basePath).canonicalFilePath();
    const QString realPath = QFileInfo(path).canonicalFilePath();
    // Canonical paths are empty for files that do not exist; such a path is returned as it is, and
    // LoadDocument then reports the file as not found.
    if (!realBase.isEmpty() && !realPath.isEmpty() && !inside(realPath, realBase))
        return QString();
    return path;
}

void TQuorXMLImportDocumentBase::ReportError(const QString& text)
{
    internal::Trace(bmError, text);
    if (m_callback)
        m_callback->OnImportError(text);
}

// Returns the resulting state. The tree passed out stays owned by this document and is valid until
// it is unloaded. A failed state is returned again on later calls without another try.
qint32 TQuorXMLImportDocumentBase::LoadDocument(QDomDocument** document)
{
    if (m_document) {
        if (m_state == xdsLoaded && document)
            *document = m_document.get();
        return m_state;
    }
    if (m_state != xdsInitialised)
        return m_state;

    const QString path = ResolvePath();
    // Messages use the name as it was given, because the resolved path is empty when the name was
    // refused.
    const QString shownPath = m_basePath + m_fileName;
    if (path.isEmpty()) {
        m_state = xdsFileNotFound;
        ReportError(QStringLiteral("ImportXML error: File outside the import folder: %1").arg(shownPath));
        return m_state;
    }
    QFile file(path);
    if (!QFileInfo(path).isFile()) {
        m_state = xdsFileNotFound;
        ReportError(QStringLiteral("ImportXML error: File not found: %1").arg(shownPath));
        return m_state;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        // Not a parse error: the document stays initialised and may be tried again.
        internal::Trace(bmError,
                        QStringLiteral("ImportXML error: %1: %2").arg(shownPath, file.errorString()));
        return m_state;
    }
    // Refused before anything is read: the file would be held whole, decoded and parsed.
    if (file.size() > MaxFileSize) {
        m_state = xdsLoadFailed;
        ReportError(QStringLiteral("ImportXML error: File larger than %1 bytes: %2 (%3 bytes)")
                        .arg(MaxFileSize)
                        .arg(shownPath)
                        .arg(file.size()));
        return m_state;
    }

    // The scan reads the file in pieces and stops at a document type
    // declaration before any entity could be expanded, and gives the position
    // of the first error. It also refuses elements nested too deep and
    // attribute values too long and more nodes than the tree may hold before
    // the tree is built.
    QString reason;
    qint32 code = 0;
    qint64 line = 0;
    qint64 column = 0;
    {
        QXmlStreamReader scan(&file);
        int depth = 0;
        qint64 nodes = 0;
        while (!scan.atEnd()) {
            const QXmlStreamReader::TokenType token = scan.readNext();
            if (token == QXmlStreamReader::DTD) {
                reason = QStringLiteral("document type declarations are not accepted");
                break;
            }
            if (token == QXmlStreamReader::EndElement)
                --depth;
            // Counted as the tree will hold them: it leaves out text of white space alone.
            if (token == QXmlStreamReader::StartElement)
                nodes += 1 + scan.attributes().size();
            else if (token == QXmlStreamReader::Characters ? !scan.isWhitespace() || scan.isCDATA()
                                                            : token == QXmlStreamReader::Comment ||
                                                                  token == QXmlStreamReader::ProcessingInstruction)
                ++nodes;
            if (nodes > MaxNodeCount) {
                reason = QStringLiteral("more than %1 elements, attributes and texts").arg(MaxNodeCount);
                break;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            // The root element has depth 1, so exactly MaxElementDepth levels are accepted.
            if (++depth > MaxElementDepth) {
                reason = QStringLiteral("elements nested deeper than %1 levels").arg(MaxElementDepth);
                break;
            }
            for (const QXmlStreamAttribute& attribute : scan.attributes())
                if (attribute.value().size() > MaxAttributeLength) {
                    reason = QStringLiteral("attribute value longer than %1 characters").arg(MaxAttributeLength);
                    break;
                }
            // The break above leaves only the attribute loop; this one ends the scan.
            if (!reason.isEmpty())
                break;
        }
        // The scan's own refusals come first, since breaking off leaves the reader without an
        // error of its own. An empty reason after this block means the file may be parsed.
        if (!reason.isEmpty())
            code = qint32(QXmlStreamReader::CustomError);
        else if (scan.hasError()) {
            reason = scan.errorString();
            code = qint32(scan.error());
        }
        // Read while the reader still exists; it stands where the scan stopped.
        line = scan.lineNumber();
        column = scan.columnNumber();
    }
    auto loaded = std::make_unique<QDomDocument>();
    if (reason.isEmpty()) {
        // The scan has consumed the file, so parsing must start again at the beginning. If seeking
        // fails, the document stays initialised and can be tried later.
        if (!file.seek(0)) {
            internal::Trace(bmError,
                            QStringLiteral("ImportXML error: %1: %2").arg(shownPath, file.errorString()));
            return m_state;
        }
        // Parsed from the file in pieces: read whole first, the bytes would be held beside the
        // whole text decoded at once and beside the tree (five times the file at the peak).
        int domLine = 0;
        int domColumn = 0;
        // Namespace processing is off, so tag names keep any prefix as written.
        if (!loaded->setContent(&file, false, &reason, &domLine, &domColumn)) {
            code = qint32(QXmlStreamReader::NotWellFormedError);
            line = domLine;
            column = domColumn;
        } else {
            reason.clear();
        }
    }
    if (!reason.isEmpty()) {
        m_state = xdsLoadFailed;
        // The code is printed as eight hex digits: CustomError, which is 2, appears as 0x00000002.
        ReportError(QStringLiteral("ImportXML - failed to load file(%1), error(%2) err-code(0x%3) line(%4) "
                                   "column(%5)\nerr-source:\n%6")
                        .arg(path, reason)
                        .arg(quint32(code), 8, 16, QChar(u'0'))
                        .arg(line)
                        .arg(column)
                        .arg(LineOf(file, line)));
        return m_state;
    }
    m_document = std::move(loaded);
    m_state = xdsLoaded;
    if (document)
        *document = m_document.get();
    // Called last, when state, tree and output pointer are already set.
    OnDocumentLoaded();
    return m_state;
}

qint32 TQuorXMLImportDocumentBase::PreloadDocument()
{
    if (m_preloaded)
        return xdsPreloaded;
    m_includeCount = 0;
    if (LoadDocument(nullptr) != xdsLoaded) {
        internal::Trace(
            0x103, QStringLiteral("ImportXML error: Failed to preload document .\\xml\\%1").arg(m_fileName));
        return m_state;
    }
    const QDomNodeList includes = m_document->elementsByTagName(QStringLiteral("include"));
    // Set before the includes are followed: a document reached again through a loop returns at
    // once and the recursion ends.
    m_preloaded = true;
    qint32 result = xdsPreloaded;
    for (int i = 0; i < includes.count() && result == xdsPreloaded; ++i) {
        // The file name is the text in the element's first child; an element with no child ends
        // the preload with xdsNoIncludeName.
        const QDomNode child = includes.at(i).firstChild();
        if (child.isNull()) {
            internal::Trace(0x102, QStringLiteral("ImportXML error: Got NO value from <include> element in "
                                                  "document(.\\xml\\%1)")
                                       .arg(m_fileName));
            result = xdsNoIncludeName;
            break;
        }
        TQuorXMLImportDocumentBase* included = GetIncludedDocument(child.nodeValue().trimmed(), this);
        if (!included)
            return xdsLoadFailed;
        ++m_includeCount;
        result = included->PreloadDocument();
        // Adds the nested count to the direct one: two includes, the first of which includes one
        // more file, give 3.
        if (result == xdsPreloaded)
            m_includeCount += included->m_includeCount;
    }
    return result;
}

// Opens only names already in the registry and creates none. On success the result is the
// document's loaded state, not xdsPreloaded.
qint32 TQuorXMLImportDocumentBase::OpenDocument(const QString& fileName, QDomElement& element)
{
    TQuorXMLImportDocumentBase* document = FindDocument(fileName);
    if (!document)
        return xdsFileNotFound;
    if (!document->IsInitialised())
        document->Init(fileName, this, nullptr);
    const qint32 result = document->PreloadDocument();
    if (result != xdsPreloaded)
        return result;
    element = document->GetDocumentElement();
    return element.isNull() ? qint32(xdsLoadFailed) : document->m_state;
}

QDomElement TQuorXMLImportDocumentBase::GetDocumentElement()
{
    if (m_state != xdsLoaded || !m_document)
        return QDomElement();
    if (m_documentElement.isNull())
        m_documentElement = m_document->documentElement();
    return m_documentElement;
}

// The root answers with the size of its registry, which includes the root itself; other documents
// count their includes plus themselves.
qint32 TQuorXMLImportDocumentBase::CountDocuments() const
{
    if (m_root == this && m_registry)
        return qint32(m_registry->size());
    return CountIncludes() + 1;
}

qint32 TQuorXMLImportDocumentBase::CountIncludes() const
{
    std::set<const TQuorXMLImportDocumentBase*> seen;
    // Each document below is counted once, however often it is reached.
    std::function<void(const TQuorXMLImportDocumentBase*)> visit = [&](const TQuorXMLImportDocumentBase* d) {
        for (const auto& entry : d->m_includes) {
            // Marking before descending also stops the recursion when includes form a loop.
            if (seen.insert(entry.first).second)
                visit(entry.first);
        }
    };
    for (const auto& entry : m_includes)
        visit(entry.first);
    return qint32(m_includes.size() + seen.size());
}

// Records the link on both sides, with a count per partner for repeated links.
qint32 TQuorXMLImportDocumentBase::AddIncluder(TQuorXMLImportDocumentBase* document)
{
    const qint32 count = ++m_includers[document];
    if (document)
        document->AddInclude(this);
    return count;
}

qint32 TQuorXMLImportDocumentBase::AddInclude(TQuorXMLImportDocumentBase* document)
{
    // A document that already includes this one is not entered as its include, so a pair naming
    // each other is linked one way. A document including itself is turned away too, as AddIncluder
    // has just entered it as its own includer.
    if (!document || m_includers.count(document))
        return -1;
    return ++m_includes[document];
}

void TQuorXMLImportDocumentBase::Clear()
{
    // Only the root deletes documents; their destructors come through here as well but skip this
    // block, since their root is another object. The root is in its own map and must be passed
    // over. Every other document becomes invalid, so pointers to them may not be used afterwards.
    if (m_root == this && m_registry) {
        auto registry = std::move(m_registry);
        for (auto& [name, document] : *registry) {
            if (document != this)
                delete document;
        }
    }
    UnloadDocument();
    m_preloaded = false;
    m_includeCount = 0;
    m_callback = nullptr;
    m_includers.clear();
    m_includes.clear();
    m_root = nullptr;
    m_state = xdsReset;
}

} // namespace Bo_ns
