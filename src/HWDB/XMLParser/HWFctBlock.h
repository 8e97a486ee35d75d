#pragma once
// One function block of a part definition: the keys, displays, encoders,
// interfaces, resources, rules, consts, signals, logics, sub parts,
// relations, static routing and change messages that a mode switches on
// together. Its sibling ID is its bit in every function-block mask.
#include "HWDBObjectVector.h"
#include "HWInfoClassIDs.h"
#include "HWInfoObject.h"
#include "HWRelations.h"
#include "IHWDBMessageProvider.h"
#include "IHWFctBlock.h"

#include "BVarString2.h"

#include <QDomElement>

namespace Hwinfo_ns {

class THWChangeMessage;
class THWInterface;
class THWResource;
class THWRouting;

class THWFctBlock : public THWInfo, public IHWFctBlock, public IHWDBMessageProvider
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWFctBlock;
    static constexpr quint16 NameMaxLength = 255;

    // Container IDs: also the element kinds of the part's unique-element queries.
    enum : quint32
    {
        cidSubParts = 4,
        cidKeyInfos = 5,
        cidDisplayInfos = 6,
        cidEncoderInfos = 7,
        cidAutoConnects = 9,
        cidComponents = 10,
        cidInterfaces = 12,
        cidResources = 13,
        cidRules = 14,
        cidConsts = 15,
        cidSignals = 16,
        cidLogics = 17,
        cidKeyValues = 18,
        cidRelatedParts = 19,
        cidRoutings = 20,
        cidMessages = 23,
    };

    explicit THWFctBlock(Bo_ns::IBlockObject* parent);
    ~THWFctBlock() override;

    QString GetLabel() override;
    // The block's own consts only, compared exactly: {Value, 4}, else undefined.
    TResourceValue GetConstByName(const QString& name) override;
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    // Messages are kept in version order.
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;

    // IHWFctBlock.
    IHWInfo* GetHWInfo() override { return this; }
    IHWDBMessageProvider* GetMessageProvider() override { return this; }
    IHWPartCombi* GetSubPart(quint32 id) override;
    IHWPartCombi* GetComponent(quint32 id) override;

    // The change messages with lower < version <= upper whose "Action" is
    // the action; with a list, appends {version, "Message", "Severity"}.
    int ListChangeMessages(quint32 upper, quint32 lower, quint32 action, Bo_ns::TObjectsList* list) override;

    void SetName(const QString& name);
    QString GetName();
    quint32 GetExcludes() const { return m_excludes; }
    // The function block's own options (not the block object's option byte).
    quint32 GetFctOptions() const { return m_options; }
    void SetExcludes(quint32 excludes) { m_excludes = excludes; }
    void SetFctOptions(quint32 options) { m_options = options; }
    QString GetAltDescription();
    // The first const whose "Name" is the text exactly; null when none.
    THWResource* FindConst(const QString& name);

    // The block's child containers, for the element readers and the queries.
    THWDBObjectVector& Resources() { return m_resources; }
    THWDBObjectVector& Rules() { return m_rules; }
    THWDBObjectVector& Consts() { return m_consts; }
    THWDBObjectVector& Interfaces() { return m_interfaces; }
    THWDBObjectVector& SubParts() { return m_subParts; }
    THWDBObjectVector& Components() { return m_components; }
    THWDBObjectVector& RelatedParts() { return m_relatedParts; }
    THWDBObjectVector& Signals() { return m_signals; }
    THWDBObjectVector& Logics() { return m_logics; }
    THWDBObjectVector& EncoderInfos() { return m_encoderInfos; }
    THWDBObjectVector& DisplayInfos() { return m_displayInfos; }
    THWDBObjectVector& KeyInfos() { return m_keyInfos; }
    THWRelations& AutoConnects() { return m_autoConnects; }
    THWRelations& KeyValues() { return m_keyValues; }
    THWDBObjectVector& Routings() { return m_routings; }
    THWDBObjectVector& Messages() { return m_messages; }
    // The container with a container ID; null for an ID the block lacks.
    THWDBObjectVector* GetContainer(quint32 id);

    // Readers of the XML import: each appends one element to its container
    // and reads the attributes with the block as context object; an element
    // left without an ID is reported and kept.
    THWInfo* AddPartCombi(const QDomElement& element, THWDBObjectVector& target);
    THWInfo* AddKey(const QDomElement& element);
    THWInfo* AddDisplay(const QDomElement& element);
    THWInfo* AddEncoder(const QDomElement& element);
    // Parameters from "params", else from the static rule of the interface type.
    THWInterface* AddInterface(const QDomElement& element);
    // Under PROVIDES the value as read, under REQUIRES its negation, else not set.
    THWResource* AddResource(const QDomElement& element);
    THWResource* AddRule(const QDomElement& element);
    // A const of a name the block holds already is kept and the element skipped.
    THWResource* AddConst(const QDomElement& element);
    THWInfo* AddSignal(const QDomElement& element);
    THWInfo* AddLogic(const QDomElement& element);
    THWRouting* AddStaticRouting(const QDomElement& element);
    THWChangeMessage* AddMessage(const QDomElement& element);
    void AddAutoConnect(const QDomElement& element);
    void AddKeyValue(const QDomElement& element);
    // Resources and consts without an element, for the article import.
    THWResource* AddResourceValue(const QString& name, qint32 value);
    THWResource* SetConst(const QString& name, qint32 value);

private:
    qint32 ReadInt(const QDomElement& element, const char* name, qint32 fallback,
                   const char* nameSpace = nullptr);
    QString ReadText(const QDomElement& element, const char* name, const char* refNamespace = nullptr);
    void RequireID(THWInfo* element, const QDomElement& source, const char* attribute);
    void ReadPosition(THWInfo* element, const QDomElement& source);
    // (block ID + 1) in the top byte, the container's next free number below.
    quint32 NextResourceID(THWDBObjectVector& container);

    THWDBObjectVector m_resources;
    THWDBObjectVector m_rules;
    THWDBObjectVector m_consts;
    THWDBObjectVector m_interfaces;
    THWDBObjectVector m_subParts;
    THWDBObjectVector m_components;
    THWDBObjectVector m_relatedParts;
    THWDBObjectVector m_signals;
    THWDBObjectVector m_logics;
    THWDBObjectVector m_encoderInfos;
    THWDBObjectVector m_displayInfos;
    THWDBObjectVector m_keyInfos;
    THWRelations m_autoConnects;
    THWRelations m_keyValues;
    THWDBObjectVector m_routings;
    THWDBObjectVector m_messages;
    Bo_ns::TBVarString2 m_name;
    quint32 m_excludes = 0;
    quint32 m_options = 0;
};

} // namespace Hwinfo_ns
