/*
 * Supplies light implementations of the project interfaces, with answers that come from public
 * fields or are fixed. Most classes join TFakeObject, a real TKRObject with an ID and properties,
 * to one interface, and AsKRO leads from the interface back to that object. TWithProps adds
 * integer properties to a base class, so code that reads by property name finds what the test put
 * there. TFakeWizard and TFakeDevice derive from the real classes instead and override selected
 * queries, leaving the rest of the behaviour in place. Tests set the fields or call AddInt before
 * running the code they check.
 */
#pragma once
// Small project objects that play keys, TFT controls, buses, fader channels,
// devices and the wizard data for the reference filters, converters and
// generators, with integer properties set by the test.
#include "TFTControlDouble.h"
#include "TFTViewDouble.h"
#include "ISumBus.h"
#include "IItemIDProvider.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "ITalkbackSystem.h"
#include "BaseDevice.h"
#include "KRObjectVec.h"
#include "IIOUnit.h"
#include <map>
#include <vector>
#include "WizardData.h"
#include "GlobalData.h"
#include "IFaderCh.h"
#include "IFixedProc.h"
#include "GlobalResource.h"
#include "IEncoder.h"
#include "BUnitItemIdent.h"
#include "IKey.h"
#include "IOUnit.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "KRObject.h"
#include "LogicProviderID.h"
#include "LevelDetect.h"
#include "Selector.h"

#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

#include <deque>

namespace krtest {

using namespace Krd_ns;
using namespace Bo_ns;

// Keeps the storage of its properties itself, next to whatever Base holds, and inherits Base's
// constructors.
template <class Base> class TWithProps : public Base
{
public:
    using Base::Base;
    // A 32-bit integer property holding the value.
    void AddInt(const QString& name, qint32 value)
    {
        // The property keeps the address of this element, so it must never move. The unsigned
        // storage holds the bit pattern: -5 is kept as 0xFFFFFFFB and read back through the VT_I4
        // type as -5.
        m_values.push_back(quint32(value));
        // The range covers all of qint32. The minimum is written as -2147483647 - 1 because the
        // literal 2147483648 does not fit an int.
        TQuorPropertyInfoTypesEx d(name, ttyp(TQuorPropertyData::VT_I4, qint32(0), qint32(-2147483647 - 1),
                                              qint32(2147483647)),
                                   tstor(&m_values.back(), 0, 32), taccDirect(), tpresDefault());
        // The name is looked up through this because Base is a template parameter; unqualified,
        // the compiler would not search it.
        this->CreateProperties(&d, 1, FIXED_PROP_GROUP);
        this->SetPropInt32(name, value);
    }

private:
    // A deque keeps references to its elements valid when push_back adds more. A vector could move
    // them on growth and leave earlier properties pointing at freed memory.
    std::deque<quint32> m_values;
};

class TFakeObject : public TWithProps<TKRObject>
{
public:
    explicit TFakeObject(IBlockObject* parent, quint32 id = 0) : TWithProps<TKRObject>(parent, id, false, 0) {}
};

// The fields below decide the function, types and fader state; setters for colours, labels and
// functions refuse and change nothing.
class TFakeKey : public TFakeObject, public IKey
{
public:
    using TFakeObject::TFakeObject;
    // What the converters and filters ask.
    quint32 GetKeyFunction() override { return function; }
    bool IsOnFader() override { return onFader; }
    // The rest of a key, not asked by them.
    IKRObject* AsKRO() override { return this; }
    const IKRObject* AsKRO() const override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return nullptr; }
    bool IsFunction(const QString&) override { return false; }
    // Cut to 16 bits, unlike GetKeyFunction: a function of 0x12345 gives 0x2345 here.
    quint16 GetFunctionID() override { return quint16(function); }
    bool IsFunctionAllowed(quint16) override { return false; }
    QString GetKeyName() override { return QString(); }
    quint32 GetPanelKeyType() override { return keyType; }
    QString GetPanelKeyTypeName() override { return typeName; }
    IKeyCarrier* GetKeyCarrier() override { return nullptr; }
    quint8 GetColor(quint32) override { return 0; }
    bool SetColor(quint32, quint8&, quint8&) override { return false; }
    quint64 GetAuthGroups() override { return 0; }
    quint32 GetColorCount() override { return 0; }
    bool SetKeyLogic(quint32, quint32) override { return false; }
    bool HasDisplay() override { return false; }
    // Follows keyType, so a test makes a soft button by setting it to 8; there is no separate
    // flag.
    bool IsTFTSoftButton() override { return keyType == 8; }
    bool GetKeyLogic(quint32, quint32&) override { return false; }
    quint32 GetLabelCount() override { return 0; }
    bool SetFunction(quint16) override { return false; }
    bool AddColor() override { return false; }
    bool DeleteColor(quint32) override { return false; }
    bool AddLabel() override { return false; }
    bool DeleteLabel(quint32) override { return false; }
    bool MoveColor(quint32, qint8) override { return false; }
    bool MoveLabel(quint32, qint8) override { return false; }
    void SetLabelIfEmpty(const QString&) override {}
    QString GetFunctionText() override { return QString(); }
    bool AttachFunctionList() override { return false; }
    void DetachFunctionList() override {}
    quint32 GetFunctionListCount() override { return 0; }
    // Comes from its own field, whose default differs from keyType's 0, so code that mixes up the
    // two types gets a different number.
    quint32 GetHWKeyType() override { return hwKeyType; }
    quint32 GetKeyType() override { return keyType; }
    QString GetKeyTypeName() override { return typeName; }

    quint32 function = 0;
    bool onFader = false;
    quint32 hwKeyType = 0x7FFFFFFF;
    quint32 keyType = 0;
    QString typeName;
};

// Takes its control answers from TTFTControlDouble and its ID and properties from TFakeObject.
class TFakeTFTControl : public TFakeObject, public TTFTControlDouble
{
public:
    explicit TFakeTFTControl(IBlockObject* parent, quint32 id = 0) : TFakeObject(parent, id) {}
    IKRObject* AsKRO() override { return this; }
};

class TFakeTFTView : public TFakeObject, public TTFTViewDouble
{
public:
    using TFakeObject::TFakeObject;
    IKRObject* AsKRO() override { return this; }
};

class TFakeSelector : public TFakeObject, public ISelector
{
public:
    using TFakeObject::TFakeObject;
    ISignalProvidingObject* AsSignalProvidingObject() override { return nullptr; }
    IKRObject* AsKRO() override { return this; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override { return nullptr; }
};

class TFakeEncoder : public TFakeObject, public IEncoder
{
public:
    using TFakeObject::TFakeObject;
    // Gives the object's own label whatever the flag says.
    QString GetEncoderLabel(bool) override { return GetLabel(); }
    IKRObject* AsKRO() override { return this; }
    quint32 GetAddrOffset() override { return 0; }
    IPotProviderID* GetPotProvider() override { return nullptr; }
    quint32 GetLocalNumber(quint32) override { return 0; }
    // Declaring this hides the GetIOUnit that TFakeObject inherits; the using line below makes it
    // callable again.
    IIOUnit* GetIOUnit(bool) override { return nullptr; }
    quint32 GetPotType() override { return 0; }
    using TFakeObject::GetIOUnit;
};

// Stands for the talkback system where only its type counts.
class TFakeTalkback : public TFakeObject, public ITalkbackSystem
{
public:
    using TFakeObject::TFakeObject;
    IKRObject* AsKRO() override { return this; }
    IBaseDevice* GetMatrixDevice() override { return nullptr; }
    ITalkbackMatrix* GetMatrix() override { return nullptr; }
    quint32 GetKeyColorCount() override { return 0; }
    quint8 GetKeyColor(quint32) override { return 0; }
    quint32 GetMaxTalkbackSize() override { return 0; }
    void SetKeyColor(quint32, quint8) override {}
    IKRObject* GetKeyColors() override { return nullptr; }
    void ImportMatrix(ITalkbackSystem*, QString&) override {}
    void Reinit() override {}
};

// A global resource whose number is its sibling ID.
class TFakeGlobalResource : public TFakeObject, public IGlobalResource
{
public:
    using TFakeObject::TFakeObject;
    IKRObject* AsKRO() override { return this; }
    TKRObjectVec* GetSubscribers() override { return nullptr; }
    IBaseDevice* GetMasterDevice() override { return nullptr; }
    TSubscriber* GetSubscriber(quint32) override { return nullptr; }
    bool SetStateText(quint32, const QString&) override { return false; }
    QString GetStateText(quint32) override { return QString(); }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return nullptr; }
};

// Reports itself as virtual and without a part: ID, type and mode are 0, and the type cannot be
// set.
class TFakeIOUnit : public TFakeObject, public IIOUnit
{
public:
    using TFakeObject::TFakeObject;
    bool IsVirtual() override { return true; }
    quint32 GetHWPartID() override { return 0; }
    quint32 GetPartType() override { return 0; }
    quint32 GetPartMode() override { return 0; }
    bool SetPartType(quint32, const quint32*, void*, void*) override { return false; }
    QString GetUnitName() override { return QString(); }
};

class TFakeMixerChild : public TFakeObject, public IVirtualMixerVirtualChild
{
public:
    using TFakeObject::TFakeObject;
    quint8 GetMixerKey() override { return mixerKey; }
    // Refuses the change, so a test sets the mixerKey field instead.
    bool SetMixerKey(quint8) override { return false; }
    IVirtualMixer* GetVirtualMixer() override { return nullptr; }
    // Starts at 255, the key that FaderTest expects of a new fader.
    quint8 mixerKey = 255;
};

class TFakeFaderCh : public TFakeMixerChild, public IFaderCh
{
public:
    using TFakeMixerChild::TFakeMixerChild;
    IKRObject* AsKRO() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return nullptr; }
    IPotIDProviding* AsPotIDProviding() override { return nullptr; }
    IFader* GetFader(quint32& layer) override
    {
        // Clears the caller's layer along with the null result, so no stale number remains.
        // FaderTest expects the same pair from a channel that is on no fader.
        layer = 0;
        return nullptr;
    }
    // The base already implements the mixer child, so mixerKey is what callers see through this
    // pointer.
    IVirtualMixerVirtualChild* AsMixerChild() override { return this; }
    bool SetCleanFeed(bool, bool) override { return false; }
    Bo_ns::TBVIVector<TAudioID>* GetMCSources() override { return nullptr; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return nullptr; }
};

class TFakeSumBus : public TFakeMixerChild, public ISumBus
{
public:
    using TFakeMixerChild::TFakeMixerChild;
    quint32 GetBusType() override { return busType; }
    // Set by the test; 0 until then.
    quint32 busType = 0;
};

class TFakeLevelDetect : public TFakeObject, public ILevelDetect
{
public:
    using TFakeObject::TFakeObject;
    IKRObject* AsKRO() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return nullptr; }
    Bo_ns::TBVIVector<TAudioID>* GetMCSources() override { return nullptr; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return nullptr; }
    int SetMCSource(quint32, const TAudioID&) override { return 0; }
};

class TFakeFixedProc : public TFakeObject, public IFixedProc
{
public:
    using TFakeObject::TFakeObject;
    ISignalProvidingObject* AsSignalProvider() override { return nullptr; }
    IKRObject* AsKRO() override { return this; }
    TKRObjectVec* GetFunctions() override { return nullptr; }
    // Knows one function at most. As functionKind starts at 0, a question for type 0 answers 1
    // until the test sets another kind.
    quint32 CountFunctionsOfType(quint32 type) override { return type == functionKind ? 1 : 0; }
    quint32 functionKind = 0;
};

class TFakeWizard : public TWizardData
{
public:
    // The base constructor takes no ID, so it is set afterwards.
    TFakeWizard(IBlockObject* parent, quint32 id) : TWizardData(parent) { SetID(id, 0); }
    // Independent of the size of modules, so a test has to keep the two in step.
    quint32 GetMaxMultiIOBoxes(quint32) override { return places; }
    IIOUnit* GetMultiIOBox(quint32 place) override
    {
        // The bounds check comes first, so a place beyond the vector gives null instead of reading
        // past its end. With modules {0, 5, 0}, place 1 gives the box, and places 0, 2 and 3 give
        // null. The nonzero value just marks the place as filled.
        return place < modules.size() && modules[place] != 0 ? &box : nullptr;
    }
    // Exactly one part type matches; with the default, that is type 0.
    bool IsWizardPartType(quint32 partType) override { return partType == usedPartType; }
    // Shared by all filled places, so callers cannot tell places apart by the pointer. It has no
    // parent.
    TFakeIOUnit box{nullptr, 0};
    quint32 places = 0;
    std::vector<quint32> modules; // index = place; index 0 unused
    quint32 usedPartType = 0;
};

class TFakeDevice : public TWithProps<TBaseDevice>
{
public:
    TFakeDevice(IBlockObject* parent, quint32 id) : TWithProps<TBaseDevice>(parent) { SetID(id, 0); }
    // Cut to 8 bits: a kind of 0x102 is reported as 2.
    quint8 GetDeviceKind() override { return quint8(kind); }
    // Part type 7999 reports emberUnits and other types report 0. The second argument does not
    // narrow the count.
    quint32 CountUnitsOfPartType(quint32 partType, qint32) override { return partType == 7999 ? emberUnits : 0; }
    quint32 CountGlobalLabelsOfDevice() override { return globalLabels; }
    using TWithProps<TBaseDevice>::GetConst; // the hardware database's look-up stays as it is
    quint32 GetConst(const QString& name, IKRObject* object, quint32 defaultValue) override
    {
        // The name is turned to upper case before the search, so "abc" finds an entry stored as
        // "ABC", while an entry stored as "abc" is never found. A miss goes on to TBaseDevice with
        // the caller's default, so consts overrides single values and need not be complete.
        auto it = consts.find(name.toUpper());
        return it != consts.end() ? it->second : TWithProps<TBaseDevice>::GetConst(name, object, defaultValue);
    }
    IBlockObject* GetTFTView(quint32 number) override
    {
        auto it = views.find(number);
        // An unknown number gives null, and so does one entered with a null view.
        return it == views.end() ? nullptr : it->second;
    }
    IAudio* GetAudio() override { return nullptr; }
    bool HasWidescreenUnit() override { return wide; }

    quint32 kind = 0;
    quint32 emberUnits = 0;
    quint32 globalLabels = 0;
    std::map<QString, quint32> consts; // by upper-case name
    bool wide = false;
    // Holds plain pointers and owns nothing, so the views must stay alive while the device can be
    // asked for them.
    std::map<quint32, IBlockObject*> views;
};

} // namespace krtest
