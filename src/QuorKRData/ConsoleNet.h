#pragma once
// One console of a device: the project-side handle of a console unit (an IO
// unit of part class 5). It follows its unit: its sibling ID is the unit's
// number, its label the unit's label, and renaming it renames the unit. It
// belongs to one virtual mixer through "MixerID" and answers which units are
// mounted on the console unit. The console does not own its unit.
// Main thread only.
#include "IConsoleNet.h"
#include "BlockObject.h"
#include "KRObject.h"
#include "VirtualMixerVirtualChild.h"

#include <memory>

namespace Bo_ns {
class TObjectsList;
}

namespace Krd_ns {

class TConsoleNet : public TKRObject, public TVirtualMixerVirtualChild, public IConsoleNet
{
public:
    // {60C53CE4-C880-47C6-ABC8-795FF5F4CC48}
    static const Bo_ns::TQuorClassID ClassID;
    // Part class codes of the units a console deals with.
    static constexpr qint32 ConsoleUnitClass = 5;
    static constexpr qint32 FaderModuleClass = 1;
    static constexpr qint32 ModuleWithoutFaderClass = 2;
    static constexpr qint32 SubPartClass = 7;

    explicit TConsoleNet(Bo_ns::IBlockObject* parent);
    ~TConsoleNet() override;

    // The edit object's names are the unit's while one is bound.
    QString GetName() const override;
    QString GetDisplayName() const override;
    using TKRObject::GetDisplayName;
    QString GetTypeName() const override { return QStringLiteral("Console"); }
    QString GetLabel() const override;
    // Renames the console unit; false without one.
    bool SetLabel(const QString& text) override;
    // The configurable sub-parts again from the hardware database.
    bool UpdateHWData(quint32 oldVersion, quint32 newVersion) override;
    // The unit's display text, or "Console %d" with the console's sibling ID when that is empty
    // or no unit is bound.
    QString GetDisplayText() override;

    // IConsoleNet
    IKRObject* AsKRObject() override { return this; }
    IVirtualMixerVirtualChild* AsVirtualMixerChild() override { return this; }
    quint32 GetSubMountedUnits(IIOUnit* unit, Bo_ns::TObjectsList* list, bool withSubParts) override;
    // The bound unit while it lives (see m_unitHandle).
    IIOUnit* GetConsoleUnit() override;

    // Sets "MixerID" through the property manager; true when that succeeded.
    bool SetMixerID(quint8 key);
    // IVirtualMixerVirtualChild
    bool SetMixerKey(quint8 key) override { return SetMixerID(key); }
    IVirtualMixer* GetVirtualMixer() override;

    void BindUnit(IIOUnit* unit);
    // A unit's number: its sibling ID in the device's unit list; 0 for none.
    static quint32 UnitNumber(IIOUnit* unit);
    // The part types that may be mounted on the console unit and are configured with it.
    const Bo_ns::TObjectsList* GetSubParts() const { return m_subParts.get(); }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TConsoleNet"); }

private:
    void RefreshSubParts();

    IIOUnit* m_unit = nullptr;
    // The unit's block object with its serial, asked of the instance registry before the unit is
    // used: an undo writes the device's units back as objects of their own, and this console,
    // made for the unit that went, must not reach it, nor a new object built where it stood.
    // Not checked for a unit that is no block object of its own.
    Bo_ns::TBlockObjectHandle m_unitHandle;
    bool m_unitChecked = false;
    std::unique_ptr<Bo_ns::TObjectsList> m_subParts;
};

} // namespace Krd_ns
