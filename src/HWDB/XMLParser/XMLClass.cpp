/*
 * Holds one class definition, builds it from XML elements, stores and reloads it, and copies it
 * into the root's map of class definitions. During an import AddXMLClass finds or creates the
 * class, and the walker then calls AddPropertyGroup and AddGUIFrame on it for the child elements.
 * Classes, groups and frames are looked up by sibling ID; classes and frames get theirs from a
 * name hash, groups from their ID attribute. CacheClassDef is a separate later step that reads the
 * finished groups and properties.
 */
#include "XMLClass.h"

#include "HWInfoDefs.h"
#include "HWInfoRoot.h"
#include "IHWInfoDB.h"
#include "XMLClassProperties.h"
#include "XMLGUIControlDef.h"
#include "XMLGUIFrameDef.h"
#include "XMLImport.h"
#include "XMLProperty.h"
#include "XMLPropertyGroup.h"

#include "BlockFilter.h"
#include "GlobalDefBuffer.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorDataTrace.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <iterator>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

// The element of a container whose sibling ID is the ID (0 included).
template <class T> T* ElementWithID(THWDBObjectVector& vector, quint32 id)
{
    // A linear scan in which the first match wins. Elements of another type are passed over, so a
    // match has both the type and the ID.
    for (quint32 i = 0; i < vector.Size(); ++i)
        if (auto* element = dynamic_cast<T*>(vector.At(i)); element && element->GetID() == id)
            return element;
    return nullptr;
}

// Gives null when the element is of another type, which is why the callers test each result before
// using it.
template <class T> T* ElementAt(THWDBObjectVector& vector, quint32 index)
{
    return dynamic_cast<T*>(vector.At(index));
}

} // namespace

// The numbers 2 and 4 given to the two containers are the same ones DoIOObject passes when it
// stores them.
TXMLClass::TXMLClass(IBlockObject* parent)
    : THWInfo(parent), m_groups(&ClassID_TXMLPropertyGroup, this, 2, u"XMLPropGroup"),
      m_frames(&ClassID_TXMLGUIFrameDef, this, 4, u"XMLGUIFrame")
{
    // These four names are the keys under which the other methods read and write the values, so
    // renaming one means changing each text lookup too.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("ClassName"), ttypString32767(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Description"), ttypString32767(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("DefaultLabel"), ttypString32767(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("BlockFilterFlags"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

TXMLClass::~TXMLClass() = default;

qint16 TXMLClass::DoIOObject(TBlockFilter* filter)
{
    const qint16 state = xmlclass::DoIOValues(this, filter);
    if (!xmlclass::ValuesOnly(filter)) {
        IBlockObject* groups = &m_groups;
        filter->DoIONamedBO(u"&Groups", groups, 2);
        IBlockObject* frames = &m_frames;
        filter->DoIONamedBO(u"&GUIFrames", frames, 4);
    }
    // The patch needs the properties inside the groups, so it comes after the groups are read. In
    // a values-only read it works on whatever groups the object already holds.
    if (filter->GetMode() == bfmRead)
        ApplyReadPatch();
    return state;
}

void TXMLClass::ApplyReadPatch()
{
    // Stored data sets of these kinds lack the referenced bit on their key property.
    static const struct
    {
        const char* text;
        const char* property;
    } rules[] = {
        {"FILEITEM_TYPE.", "FileType"},
        {"KEYFUNCTION.", "FunctionID"},
        {"ENCODERTYPE.", "Type"},
        {"TFT_ELEMENT_TYPE.", "ElemType"},
    };
    // The rule texts are upper case and contains() is case-sensitive, so the name is raised first.
    // A rule matches anywhere in the name: one containing "KEYFUNCTION." selects the property
    // FunctionID.
    const QString name = xmlclass::Text(this, QStringLiteral("ClassName")).toUpper();
    for (const auto& rule : rules) {
        if (!name.contains(QLatin1String(rule.text)))
            continue;
        // FindProperty hands back the general manager interface, so the cast recovers the property
        // type that carries the flags. A class without that property stays unchanged and nothing
        // is traced.
        if (auto* property = dynamic_cast<TXMLProperty*>(FindProperty(QLatin1String(rule.property)))) {
            property->AddFlags(TXMLProperty::xpfReferenced);
            internal::Trace(0x2004, QStringLiteral("Patched HWDB XMLClass %1.%2 flag")
                                        .arg(name, xmlclass::Text(property, QStringLiteral("Name"))));
        }
        // The first matching rule ends the search, even when its property was not found.
        return;
    }
}

// Searches the groups in container order and ignores case. If two groups hold a property of the
// same name, the one in the earlier group is returned; null means that no group has it.
IQuorPropertyManager* TXMLClass::FindProperty(const QString& name)
{
    for (quint32 g = 0; g < m_groups.Size(); ++g) {
        auto* group = ElementAt<TXMLPropertyGroup>(m_groups, g);
        if (!group)
            continue;
        THWDBObjectVector& properties = group->GetProperties();
        for (quint32 p = 0; p < properties.Size(); ++p) {
            auto* property = ElementAt<TXMLProperty>(properties, p);
            if (property &&
                xmlclass::Text(property, QStringLiteral("Name")).compare(name, Qt::CaseInsensitive) == 0)
                return property;
        }
    }
    return nullptr;
}

// IDs are stored and looked up through this one function, because both sides must hash alike. The
// database's own hash is preferred, and HWStrToID serves only an object without a database.
quint32 TXMLClass::NameID(const QString& name)
{
    IHWInfoDB* db = GetDB();
    return db ? db->GetStringHash(name) : HWStrToID(name);
}

// A frame keeps only the ID made from its name, not the name itself, so the search compares
// hashes.
TXMLGUIFrameDef* TXMLClass::FindFrame(const QString& frameName)
{
    return ElementWithID<TXMLGUIFrameDef>(m_frames, NameID(frameName));
}

// Returns the frame, or null when the name is unknown. With a list given, the frame's controls are
// appended together with their IDs; entries already in the list stay.
IQuorClass* TXMLClass::GetGUIFrame(const QString& frameName, TObjectsList* list)
{
    TXMLGUIFrameDef* frame = FindFrame(frameName);
    if (frame && list) {
        THWDBObjectVector& controls = frame->GetControls();
        for (quint32 i = 0; i < controls.Size(); ++i)
            if (auto* control = ElementAt<TXMLGUIControlDef>(controls, i))
                list->Add(
                    TListObject(static_cast<IQuorClass*>(control), qint32(control->GetID()), QString()));
    }
    return frame;
}

// Yields 0 both for an unknown frame and for a frame without controls, so 0 alone does not tell
// the two apart.
quint32 TXMLClass::GetGUIFrameHash(const QString& frameName)
{
    TXMLGUIFrameDef* frame = FindFrame(frameName);
    return frame ? frame->GetHash(0) : 0;
}

// An unknown frame gives the text "0", whereas a known frame gives its Label even when that is
// empty.
QString TXMLClass::GetGUIFrameLabel(const QString& frameName)
{
    TXMLGUIFrameDef* frame = FindFrame(frameName);
    return frame ? xmlclass::Text(frame, QStringLiteral("Label")) : QStringLiteral("0");
}

void TXMLClass::CacheClassDef()
{
    // The direct parent is the container that holds the classes, and the root is the parent of
    // that container. Without either one, or without a map, nothing is cached.
    IBlockObject* container = GetParent();
    auto* root = container ? dynamic_cast<IHWInfoRoot*>(container->GetParent()) : nullptr;
    TGlobalDefBuffer* map = root ? root->GetXMLClassDefs() : nullptr;
    if (!map)
        return;
    // The definition is edited in place through this reference, under the upper-cased class name,
    // so caching the class again refreshes the same entry.
    TXMLClassDef& definition = (*map)[xmlclass::Text(this, QStringLiteral("ClassName")).toUpper()];
    definition.BlockFilterFlags = GetPropUInt32(QStringLiteral("BlockFilterFlags"));
    // The definition owns its groups: the groups of an earlier caching go now.
    definition.Groups.clear();
    for (quint32 g = 0; g < m_groups.Size(); ++g) {
        auto* source = ElementAt<TXMLPropertyGroup>(m_groups, g);
        if (!source)
            continue;
        auto group = std::make_unique<TXMLPropGroup>();
        group->Options = source->GetPropUInt32(QStringLiteral("Options"));
        group->Name = xmlclass::Text(source, QStringLiteral("Name"));
        group->ElemClass = xmlclass::Text(source, QStringLiteral("ElemClass"));
        group->ElemName = xmlclass::Text(source, QStringLiteral("ElemName"));
        group->ID = source->GetID();
        THWDBObjectVector& properties = source->GetProperties();
        group->Props.reserve(properties.Size());
        for (quint32 p = 0; p < properties.Size(); ++p)
            if (auto* property = ElementAt<TXMLProperty>(properties, p))
                group->Props.push_back(std::make_unique<TXMLPropDef>(
                    property, property->GetPropUInt32(QStringLiteral("UniqueID"))));
        // The ID is still readable here, because std::move alone moves nothing; the pointer
        // changes hands only in the assignment.
        definition.Groups[group->ID] = std::move(group);
    }
}

// All checks on the ID run before the insertion, so a refused element leaves no half-built group
// behind. Each refusal is reported and returns null, and the walker then keeps the class as the
// context.
TXMLPropertyGroup* TXMLClass::AddPropertyGroup(const QDomElement& element)
{
    // HWNotSet is the fallback for an absent attribute, but GetAttrInt also returns it for the
    // text "/", so both count as missing.
    const qint32 id = TXMLImport::GetAttrInt(element, QStringLiteral("ID"), HWNotSet, this);
    if (id == HWNotSet) {
        xmlclass::ReportImport(
            this, QStringLiteral("XML Class Def Property Group: XML attribute 'ID' is mandatory"), element);
        return nullptr;
    }
    // The unsigned comparison covers both ends of the range: -5 becomes 4294967291 and is refused
    // like 256, while 0 and 255 pass.
    if (quint32(id) >= quint32(GroupIDLimit)) {
        xmlclass::ReportImport(this, QStringLiteral("XML Class Def Property Group: ID is out of range (256)"),
                               element);
        return nullptr;
    }
    if (ElementWithID<TXMLPropertyGroup>(m_groups, quint32(id))) {
        xmlclass::ReportImport(
            this, QStringLiteral("XML Class Def Property Group: XML attribute 'ID' : value is not unique"), element);
        return nullptr;
    }
    auto* group = dynamic_cast<TXMLPropertyGroup*>(m_groups.InsertNew(0xFFFFFFFF));
    if (!group)
        return nullptr;
    group->SetID(quint32(id), sidNormal);
    QString name = TXMLImport::GetAttrString(element, QStringLiteral("name"));
    // A group without a name gets one from its ID, for example PROPGROUP_7 for ID 7.
    if (name.isEmpty())
        name = QStringLiteral("PROPGROUP_%1").arg(id);
    group->SetPropText(QStringLiteral("Name"), name);
    const QString elemClass = TXMLImport::GetAttrString(element, QStringLiteral("ElemClass")).toUpper();
    group->SetPropText(QStringLiteral("ElemClass"), elemClass);
    group->SetPropText(QStringLiteral("ElemName"),
                       TXMLImport::GetAttrString(element, QStringLiteral("elemname")));
    quint32 options = quint32(TXMLImport::GetAttrInt(element, QStringLiteral("Options"), 0, this));
    // A group with an element class is a sub-block whatever the Options attribute says; the other
    // option bits are kept.
    if (!elemClass.isEmpty())
        options |= TXMLPropertyGroup::xgoSubBlock;
    group->SetPropUInt32(QStringLiteral("Options"), options);
    return group;
}

// The upper-cased name enters the frame only as its ID. If two frames share a name, FindFrame
// returns the one that comes first in the container.
TXMLGUIFrameDef* TXMLClass::AddGUIFrame(const QDomElement& element)
{
    const QString name = TXMLImport::GetAttrString(element, QStringLiteral("name")).toUpper();
    const QString label = TXMLImport::GetAttrString(element, QStringLiteral("label"));
    auto* frame = dynamic_cast<TXMLGUIFrameDef*>(m_frames.InsertNew(0xFFFFFFFF));
    if (!frame)
        return nullptr;
    frame->SetID(NameID(name), sidNormal);
    frame->SetPropText(QStringLiteral("Label"), label);
    return frame;
}

void TXMLClass::RegisterPropertyName(const QString& key, TXMLProperty* property)
{
    // One key can stand for several properties. The set keeps each pointer once, so registering a
    // property again changes nothing.
    m_propertyNames[key].insert(property);
}

// Flags the properties registered under the key so far; one registered later is not reached by
// this call. An unknown key is ignored.
void TXMLClass::MarkReferencedProperties(const QString& key)
{
    const auto found = m_propertyNames.find(key);
    if (found == m_propertyNames.end())
        return;
    for (TXMLProperty* property : found->second)
        property->AddFlags(TXMLProperty::xpfReferenced);
}

TXMLClass* TXMLClass::AddXMLClass(THWInfoRoot* root, const QDomElement& element)
{
    if (!root)
        return nullptr;
    // The upper-cased name is both hashed and stored, so spellings that differ only in case mean
    // the same class.
    const QString name = TXMLImport::GetAttrString(element, QStringLiteral("classname")).toUpper();
    if (name.isEmpty()) {
        xmlclass::ReportImport(root, QStringLiteral("XML CLass definition requires 'classname' attribute"), element);
        return nullptr;
    }
    IHWInfoDB* db = root->GetDB();
    // This repeats the choice made in NameID, which needs an object and so cannot be called from a
    // static method.
    const quint32 id = db ? db->GetStringHash(name) : HWStrToID(name);
    THWDBObjectVector& classes = root->XMLClasses();
    if (auto* existing = ElementWithID<TXMLClass>(classes, id)) {
        // With the element: its file, line and XML say which definition is the second.
        const QString text = QStringLiteral("XML Definition of class <%1> does already exists!%2")
                                 .arg(name, TXMLImport::LineText(element));
        internal::Trace(0x2003, text);
        if (db)
            db->AddImportMessage(text, element);
        // The walker takes the existing class as the context for the children of the second
        // definition. Its groups therefore go through AddPropertyGroup on the first class, where a
        // repeated group ID is refused.
        return existing;
    }
    auto* xmlClass = dynamic_cast<TXMLClass*>(classes.InsertNew(0xFFFFFFFF));
    if (!xmlClass)
        return nullptr;
    xmlClass->SetID(id, sidNormal);
    xmlClass->SetPropText(QStringLiteral("ClassName"), name);
    // The root is passed as the object, so the attribute's text is expanded and evaluated in the
    // context of the data set.
    xmlClass->SetPropUInt32(
        QStringLiteral("BlockFilterFlags"),
        quint32(TXMLImport::GetAttrInt(element, QStringLiteral("blockfilterflags"), 0, root)));
    return xmlClass;
}

} // namespace Hwinfo_ns
