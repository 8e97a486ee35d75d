#pragma once
// One key (button) of a key carrier: a hardware key, a TFT soft button or a
// virtual key. What it does is its key function, whose XML class gives the
// key its properties. Main thread only.
#include "QuorClassID.h"

#include <QString>
#include <QtGlobal>

namespace Bo_ns {
class IQuorEditObject;
}

namespace Krd_ns {

class IKRObject;
class IKeyCarrier;
class ILogicIDProviding;

// {87111385-3019-4573-935D-583707606B50}
inline const Bo_ns::TQuorClassID* KeyClassID()
{
    static const Bo_ns::TQuorClassID id{0x87111385, 0x3019, 0x4573, 0x93, 0x5D, 0x58, 0x37, 0x07, 0x60, 0x6B, 0x50};
    return &id;
}

class IKey
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual const IKRObject* AsKRO() const = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;
    // The key's class is the function's ("UserDefined" and "KEYFUNCTION.USERDEFINED" alike, any case).
    virtual bool IsFunction(const QString& name) = 0;
    virtual quint16 GetFunctionID() = 0;
    virtual bool IsFunctionAllowed(quint16 functionID) = 0;
    virtual QString GetKeyName() = 0;
    virtual quint32 GetPanelKeyType() = 0;
    virtual QString GetPanelKeyTypeName() = 0;
    virtual IKeyCarrier* GetKeyCarrier() = 0;
    virtual quint8 GetColor(quint32 index) = 0;
    // The previous colour code index and flash come back through the arguments.
    virtual bool SetColor(quint32 index, quint8& colorIndex, quint8& flash) = 0;
    virtual quint64 GetAuthGroups() = 0;
    virtual quint32 GetColorCount() = 0;
    virtual bool SetKeyLogic(quint32 index, quint32 logic) = 0;
    virtual bool HasDisplay() = 0;
    virtual bool IsTFTSoftButton() = 0;
    virtual bool GetKeyLogic(quint32 index, quint32& logic) = 0;
    virtual quint32 GetLabelCount() = 0;
    virtual bool SetFunction(quint16 functionID) = 0;
    virtual bool AddColor() = 0;
    virtual bool DeleteColor(quint32 index) = 0;
    virtual bool AddLabel() = 0;
    virtual bool DeleteLabel(quint32 index) = 0;
    virtual bool MoveColor(quint32 index, qint8 step) = 0;
    virtual bool MoveLabel(quint32 index, qint8 step) = 0;
    virtual void SetLabelIfEmpty(const QString& text) = 0;
    virtual QString GetFunctionText() = 0;
    virtual bool AttachFunctionList() = 0;
    virtual void DetachFunctionList() = 0;
    virtual quint32 GetFunctionListCount() = 0;

    // The key as the old-data converters and the object filters see it.
    // Low 16 bits of "FunctionID".
    virtual quint32 GetKeyFunction() = 0;
    // On a fader carrier.
    virtual bool IsOnFader() = 0;
    // The part value "QUOR_HW_KEYTYPE" of the key's hardware part; 0x7FFFFFFF when it has none.
    virtual quint32 GetHWKeyType() = 0;
    // 8 TFT soft button ("pktTFTSoftBtn"), 11 virtual key ("pktVirtual").
    virtual quint32 GetKeyType() = 0;
    virtual QString GetKeyTypeName() = 0;

protected:
    virtual ~IKey() = default;
};

} // namespace Krd_ns
