#pragma once
// The import of one data set of the hardware database from its XML file set:
// the master file in the folder "xml" of the working folder and every file it
// includes. All files are loaded first, so a broken file stops the import
// before any data is read; then the master document is walked element by
// element, every part finishes its own pass and the data set caches its XML
// class definitions.
//
// The attribute readers every element reader uses are static operations of
// this class: attribute names match without regard to case, every value passes
// the evaluator's text expansion, and "*" and "/" stand for the wildcard and
// the not-set marker.
//
// Input is untrusted: the loader refuses document type declarations and
// include names that lead out of the folder; the walk stops include cycles and
// caps the nesting of includes and elements.
//
// Threads: an import runs entirely on the thread that made it.
#include "HWInfoObject.h"
#include "HWInfoState.h"

#include "TOPMRunable.h"
#include "XMLImportBase.h"

#include <QDateTime>
#include <QDomElement>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace Bo_ns {
class IQuorClass;
}

namespace Hwinfo_ns {

class THWInfoRoot;

class TXMLImport : public THWInfo, public Bo_ns::IQuorXMLImportDocBaseCB
{
public:
    // What PreloadXML answers when a file of the set cannot be loaded.
    static constexpr qint32 PreloadFailed = 6;
    // Nesting limits of the walk: included files, and elements in one file.
    static constexpr int MaxIncludeDepth = 32;
    static constexpr int MaxElementDepth = Bo_ns::TQuorXMLImportDocumentBase::MaxElementDepth;
    // Messages show at most this much of an element's XML.
    static constexpr int MaxShownXMLLength = 1000;
    // An element of more nodes is shown by its start tag only.
    static constexpr int MaxShownXMLNodes = 64;

    // One document of the file set; counts its "part" elements once.
    class TXMLImportDocumentHWDB : public Bo_ns::TQuorXMLImportDocumentBase
    {
    public:
        TXMLImportDocumentHWDB() = default;
        ~TXMLImportDocumentHWDB() override = default;

        Bo_ns::TQuorXMLImportDocumentBase* CreateDocument(const QString& fileName) override;
        // The number of elements named exactly "part"; 0 before the document is loaded.
        qint32 GetPartCount();

    private:
        qint32 m_partCount = 0;
        bool m_partsCounted = false;
    };

    // The working folder holds the folder "xml"; empty means the current folder.
    explicit TXMLImport(THWInfoRoot* dataSet, const QString& workingFolder = QString());
    ~TXMLImport() override;

    QString GetLabel() override { return QStringLiteral("XMLParser"); }
    // The import stores nothing.
    qint16 DoIOObject(Bo_ns::TBlockFilter*) override { return 0; }

    // The whole import: an HWInfoState, or PreloadFailed.
    qint32 Import();
    qint32 PreloadXML(const QString& masterName, qint32& documentCount);
    // Walks one loaded document into the context; a name that is not part of
    // the file set reads nothing and answers hisOk.
    qint32 ImportXMLFile(const QString& fileName, THWInfo* context);
    void AfterParsing();
    qint32 CountParts();
    // Dispatches one node by its name and walks its children.
    qint32 ParseNode(const QDomNode& node, THWInfo* context, qint32& state);

    // The master file's name: "master_test.xml" when it exists, else "master.xml".
    QString MasterFileName() const;
    const Quorinfo_ns::TOPMRunable& Progress() const { return m_progress; }
    // The clock of the version record's date; the local time unless set.
    void SetClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // IQuorXMLImportDocBaseCB.
    void OnImportError(const QString& message) override;
    QString GetXMLBasePath() override;

    // Attribute readers. The context object is the one being filled: the
    // evaluator resolves names against it and it gives the data set.

    // The default when absent; 0x7FFFFFFE for "*", 0x7FFFFFFA for "/"; with a
    // namespace a plain number is taken as it is, anything else is evaluated
    // with the namespace as the evaluator's context name.
    static qint32 GetAttrInt(const QDomElement& element, const QString& name, qint32 fallback,
                             Bo_ns::IQuorClass* object = nullptr, const QString& nameSpace = QString());
    // Clears the list, then appends one evaluated value per separated piece; a
    // trailing separator adds nothing. Returns the number of values.
    static int GetAttrIntList(const QDomElement& element, const QString& name, QList<qint32>& values,
                              QChar separator, Bo_ns::IQuorClass* object = nullptr,
                              const QString& nameSpace = QString());
    // The expanded text, empty when absent. With a reference namespace the
    // text becomes namespace "." text (leading "$" dropped) and a name the
    // data set does not define is reported once; the text is returned anyway.
    static QString GetAttrString(const QDomElement& element, const QString& name,
                                 Bo_ns::IQuorClass* object = nullptr, const QString& refNamespace = QString(),
                                 quint32 flags = 0);

    // The file a node was loaded from, as the import messages name it; empty
    // when the node belongs to no document of a running import.
    static QString DocumentFileName(const QDomNode& node);
    // "File %s %s, XML: %s" for a node, the text alone without one.
    static QString ImportMessageText(const QString& text, const QDomNode& node);
    // The node as XML text without added white space.
    static QString NodeXML(const QDomNode& node);
    // " at line N" of the node in its file, or nothing when the line is not known.
    static QString LineText(const QDomNode& node);

    // Picture files named by the database (paint commands): only files inside
    // the folder "xml" of the running import (or of the current folder),
    // of a picture kind, and not larger than MaxDataFileSize. The full path, or
    // empty with the reason.
    static constexpr qint64 MaxDataFileSize = 16 * 1024 * 1024;
    static QString ResolveDataFile(const QString& name, QString* reason = nullptr);

private:
    THWInfo* Dispatch(const QDomElement& element, const QString& name, THWInfo* context, qint32& state);
    void HandleInfo(const QDomElement& element, THWInfo* context, qint32& state);
    void HandleInclude(const QDomElement& element, THWInfo* context, qint32& state);
    void HandleOtherName(const QDomElement& element, const QString& name, THWInfo* context);
    void Misplaced(const QDomElement& element, const QString& message, qint32& state);
    void Report(const QString& text, const QDomNode& node);
    bool IsTopLevel(THWInfo* context) const;

    Quorinfo_ns::TOPMRunable m_progress;
    THWInfoRoot* m_dataSet;
    TXMLImportDocumentHWDB m_master;
    QString m_workingFolder;
    std::function<QDateTime()> m_clock;
    // The registry keys of the documents being walked, outermost first.
    std::vector<QString> m_walking;
    int m_elementDepth = 0;
    // The import that was running when this one was made, restored at its end.
    TXMLImport* m_outerImport = nullptr;
};

} // namespace Hwinfo_ns
