#pragma once
// One data set of the hardware database: its parts, constants, relations,
// configuration-control actions, metafiles, XML classes, paint commands and
// change messages, with the info record; its sibling ID is its version.
#include "HWConfigControlActions.h"
#include "HWDBObjectVector.h"
#include "HWDefines.h"
#include "HWInfoClassIDs.h"
#include "HWInfoObject.h"
#include "HWInfoRootInfo.h"
#include "HWMetafiles.h"
#include "HWRelations.h"
#include "IHWInfoRoot.h"

#include <QDomElement>

#include <memory>

namespace Bo_ns {
class TQuorMemoryStream;
}

namespace Hwinfo_ns {
class THWChangeMessage;
class THWDefine;
class THWFctBlock;
class THWPartInfo;
} // namespace Hwinfo_ns

namespace Hwinfo_ns {

class THWInfoRoot : public THWInfo, public IHWInfoRoot
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWInfoRoot;
    // Data sets below this version take the XML classes, relations and
    // constants of the newest data set that has XML classes.
    static constexpr quint32 FirstOwnClassesVersion = 0x073F0000;

    explicit THWInfoRoot(Bo_ns::IBlockObject* parent);
    ~THWInfoRoot() override;

    // "V%d.%d.%d (%s)": bytes 2, 1 and 0 of the version, then the name.
    QString GetLabel() override;
    bool HasDefine(const QString& name) override;
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;

    // IHWInfoRoot.
    int ListChangeMessages(quint32 upper, quint32 lower, quint32 unused, Bo_ns::TObjectsList* list) override;
    IHWInfo* AsHWInfo() override { return this; }
    TResourceValue GetConstByName(const QString& name) override;
    TResourceValue GetConstByID(const quint32& id) override;
    THWInfoRootInfo* GetRootInfo() override;
    QIODevice* GetCachedStream() override;
    IHWDefines* GetDefines() override { return &m_defines; }
    Bo_ns::TGlobalDefBuffer* GetXMLClassDefs() override { return m_xmlClassDefs.get(); }
    // Registers the data type fallbacks of the data set, then caches the
    // definition of every XML class of it; answers 1.
    int DoCacheXMLClassDefs();
    // Gives the class registry, for each type listed under "DATATYPES_FALLBACK",
    // the type named by that type's own relation (the last term wins), so a
    // type known only to this data set resolves to one the program has.
    void RegisterDataTypeFallbacks();
    // Every view of every part, in order, computes its drawing's identity again.
    void RefreshPartViews();

    // Takes version, file date, name and source kind from the record and the
    // version as sibling ID; true when anything changed.
    bool SetRootInfo(const THWInfoRootInfo& info);

    // Readers of the XML import.
    // A PART element: a new part whose sibling ID is its type; none (and a
    // message) without a type ID.
    THWPartInfo* AddPart(const QDomElement& element);
    // A DEFINE element: type "." Name, upper-cased without leading "$"; a
    // name defined before is reported and the new constant kept all the same.
    THWDefine* AddDefine(const QDomElement& element);
    // A MESSAGE element directly in the data set.
    THWChangeMessage* AddChangeMessage(const QDomElement& element);
    // A CONFIGACTION element: a behaviour of the action of its link name.
    THWConfigControlAction* AddConfigControlAction(const QDomElement& element);

    // The first function block, over the parts and their blocks in order,
    // whose constant "RESOURCE.ARTIKELNUMMER" is the article number.
    THWFctBlock* FindFctBlockByArticle(quint32 article);
    // Whether every paint command could give up its cached picture (asking
    // stops at the first that cannot); true when there is none.
    bool ArePaintCommandsReady();

    THWDBObjectVector& Parts() { return m_parts; }
    THWDefines& Defines() { return m_defines; }
    THWRelations& Relations() { return m_relations; }
    THWConfigControlActions& ConfigControlActions() { return m_configControlActions; }
    THWMetafiles& Metafiles() { return m_metafiles; }
    THWDBObjectVector& XMLClasses() { return m_xmlClasses; }
    THWDBObjectVector& PaintCommands() { return m_paintCommands; }
    THWDBObjectVector& ChangeMessages() { return m_changeMessages; }

private:
    void CacheStream(Bo_ns::TBlockFilter* reader);
    void TakeOverFromNewerDataSet();

    THWInfoRootInfo m_info;
    std::unique_ptr<Bo_ns::TQuorMemoryStream> m_cachedStream;
    std::unique_ptr<Bo_ns::TGlobalDefBuffer> m_xmlClassDefs;
    THWDBObjectVector m_parts;
    THWDefines m_defines;
    THWRelations m_relations;
    THWConfigControlActions m_configControlActions;
    THWMetafiles m_metafiles;
    THWDBObjectVector m_xmlClasses;
    THWDBObjectVector m_paintCommands;
    THWDBObjectVector m_changeMessages;
};

} // namespace Hwinfo_ns
