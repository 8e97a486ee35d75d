#pragma once
// The base class of every persistent data class of a project: a node of the
// block-object tree with named properties, an edit-object face, constant
// lookup through the hardware configuration, tags, copying through streams,
// and the validation and correction passes over its tree. Data classes
// derive from it; it is never created on its own. Main thread only.
#include "IKRObject.h"

#include "IHWConfigPart.h"

#include "BVarString2.h"
#include "BlockObject.h"
#include "IObjectTag.h"
#include "IValidateData.h"
#include "QuorClass.h"
#include "QuorEditObject.h"
#include "QuorPropertyManager.h"

#include <set>

namespace Bo_ns {
class IItemIDRefBase;
class IUndoManager;
} // namespace Bo_ns

namespace Krd_ns {

class TAudioID;
class TPotID;

class TKRObject : public Bo_ns::IQuorClass,
                  public Bo_ns::TBlockObject,
                  public Bo_ns::TQuorPropertyManager,
                  public Bo_ns::TQuorEditObject,
                  public Hwinfo_ns::IHWConfigPart,
                  public IFixEncoders,
                  public IKRObject,
                  public Bo_ns::IQuorTaggableObject,
                  public Bo_ns::IValidateData
{
public:
    // Label: at most 16 characters, options IsObjectLabel and NotifyOnChange.
    static constexpr quint16 LabelMaxLength = 16;
    static constexpr quint32 LabelOptions = 0x24;
    // Trace ids of the project objects.
    static constexpr quint32 TraceUpdated = 0x2005;
    static constexpr quint32 TraceConst = 0x2006;

    TKRObject(Bo_ns::IBlockObject* parent, quint32 id, bool flag, quint32 options);
    // The factory's form: class parameter 2, a decimal text, is the sibling ID.
    TKRObject(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);
    ~TKRObject() override;

    TKRObject(const TKRObject&) = delete;
    TKRObject& operator=(const TKRObject&) = delete;

    // IQuorClass
    bool Assign(Bo_ns::IQuorClass* source) override;

    // TBlockObject
    bool SetParent(Bo_ns::IBlockObject* parent) override;
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    void CopyFrom(Bo_ns::IBlockObject* source, const Bo_ns::TBlockFilterVersion* version) override;

    // IKRObject
    IBaseDevice* GetDevice() override;
    IAllocProvider* GetAllocProvider() override;
    IIOUnit* GetIOUnit() override;
    IIOUnit* GetUnitByIdent(const TBUnitItemIdent& ident) override;
    IKRProject* GetProject() const override { return m_project; }
    QString GetPartName() override;
    QString GetHWKey() override { return QString(); }
    quint32 GetConst(const QString& name, IKRObject* object, quint32 defaultValue) override;
    quint32 GetConstValue(const QString& name, IKRObject* object, quint32 defaultValue) override;
    Bo_ns::IBlockObject* AsBO() override { return this; }
    const Bo_ns::IBlockObject* AsBO() const override { return this; }
    Bo_ns::IQuorEditObject* AsEditObject() override { return this; }
    const Bo_ns::IQuorEditObject* AsEditObject() const override { return this; }
    Bo_ns::TQuorPropertyManager* AsPropertyManager() override { return this; }
    Bo_ns::IValidateData* AsValidateData() override { return this; }
    const Bo_ns::TQuorPropertyManager* AsPropertyManager() const override { return this; }
    Bo_ns::IQuorClass* AsClass() override { return this; }
    const Bo_ns::IQuorClass* AsClass() const override { return this; }
    Bo_ns::IQuorTaggableObject* AsTaggable() override { return this; }
    bool UpdateHWData(quint32 oldVersion, quint32 newVersion) override;
    QString GetDisplayName() override;
    // The display name asked for one of the object's parts (a value or a provider it holds);
    // the base ignores the part. Objects with named parts override it.
    virtual QString GetDisplayName(const void* subObject);
    quint32 GetPartClass() override { return 0; }
    Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override;
    Bo_ns::IBlockObject* GetTreeParent() override;
    Bo_ns::TBVarString2* GetLabelValue() override { return &m_label; }
    QString GetTypeName() const override { return QString(); }
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
    Bo_ns::IBlockObject* GetReferencedObject(const QString& name) override;
    bool ValidData() override;
    bool FixData(Bo_ns::IQuorResultInfos* results) override;
    bool CheckLinkKind(ILinkSource* a, ILinkTarget* b) override;
    bool CheckLinkOwner(ILinkSource* a, ILinkTarget* b) override;
    // The link rule: the reference is the link's source side, the candidate its target side.
    bool IsLogicSourceAccepted(ILogicID* reference, ILogicID* candidate) override;
    bool CanFix() override { return true; }
    bool WriteToStream(QIODevice* stream, const Bo_ns::TBlockFilterVersion* version) override;
    bool ReadFromStream(QIODevice* stream, const Bo_ns::TBlockFilterVersion* version) override;
    void ListProvidedIDs(TProvidedIDList& list, quint32 filter, bool recursive) override;

    // The hardware-configuration part: the database's evaluator asks the
    // constant lookup without a default (0 when no source holds the name).
    qint32 GetConst(const QString& name, quint32 flags) override;
    // The fitter's messages name the object by its name.
    QString GetDisplayText() override { return GetName(); }
    virtual quint32 GetPartKind() { return 0; }
    virtual quint32 GetPartVariant() { return 0; }
    virtual quint32 GetPartIndex() { return GetID(); }

    // IFixEncoders
    void FixEncoders() override {}
    void FixEncoderLinks() override {}

    // IQuorTaggableObject
    Bo_ns::IObjectTag* GetObjectTag(bool create) override;
    bool RemoveEmptyObjectTag() override;
    bool IsTaggable() override;
    bool HasObjectTag() override;
    bool DeleteObjectTag() override;

    // IValidateData: always valid, nothing to fix, the object's path.
    int Validate() override { return vdValid; }
    int Fix(Bo_ns::TQuorResultInfo*, int) override { return 0; }
    bool GetOwnerUID(Bo_ns::TUID& path) override;

    // IQuorEditObject: the name is the label, the display name the default label.
    QString GetName() const override;
    QString GetDisplayName() const override;
    bool SetName(const QString& name) override { return SetLabel(name); }
    void ReleaseEditObject(Bo_ns::IQuorEditObject* source) override { AssignFrom(source); }
    // A paste hands the copied object here: the object takes its values (AssignFrom).
    int AssignEditObject(Bo_ns::IQuorEditObject* source) override;
    void* GetEditData() const override { return &LabelValue(); }
    quint32 GetEditObjectFlags() const override { return 0; }

    // Own operations.
    virtual Bo_ns::IUndoManager* GetUndoManager();
    // The data upgrade of a read object: its values from the stored version to the program's.
    virtual void UpgradeLoadedData(Bo_ns::TBlockFilter* filter);
    virtual void OnAfterIO(Bo_ns::TBlockFilter*) {}
    virtual QString GetLabel() const;
    virtual QString GetDefaultLabel() const;
    // True for objects whose label the user always gives by hand.
    virtual bool HasUserLabel() const { return false; }
    virtual bool SetLabel(const QString& text);
    virtual void AssignFrom(Bo_ns::IQuorEditObject*) {}
    virtual bool CanUpdateHWData(quint32, quint32) { return true; }
    virtual void UpdateHWDataTree(quint32 oldVersion, quint32 newVersion);
    virtual quint32 GetHWUpdateSteps() { return 0; }
    virtual quint32 CountHWUpdateSteps();
    virtual bool UpgradeHWData(quint32 oldVersion, quint32 newVersion);
    virtual quint32 GetHWFlags() { return 0; }
    virtual QString GetHWText() { return QString(); }
    // The number of objects of the subtree, for the project's statistics: the object and what its
    // child objects (and the elements of its child vectors) count.
    virtual quint32 CountObjects();

    Bo_ns::IItemIDRefBase* GetItemIDRefProperty(const QString& name);
    // The same through the memo of that name (see FindProperty with a memo).
    Bo_ns::IItemIDRefBase* GetItemIDRefProperty(const QString& name, TOwnPropertyMemo& memo);

    // Whether the object takes the candidate as the source of one of its audio references:
    // an unassigned candidate, or one of the object's own device. Classes narrow or widen it.
    virtual bool AcceptsAudioSource(const TAudioID& reference, const TAudioID& candidate);
    // Whether the object takes the candidate into one of its pot references; the base takes any.
    virtual bool IsPotSourceAccepted(const TPotID& reference, const TPotID& candidate);

    // The nearest ancestor, starting with the parent, that is a project
    // object of the class; null when none.
    static TKRObject* FindAncestorOfClass(IKRObject* object, const Bo_ns::TQuorClassID* classID);
    // The class IDs of the taggable classes, as the class factory registers
    // them; built on first use.
    static std::set<Bo_ns::TQuorClassID>& GetTaggableClasses();
    // Empties the set; the next use builds it again (the class factory's unregistration).
    static void FreeTaggableClasses();
    // The word list of properties that searches leave out; read once per process.
    static const QString& ExcludedSearchProperties();

protected:
    QString GetQualifiedClassName() const override;
    // The block "Values" (ID 1) holding every property of the object, or
    // nothing; the stored form of the simple data classes.
    qint16 DoIOValuesBlock(Bo_ns::TBlockFilter* filter, bool withProperties);
    // Re-reads the project from the root of the tree.
    void TakeProjectFromRoot();
    // The project root's constructor sets itself.
    void SetProject(IKRProject* project) { m_project = project; }
    // The value the class answers as its label: a class whose label is one of
    // its properties (the project's Title) is named, renamed and shown by it.
    Bo_ns::TBVarString2& LabelValue() const { return *const_cast<TKRObject*>(this)->GetLabelValue(); }

private:
    IKRProject* m_project = nullptr;
    Bo_ns::TBVarString2 m_label;
};

} // namespace Krd_ns
