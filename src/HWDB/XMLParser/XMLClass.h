#pragma once
// One XML class of a data set: its property groups, GUI frames and the index
// of property names that its import builds. Its sibling ID is the name ID of
// its upper-cased class name.
#include "HWDBObjectVector.h"
#include "HWInfoClassIDs.h"
#include "HWInfoObject.h"

#include "IXMLClass.h"

#include <QDomElement>

#include <map>
#include <set>

namespace Hwinfo_ns {

class THWInfoRoot;
class TXMLGUIFrameDef;
class TXMLProperty;
class TXMLPropertyGroup;

class TXMLClass : public THWInfo, public Bo_ns::IXMLClass
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_TXMLClass;
    // Group IDs run from 0 to this value minus one.
    static constexpr qint32 GroupIDLimit = 256;

    explicit TXMLClass(Bo_ns::IBlockObject* parent);
    ~TXMLClass() override;

    // Values, then the groups and the frames; after reading, the patch of the
    // kinds whose key property counts as referenced.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    // IXMLClass.
    Bo_ns::IQuorClass* GetGUIFrame(const QString& frameName, Bo_ns::TObjectsList* list) override;
    quint32 GetGUIFrameHash(const QString& frameName) override;
    void CacheClassDef() override;
    QString GetGUIFrameLabel(const QString& frameName) override;
    using THWInfo::FindProperty;
    Bo_ns::IQuorPropertyManager* FindProperty(const QString& name) override;

    THWDBObjectVector& GetGroups() { return m_groups; }
    THWDBObjectVector& GetFrames() { return m_frames; }
    TXMLGUIFrameDef* FindFrame(const QString& frameName);

    // Readers of the XML import.
    TXMLPropertyGroup* AddPropertyGroup(const QDomElement& element);
    TXMLGUIFrameDef* AddGUIFrame(const QDomElement& element);
    void RegisterPropertyName(const QString& key, TXMLProperty* property);
    void MarkReferencedProperties(const QString& key);

    // Reads an <XMLCLASS> element into the data set: a new class, or the
    // existing one of that name (reported), or none without a class name.
    static TXMLClass* AddXMLClass(THWInfoRoot* root, const QDomElement& element);

private:
    void ApplyReadPatch();
    quint32 NameID(const QString& name);

    THWDBObjectVector m_groups;
    THWDBObjectVector m_frames;
    // Built only while the class is imported; refers to properties the groups own.
    std::map<QString, std::set<TXMLProperty*>> m_propertyNames;
};

} // namespace Hwinfo_ns
