/*
 * Reads an installer config from XML, together with the documents it includes, into a data set.
 * Import() empties the target, preloads the documents, then walks their install_item elements, the
 * main document's first. Items are found or created by id, so a later element with the same id
 * changes the values it names and leaves the others. Exceptions from the preload or from loading a
 * file leave the target empty or partly filled.
 */
#include "TQuorInstallerConfigImport.h"

#include "DataCoreRevision.h"

#include "Exception.h"
#include "TQuorInstallerDataSet.h"

#include <QDir>
#include <QFileInfo>

namespace Inst_ns {

Bo_ns::TQuorXMLImportDocumentBase *TXMLQuorInstallerConfigDoc::CreateDocument(const QString &fileName)
{
    auto *document = new TXMLQuorInstallerConfigDoc;
    // A registered document is not deleted here; when the registration is refused, the new object
    // is deleted and the one found under that name is returned.
    if (!RegisterDocument(fileName, document)) {
        delete document;
        return FindDocument(fileName);
    }
    return document;
}

QDomNodeList TXMLQuorInstallerConfigDoc::Items()
{
    const QDomElement root = GetDocumentElement();
    // elementsByTagName() searches at any depth, so items may be nested in other elements.
    return root.isNull() ? QDomNodeList() : root.ownerDocument().elementsByTagName(QStringLiteral("install_item"));
}

uint32_t TQuorInstallerConfigImport::ParseVersion(const QString &text)
{
    const QStringList fields = text.split(u'.');
    uint32_t version = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t field = i < fields.size() ? (fields[i].trimmed().toUInt() & 0xFF) : 0;
        version |= field << (8 * (3 - i));
    }
    return version;
}

namespace {

int DecimalAttribute(const QDomElement &element, const QString &name)
{
    bool ok = false;
    const int value = element.attribute(name).trimmed().toInt(&ok);
    // Missing, hexadecimal and otherwise unreadable text all give 0.
    return ok ? value : 0;
}

} // namespace

void TQuorInstallerConfigImport::Import(const QString &xmlPath, TQuorInstallerDataSet &target)
{
    const QString full = QFileInfo(xmlPath).absoluteFilePath();
    m_basePath = QFileInfo(full).absolutePath() + u'/';
    if (!QFileInfo::exists(full))
        throw platform::Exception(QStringLiteral("TQuorInstallerConfigImport::Import - FAILED to open Quor Installer "
                                                 "config, file(%1) does NOT exist!!")
                                      .arg(full));
    m_target = &target;
    // Done after the existence check, so a wrong path leaves the old items in place.
    target.ClearItems();
    m_main = std::make_unique<TXMLQuorInstallerConfigDoc>();
    m_main->Init(QFileInfo(full).fileName(), nullptr, this);
    const auto loaded = m_main->PreloadDocument();
    if (loaded != Bo_ns::TQuorXMLImportDocumentBase::xdsPreloaded) {
        // The server program's build names the import's result as well.
        if (Bo_ns::IsServerRevision())
            throw platform::Exception(QStringLiteral("TQuorInstallerConfigImport::Import - import(%1) res(%2) failed, any "
                                                     "error occurred on preload included sub/documents!!!")
                                          .arg(full)
                                          .arg(int(loaded)));
        throw platform::Exception(QStringLiteral("TQuorInstallerConfigImport::Import - import(%1) failed, any error "
                                                 "occurred on preload included sub/documents!!!")
                                      .arg(full));
    }

    const QDomElement mainRoot = m_main->GetDocumentElement();
    // Takes the first description at any depth, so the data set's own must stand before those of
    // the items.
    const QDomNodeList descriptions = mainRoot.ownerDocument().elementsByTagName(QStringLiteral("description"));
    if (!descriptions.isEmpty())
        target.Description.SetText(descriptions.at(0).toElement().text());

    // The main document first, then the included ones.
    std::vector<TXMLQuorInstallerConfigDoc *> documents{m_main.get()};
    // The registry may list the main document too; skipping it keeps its items from being read
    // twice.
    if (const auto *registry = m_main->GetRegistry())
        for (const auto &[name, document] : *registry)
            if (auto *doc = dynamic_cast<TXMLQuorInstallerConfigDoc *>(document); doc && doc != m_main.get())
                documents.push_back(doc);
    for (TXMLQuorInstallerConfigDoc *document : documents) {
        const QDomNodeList nodes = document->Items();
        for (int i = 0; i < nodes.count(); ++i) {
            const QDomElement node = nodes.at(i).toElement();
            if (!node.hasAttribute(QStringLiteral("id")))
                continue;
            TQuorInstallItem *item = target.GetOrCreateItem(uint32_t(DecimalAttribute(node, QStringLiteral("id"))));
            const QDomElement description = node.firstChildElement(QStringLiteral("description"));
            if (!description.isNull())
                item->SetDescription(description.text());
            if (node.hasAttribute(QStringLiteral("name")))
                item->SetLabel(node.attribute(QStringLiteral("name")));
            // Must come before LoadFile(), which takes the file's own version while the item's is
            // still 0.
            if (node.hasAttribute(QStringLiteral("version")))
                item->SetVersion(ParseVersion(node.attribute(QStringLiteral("version"))));
            const QDomElement file = node.firstChildElement(QStringLiteral("file"));
            if (file.isNull())
                continue;
            // A relative path is resolved against the current folder of the process, not against
            // m_basePath.
            if (file.hasAttribute(QStringLiteral("path")))
                item->LoadFile(file.attribute(QStringLiteral("path")));
            if (file.hasAttribute(QStringLiteral("destination")))
                item->SetDestination(file.attribute(QStringLiteral("destination")));
            if (file.hasAttribute(QStringLiteral("type")))
                item->SetFileType(DecimalAttribute(file, QStringLiteral("type")));
        }
    }
}

} // namespace Inst_ns
