#pragma once
// One XML file of an import that spans several files: loads the file, follows
// its "include" elements to further files and keeps every file of the import
// once in a registry owned by the first (root) document. Importers derive
// their own document class and receive error texts through a callback.
//
// Input is untrusted: a document type declaration is refused (so no entity is
// ever expanded or fetched), an include name must stay inside the base
// folder once "." and ".." are resolved, and files, attribute values and the
// number of nodes have caps.
//
// Threads: main thread only; no locks.

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <map>
#include <memory>

namespace Bo_ns {

// Implemented by the importer.
class IQuorXMLImportDocBaseCB
{
public:
    // A document could not be found or loaded; the text says why.
    virtual void OnImportError(const QString& message) = 0;
    // The folder put in front of every file name, with its trailing delimiter.
    virtual QString GetXMLBasePath() = 0;

protected:
    ~IQuorXMLImportDocBaseCB() = default;
};

class TQuorXMLImportDocumentBase
{
public:
    // Document states.
    enum : qint32
    {
        xdsReset = -1,
        xdsInitialised = 1,
        xdsFileNotFound = 2,
        xdsLoaded = 3,
        xdsNoIncludeName = 4,
        xdsLoadFailed = 5,
        xdsPreloaded = 6, // the result of a successful preload
    };

    // Documents nested deeper are refused before they are loaded: the tree
    // readers walk the elements recursively.
    static constexpr int MaxElementDepth = 256;
    // The longest piece of a source line a load error shows.
    static constexpr int MaxShownSourceLength = 200;
    // A larger file is refused unread, a longer attribute value (in characters) before the tree
    // is built: either would otherwise be held several times over while it is parsed.
    static constexpr qint64 MaxFileSize = qint64(64) << 20;
    static constexpr qsizetype MaxAttributeLength = qsizetype(1) << 20;
    // A file whose tree would hold more nodes (elements, attributes, texts, comments) is refused
    // before the tree is built: a node costs the tree a few hundred bytes to two kilobytes, so a
    // file of tiny elements under the size cap would otherwise take many gigabytes.
    static constexpr qint64 MaxNodeCount = qint64(1) << 18;

    TQuorXMLImportDocumentBase();
    virtual ~TQuorXMLImportDocumentBase();

    TQuorXMLImportDocumentBase(const TQuorXMLImportDocumentBase&) = delete;
    TQuorXMLImportDocumentBase& operator=(const TQuorXMLImportDocumentBase&) = delete;

    // Makes and registers the document of an included file; importers make their own class.
    virtual TQuorXMLImportDocumentBase* CreateDocument(const QString& fileName);
    virtual void OnDocumentLoaded() {}
    // Drops the loaded document; a loaded document is back in state 1.
    virtual void UnloadDocument();

    void Init(const QString& fileName, TQuorXMLImportDocumentBase* includer,
              IQuorXMLImportDocBaseCB* callback);
    bool IsInitialised() const { return m_root && !m_fileName.isEmpty(); }
    TQuorXMLImportDocumentBase* FindDocument(const QString& fileName) const;
    bool RegisterDocument(const QString& fileName, TQuorXMLImportDocumentBase* document);
    TQuorXMLImportDocumentBase* GetIncludedDocument(const QString& fileName,
                                                    TQuorXMLImportDocumentBase* includer);
    // The state; `document` is the loaded document in state 3, else untouched.
    qint32 LoadDocument(QDomDocument** document);
    qint32 PreloadDocument();
    qint32 OpenDocument(const QString& fileName, QDomElement& element);
    QDomElement GetDocumentElement();
    qint32 CountDocuments() const;
    qint32 CountIncludes() const;
    qint32 AddIncluder(TQuorXMLImportDocumentBase* document);
    qint32 AddInclude(TQuorXMLImportDocumentBase* document);
    void Clear();

    TQuorXMLImportDocumentBase* GetRoot() const { return m_root; }
    qint32 GetState() const { return m_state; }
    bool IsPreloaded() const { return m_preloaded; }
    qint32 GetIncludeCount() const { return m_includeCount; }
    QString GetFileName() const { return m_fileName; }
    // The root's registry, by lower-cased file name, for importers that visit every document.
    const std::map<QString, TQuorXMLImportDocumentBase*>* GetRegistry() const;

    // The key a file name is registered under: separators made "/", "." and
    // ".." resolved, lower case.
    static QString RegistryKey(const QString& fileName);

private:
    // The absolute path of the file inside the base folder, or empty when the
    // name leads out of it.
    QString ResolvePath() const;
    void ReportError(const QString& text);

    QString m_fileName;
    qint32 m_state = xdsReset;
    bool m_preloaded = false;
    qint32 m_includeCount = 0;
    IQuorXMLImportDocBaseCB* m_callback = nullptr;
    std::map<TQuorXMLImportDocumentBase*, qint32> m_includers;
    std::map<TQuorXMLImportDocumentBase*, qint32> m_includes;
    TQuorXMLImportDocumentBase* m_root = nullptr;
    QString m_basePath;
    // Root only: every document of the import; owns all but the root itself.
    std::unique_ptr<std::map<QString, TQuorXMLImportDocumentBase*>> m_registry;
    std::unique_ptr<QDomDocument> m_document;
    QDomElement m_documentElement;
};

} // namespace Bo_ns
