#pragma once
// Fills an installer data set from an install-item XML file (and the files it includes) and the
// disk files it names, so that the set can be saved and carried in a program.

#include "XMLImportBase.h"

#include <QDomNodeList>
#include <QString>

#include <memory>

namespace Inst_ns {

class TQuorInstallerDataSet;

// One XML file of the import; its "install_item" elements are selected once it is loaded.
class TXMLQuorInstallerConfigDoc : public Bo_ns::TQuorXMLImportDocumentBase
{
public:
    TQuorXMLImportDocumentBase *CreateDocument(const QString &fileName) override;
    QDomNodeList Items();
};

class TQuorInstallerConfigImport final : public Bo_ns::IQuorXMLImportDocBaseCB
{
public:
    // Raises platform::Exception on failure; item failures (EQuorInstallItemErr) end the import
    // with the items handled before kept.
    void Import(const QString &xmlPath, TQuorInstallerDataSet &target);

    void OnImportError(const QString &) override {}
    QString GetXMLBasePath() override { return m_basePath; }

    // major.minor.release.build, each cut to 8 bits; missing fields are 0.
    static uint32_t ParseVersion(const QString &text);

private:
    QString m_basePath;
    TQuorInstallerDataSet *m_target = nullptr;
    std::unique_ptr<TXMLQuorInstallerConfigDoc> m_main;
};

} // namespace Inst_ns
