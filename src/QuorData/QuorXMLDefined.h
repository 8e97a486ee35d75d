#pragma once
// The part of a data class that turns an XML class definition into
// properties of the class's property manager, keeps that set in step with
// the definition and the conditions, and streams the XML-defined groups.
// The carrying class supplies the definition source, the condition
// evaluator, its property manager and a context value, and calls
// InitXMLDefinition, InitXMLProperties, SetXMLClassName and
// DoIOXMLProperties at the moments of its own life cycle. Main thread only.
#include "IQuorXMLDefined.h"
#include "tacc.h"

#include <memory>
#include <set>

namespace Bo_ns {

class IBlockObject;
class TBlockFilter;
class TQuorXMLDefdData;
class TXMLPropDef;
class TXMLPropGroup;

class TQuorXMLDefined : public IQuorXMLDefined
{
public:
    TQuorXMLDefined();
    ~TQuorXMLDefined() override;

    TQuorXMLDefined(const TQuorXMLDefined&) = delete;
    TQuorXMLDefined& operator=(const TQuorXMLDefined&) = delete;

    // IQuorXMLDefined, beyond the carrying class's four.
    TXMLClassDef* GetXMLClassDef() override;
    QString GetXMLClassName(bool withoutPrefix) override;
    void ReloadXMLClass() override;
    QString GetXMLClassPropertyName() override { return QString(); }
    QString GetXMLGroupElemName(quint32 groupID) override;
    IQuorProperty* AddXMLArrayElement(quint32 groupID, const QString& name) override;
    bool DeleteXMLArrayElement(quint32 groupID, const QString& name) override;
    bool ExecuteXMLHandler(IQuorProperty*, int, const QString&, const TQuorPropertyData&,
                           const TQuorPropertyData&) override
    {
        return false;
    }
    QString GetPropertyXMLClassType(const QString& fallback) override;

    // Builds the groups other than 0 (true) or group 0 (false).
    virtual void InitXMLProperties(const bool& conditionalGroups);
    // Streams the XML-defined groups inside the owner's open block.
    virtual qint16 DoIOXMLProperties(TBlockFilter* filter, IBlockObject* owner);
    virtual quint32 DoIOXMLPropertyGroup(TBlockFilter* filter, const TXMLPropGroup& group, bool flag);
    virtual quint32 ReadXMLArrayGroup(TBlockFilter* filter, const TXMLPropGroup& group);
    virtual quint32 ReadXMLPropertyGroup(TBlockFilter* filter, const TXMLPropGroup& group);
    // Rebuilds the set, so that properties appear and go as conditions change.
    virtual void OnXMLPropertyChanged(IQuorProperty* property, const TQuorPropertyData& oldValue,
                                      const TQuorPropertyData& newValue);
    virtual bool SetXMLClassName(const QString& name);
    virtual void RefreshXMLClass();
    // Item-ID providers build group 0 only.
    virtual bool SelectsConditionalGroups() { return true; }
    // Whether the carrying class writes a block of this ID inside its own block. A group with its
    // own block of such an ID could not be told from it in the binary formats.
    virtual bool IsXMLCarrierBlockID(quint32) { return false; }

    // Refuses the groups of a newly loaded definition whose block would collide with one of the
    // carrying class's own blocks: they are left out of the set and of the streams.
    void CheckXMLGroupIDs(const TXMLClassDef* definition);
    bool IsRefusedXMLGroup(quint32 groupID) const { return m_refusedGroups.count(groupID) > 0; }

    bool InitXMLDefinition(bool force);
    IQuorProperty* AddXMLProperty(quint32 groupID, const TXMLPropDef& definition);
    const TXMLPropGroup* FindXMLGroup(quint32 groupID);
    int CreateXMLArrayElements(quint32 groupID, int count);
    TQuorXMLDefdData* GetXMLDefdData() const { return m_data.get(); }

    // Live objects in the process.
    static int InstanceCount();

private:
    void BeforeChangeHandler(IQuorProperty* property, const TQuorPropertyData& oldValue,
                             const TQuorPropertyData& newValue, int event);
    void AfterChangeHandler(IQuorProperty* property, const TQuorPropertyData& oldValue,
                            const TQuorPropertyData& newValue, int event);
    void RunHandler(IQuorProperty* property, int event, const QString& text,
                    const TQuorPropertyData& oldValue, const TQuorPropertyData& newValue);
    // A direct access with this part's handlers, carrying the three texts.
    tacc MakeHandlerAccess(const QString& afterInit, const QString& beforeChange, const QString& afterChange);
    IQuorProperty* MakeArrayElement(const TXMLPropGroup& group, quint16 groupID, const QString& name,
                                    int order);
    IBlockObject* OwnerObject();
    // Deletes the bit fields whose storage property left the manager; true when any went.
    bool DropFieldsWithoutStorage(IQuorPropertyManager* manager, const TXMLClassDef& definition);

    tacc m_sharedAccess;
    std::unique_ptr<TQuorXMLDefdData> m_data;
    TXMLClassDef* m_builtDef = nullptr;
    // A pass of InitXMLProperties (one for group 0, one for the others) that had nothing to
    // decide: no group of the pass is an array, no property has a condition, none was left out.
    // Repeated on the same definition while the manager holds what it left, it comes to the same
    // set; a carrier rebuilds its set on every value it reads, so such a pass is not made again.
    struct TSettledPass
    {
        const TXMLClassDef* definition = nullptr;
        quint64 listVersion = 0;
    };
    TSettledPass m_settled[2];
    std::set<quint32> m_refusedGroups; // of the definition in use
    bool m_building = false;
};

} // namespace Bo_ns
