#pragma once
// The project-object interface through which all other code uses a project
// data object. Main thread only.
#include <QString>
#include <QtGlobal>

#include <deque>

class QIODevice;

namespace Bo_ns {
class IBlockObject;
class IQuorClass;
class IQuorEditObject;
class IQuorResultInfos;
class IQuorTaggableObject;
class IValidateData;
class TBlockFilterVersion;
class TBVarString2;
class TObjectsList;
class TQuorPropertyManager;
} // namespace Bo_ns

namespace Hwinfo_ns {
class IHWInfoDB;
}

namespace Krd_ns {

class IAllocProvider;
class IBaseDevice;
class IIOUnit;
class IKRProject;
class ILinkSource;
class ILinkTarget;
class ILogicID;
class TBUnitItemIdent;

// One entry of an ID listing: kind 0 item ID, 1 audio input, 2 audio output,
// 3 logic ID, 4 pot ID.
struct TProvidedID
{
    quint32 ID = 0;
    quint32 Kind = 0;
    QString Text;
};
using TProvidedIDList = std::deque<TProvidedID>;

class IKRObject
{
public:
    virtual IBaseDevice* GetDevice() = 0;
    virtual IAllocProvider* GetAllocProvider() = 0;
    virtual IIOUnit* GetIOUnit() = 0;
    virtual IIOUnit* GetUnitByIdent(const TBUnitItemIdent& ident) = 0;
    virtual IKRProject* GetProject() const = 0;
    virtual QString GetPartName() = 0;
    virtual QString GetHWKey() = 0;
    // Constant lookup; a null object means this one.
    virtual quint32 GetConst(const QString& name, IKRObject* object, quint32 defaultValue) = 0;
    virtual quint32 GetConstValue(const QString& name, IKRObject* object, quint32 defaultValue) = 0;
    virtual Bo_ns::IBlockObject* AsBO() = 0;
    virtual const Bo_ns::IBlockObject* AsBO() const = 0;
    virtual Bo_ns::IQuorEditObject* AsEditObject() = 0;
    virtual const Bo_ns::IQuorEditObject* AsEditObject() const = 0;
    virtual Bo_ns::TQuorPropertyManager* AsPropertyManager() = 0;
    virtual Bo_ns::IValidateData* AsValidateData() = 0;
    virtual const Bo_ns::TQuorPropertyManager* AsPropertyManager() const = 0;
    virtual Bo_ns::IQuorClass* AsClass() = 0;
    virtual const Bo_ns::IQuorClass* AsClass() const = 0;
    virtual Bo_ns::IQuorTaggableObject* AsTaggable() = 0;
    virtual bool UpdateHWData(quint32 oldVersion, quint32 newVersion) = 0;
    // "%s %d %s": type name, index in the parent vector plus 1, raw label.
    // (Not const, unlike the edit object's display name, which is the default label.)
    virtual QString GetDisplayName() = 0;
    virtual quint32 GetPartClass() = 0;
    virtual Hwinfo_ns::IHWInfoDB* GetHWInfoDB() = 0;
    virtual Bo_ns::IBlockObject* GetTreeParent() = 0;
    virtual Bo_ns::TBVarString2* GetLabelValue() = 0;
    virtual QString GetTypeName() const = 0;
    virtual bool GetSearchProperties(Bo_ns::TObjectsList& list) = 0;
    virtual Bo_ns::IBlockObject* GetReferencedObject(const QString& name) = 0;
    virtual bool ValidData() = 0;
    virtual bool FixData(Bo_ns::IQuorResultInfos* results) = 0;
    virtual bool CheckLinkKind(ILinkSource* a, ILinkTarget* b) = 0;
    virtual bool CheckLinkOwner(ILinkSource* a, ILinkTarget* b) = 0;
    virtual bool CanFix() = 0;
    virtual bool WriteToStream(QIODevice* stream, const Bo_ns::TBlockFilterVersion* version) = 0;
    virtual bool ReadFromStream(QIODevice* stream, const Bo_ns::TBlockFilterVersion* version) = 0;
    virtual void ListProvidedIDs(TProvidedIDList& list, quint32 filter, bool recursive) = 0;
    // Whether the candidate source may be put into the logic reference this object owns.
    virtual bool IsLogicSourceAccepted(ILogicID* reference, ILogicID* candidate) = 0;

protected:
    ~IKRObject() = default;
};

// Encoder repair hooks: clear the object's pot ranges, then rebuild them.
class IFixEncoders
{
public:
    virtual void FixEncoders() = 0;
    virtual void FixEncoderLinks() = 0;

protected:
    ~IFixEncoders() = default;
};

} // namespace Krd_ns
