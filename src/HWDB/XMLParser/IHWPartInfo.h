#pragma once
// The definition of one kind of hardware part as its users read it.
#include "ResourceValue.h"

#include <QString>

namespace Hwinfo_ns {

class IHWInfo;
class IHWInterface;
class IHWPartMode;
class IHWPartView;
class IUnitPortManager;

class IHWPartInfo
{
public:
    virtual IHWInfo* GetHWInfo() = 0;
    virtual IHWInfo* GetHWInfoConst() = 0;
    virtual IUnitPortManager* GetUnitPortManager() = 0;
    virtual qint32 GetClass() = 0;
    virtual qint32 GetTypeID() = 0;
    // Always 0: a definition stands for its default mode.
    virtual qint32 GetMode() = 0;
    // Bit (ID mod 32) of every function block.
    virtual quint32 GetFctBlockBits() = 0;
    // The per-strip counts times the strip count.
    virtual quint32 GetKeyCount() = 0;
    virtual quint32 GetDisplayCount() = 0;
    virtual quint32 GetEncoderCount() = 0;
    virtual quint32 GetMetaKeyCount() = 0;
    virtual quint32 GetMetaDisplayCount() = 0;
    virtual quint32 GetMetaEncCount() = 0;
    virtual quint32 GetStripCount() = 0;
    virtual quint32 GetStripWidth() = 0;
    virtual QString GetName() = 0;
    // Their own text when not empty, else the name.
    virtual QString GetDefaultLabel() = 0;
    virtual QString GetWizardLabel() = 0;
    // The alternative description of the mode when it has one, else the
    // part's "Description".
    virtual QString GetDescription(const quint32* modeID) = 0;
    virtual quint32 GetMaxDataDWords() = 0;
    virtual qint32 GetDefaultMode() = 0;
    // The active blocks of the default mode; 1 when that mode is missing.
    virtual quint32 GetDefaultFctBlockBits() = 0;
    // The first mode whose active blocks match the mask under its BitFilter.
    virtual IHWPartMode* FindModeByFctBlockBits(quint32 mask) = 0;
    // The first valid const of the name among the blocks of the mask, in
    // block order; undefined when none has it.
    virtual TResourceValue GetBlockConst(const QString& name, quint32 mask) = 0;
    // The interface with the ID among the unique interfaces of the mask.
    virtual IHWInterface* GetInterface(quint32 id, quint32 mask) = 0;
    virtual IHWPartView* GetView(quint32 id) = 0;
    // Whether an interface type of the default mode is among the data set's
    // terms of "No_InsertConnect_IntfTypes".
    virtual bool IsInsertConnectExcluded() = 0;
    virtual IHWInterface* ResolveInterface(IHWInterface* hwInterface) = 0;

protected:
    ~IHWPartInfo() = default;
};

} // namespace Hwinfo_ns
