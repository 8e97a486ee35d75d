#pragma once
// The definition of one kind of hardware part: its modes, function blocks,
// views, data-word properties and patches, with its name, labels, strip
// geometry and element counts. It also answers as the port view of a bare
// unit in its default mode.
#include "HWDBObjectVector.h"
#include "HWInfoClassIDs.h"
#include "HWInfoObject.h"
#include "IHWPartInfo.h"
#include "IUnitPortManager.h"

#include "BVarString2.h"

#include <QDomElement>

#include <compare>
#include <map>
#include <vector>

namespace Bo_ns {
class TListObject;
class TObjectsList;
} // namespace Bo_ns

namespace Hwinfo_ns {

class THWFctBlock;
class THWPartMode;
class THWPartView;
class THWPatch;
class THWProperty;

class THWPartInfo : public THWInfo, public IHWPartInfo, public IUnitPortManager
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWPartInfo;
    static constexpr quint16 NameMaxLength = 255;
    static constexpr quint16 LabelMaxLength = 4096;
    // At most this many 32-bit data words hold a part's property bits.
    static constexpr quint32 DataWordLimit = 16;

    // Container IDs of the stored form.
    enum : quint32
    {
        cidViews = 3,
        cidProperties = 4,
        cidFctBlocks = 5,
        cidPartModes = 6,
        cidPatches = 7,
    };

    explicit THWPartInfo(Bo_ns::IBlockObject* parent);
    ~THWPartInfo() override;

    QString GetLabel() override { return GetName(); }
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    // A part made as a new element starts with its default mode.
    void InitNew() override;
    Bo_ns::IBlockObject* GetBlockObject() override { return this; }

    // IHWPartInfo.
    IHWInfo* GetHWInfo() override { return this; }
    IHWInfo* GetHWInfoConst() override { return this; }
    IUnitPortManager* GetUnitPortManager() override { return this; }
    qint32 GetClass() override { return m_class; }
    qint32 GetTypeID() override { return m_typeID; }
    qint32 GetMode() override { return 0; }
    quint32 GetFctBlockBits() override;
    quint32 GetKeyCount() override { return m_metaKeyCount * quint32(m_stripCount); }
    quint32 GetDisplayCount() override { return m_metaDisplayCount * quint32(m_stripCount); }
    quint32 GetEncoderCount() override { return m_metaEncCount * quint32(m_stripCount); }
    quint32 GetMetaKeyCount() override { return m_metaKeyCount; }
    quint32 GetMetaDisplayCount() override { return m_metaDisplayCount; }
    quint32 GetMetaEncCount() override { return m_metaEncCount; }
    quint32 GetStripCount() override { return quint32(m_stripCount); }
    quint32 GetStripWidth() override { return quint32(m_stripWidth); }
    QString GetName() override { return m_name.GetText(); }
    QString GetDefaultLabel() override;
    QString GetWizardLabel() override;
    QString GetDescription(const quint32* modeID) override;
    quint32 GetMaxDataDWords() override { return m_maxDataDWords; }
    qint32 GetDefaultMode() override { return m_defaultMode; }
    quint32 GetDefaultFctBlockBits() override;
    IHWPartMode* FindModeByFctBlockBits(quint32 mask) override;
    TResourceValue GetBlockConst(const QString& name, quint32 mask) override;
    IHWInterface* GetInterface(quint32 id, quint32 mask) override;
    IHWPartView* GetView(quint32 id) override;
    bool IsInsertConnectExcluded() override;
    IHWInterface* ResolveInterface(IHWInterface* hwInterface) override { return hwInterface; }

    // IUnitPortManager: a bare part has no ports, gaps, device or sub units.
    QString GetInterfaceText(quint32) override { return QString(); }
    QString GetInterfacePeerText(quint32) override { return QString(); }
    bool HasGaps() override { return false; }
    // The value of the block const in the default mode's blocks.
    qint32 GetConstant(const QString& name) override;
    quint32 GetModeBits() override { return 0; }
    quint32 GetModeID() override { return 0; }
    quint32 GetPortByName(const QString&) override { return 0; }
    IHWInterface* TranslateInterface(IHWInterface* hwInterface) override { return hwInterface; }
    IUnitPortManager* GetConnectedPortManager(quint32) override { return nullptr; }
    int ListInterfacesOfType(const QString& typeName, Bo_ns::TObjectsList* list, quint32 flags) override;
    quint32 GetDeviceValue() override { return 0; }

    // Values, set by the data set's part reader and the element readers.
    void SetTypeID(qint32 typeID) { m_typeID = typeID; }
    void SetClass(qint32 unitClass) { m_class = unitClass; }
    void SetName(const QString& name) { m_name.SetText(name); }
    // Also the wizard label while that is empty.
    void SetDefaultLabel(const QString& label);
    void SetWizardLabel(const QString& label) { m_wizardLabel.SetText(label); }
    void SetDefaultMode(qint32 mode) { m_defaultMode = mode; }
    void SetStripCount(qint32 count) { m_stripCount = count; }
    void SetStripWidth(qint32 width) { m_stripWidth = width; }
    void SetMaxDataDWords(quint32 count) { m_maxDataDWords = count; }
    void SetMetaCounts(quint32 keys, quint32 displays, quint32 encoders);
    // Makes MaxDataDWords cover a property's words, up to the limit. False
    // when the words lie past the limit: the property would address words
    // no unit of the part has, so the caller refuses it.
    bool ReserveDataWords(quint32 dwIndex, quint32 dwCount);

    // The function block or mode with a sibling ID; null when missing.
    THWFctBlock* FindFctBlock(quint32 id);
    THWPartMode* FindPartMode(quint32 id);
    // Mode 0 "(default)" with every filter bit, made when missing.
    THWPartMode* EnsureDefaultMode();

    THWDBObjectVector& FctBlocks() { return m_fctBlocks; }
    THWDBObjectVector& Views() { return m_views; }
    THWDBObjectVector& Properties() { return m_properties; }
    THWDBObjectVector& PartModes() { return m_partModes; }
    THWDBObjectVector& Patches() { return m_patches; }

    // The mask bit of a function block: bit (ID mod 32).
    static quint32 FctBlockBit(quint32 blockID);

    // The elements of one kind (a function block's container ID) in the
    // blocks of the mask, each element ID once: the first block in block
    // order that holds an ID wins. With a list the list receives the result
    // {element, ID, ""}, which is kept for the next ask; without one only
    // the count is made and nothing is kept.
    int GetUniqueElems(quint32 kind, quint32 mask, Bo_ns::TObjectsList* list);
    // The element with the ID among that result; false when it has none.
    bool GetUniqueElement(quint32 kind, quint32 mask, quint32 id, Bo_ns::TListObject& element);
    // Appends the evaluated terms of the keyword's relation in the relation
    // lists of one kind over the blocks of the mask; the list's size.
    int GetUniqueElems(quint32 kind, const QString& keyword, quint32 mask, Bo_ns::TObjectsList& list);
    // Kept query results; they live as long as the part.
    size_t CachedQueryCount();

    // Readers of the XML import, with the part as context object.
    // A null element gives mode 0 "(default)".
    THWPartMode* AddPartMode(const QDomElement& element);
    THWFctBlock* AddPartFctBlock(const QDomElement& element);
    THWPartView* AddView(const QDomElement& element);
    THWPatch* AddPatch(const QDomElement& element);
    THWPartInfo* AddConfig(const QDomElement& element);
    using THWInfo::AddProperty;
    THWProperty* AddProperty(const QDomElement& element);
    // The block with the ID; block 0 "(default)" is made when missing.
    THWFctBlock* GetFctBlock(quint32 id);
    // The base block for an element of a block written directly in the part;
    // reported when there is none.
    THWFctBlock* BaseBlockFor(const QDomElement& element);

    // The pass after the import: mode and signal-list checks, then the
    // element totals and sub-part offsets.
    void AfterParsing();
    void CheckModes();
    // Sub-part connections and interface mappings, then the auto-connection
    // rules, for every mode; the first finding is reported and ends the check.
    bool ValidateSubParts();
    bool ValidateAutoConnect();
    void CheckSignalLists();
    void CreateMetaData(int depth);

private:
    void ReportImport(const QString& text, const QDomElement& element);
    void ReportAfterImport(const QString& text);
    // The elements of one container kind in the blocks of a mask, each ID once.
    std::vector<THWInfo*> ElementsOfBlocks(quint32 kind, quint32 mask);
    // The part of the data set with that type; null when none.
    THWPartInfo* PartOfType(quint32 type);
    // Whether the part has the interface in its default mode.
    static bool HasInterface(THWPartInfo* part, quint32 port);
    // The term values of an auto-connection keyword in the blocks of a mask.
    std::vector<qint32> AutoConnectTerms(const QString& keyword, quint32 mask);
    // The whole mask and the keyword itself are the key: masks that differ
    // in their high bits, and keywords with one hash, never share a result.
    struct TQueryKey
    {
        quint32 kind;
        quint32 mask;
        QString keyword;
        std::strong_ordering operator<=>(const TQueryKey& other) const;
        bool operator==(const TQueryKey& other) const = default;
    };

    int CollectUniqueElems(quint32 kind, quint32 mask, Bo_ns::TObjectsList* list);
    QString QueryIDText(const TQueryKey& key) const;

    THWDBObjectVector m_fctBlocks;
    THWDBObjectVector m_views;
    THWDBObjectVector m_properties;
    THWDBObjectVector m_partModes;
    THWDBObjectVector m_patches;
    Bo_ns::TBVarString2 m_name;
    Bo_ns::TBVarString2 m_defaultLabel;
    Bo_ns::TBVarString2 m_wizardLabel;
    qint32 m_class = 0;
    qint32 m_stripCount = 1;
    qint32 m_typeID = 0;
    qint32 m_stripWidth = 400;
    quint32 m_metaKeyCount = 0;
    quint32 m_metaDisplayCount = 0;
    quint32 m_metaEncCount = 0;
    qint32 m_defaultMode = 0;
    quint32 m_maxDataDWords = 0;
    std::map<TQueryKey, Bo_ns::TObjectsList> m_queryCache;
};

} // namespace Hwinfo_ns
