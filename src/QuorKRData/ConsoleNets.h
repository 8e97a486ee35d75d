#pragma once
// The console list of a device: one console per IO unit of part class 5,
// derived from the units and never entered by the user. The consoles exist
// whenever anyone walks the list: the first walk creates the missing ones.
// The IO units keep it current (read, class change, mixer change, deletion).
// Main thread only; walks hold the list's re-entrant lock.
#include "IConsoleNets.h"
#include "KRObjectVec.h"

#include "TBAutoLock.h"

namespace Krd_ns {

class IBaseDevice;
class TConsoleNet;

class TConsoleNets : public TKRObjectVec, public IConsoleNets
{
public:
    // The list's sibling ID inside its device.
    static constexpr quint32 DeviceChildID = 26;

    // A walk over the consoles: holds the list's lock for reading while it lives; the missing
    // consoles are created first.
    class TWalk
    {
    public:
        explicit TWalk(TConsoleNets* list);
        TWalk(const TWalk&) = delete;
        TWalk& operator=(const TWalk&) = delete;
        TElements::iterator begin() { return m_list->TBOBaseVector::Begin(); }
        TElements::iterator end() { return m_list->TBOBaseVector::End(); }

    private:
        TConsoleNets* m_list;
        Quorutil_ns::TBAutoLock m_lock;
    };

    TConsoleNets(Bo_ns::IBlockObject* parent, quint32 id = DeviceChildID);
    ~TConsoleNets() override;

    TWalk Walk() { return TWalk(this); }
    // The walks of the editors go through Walk as well.
    void FillList(Bo_ns::TObjectsList* list) override;
    Bo_ns::IBlockObject* FindFirst(const std::function<bool(Bo_ns::IBlockObject*)>& predicate) override;
    // What an editor calls to add a console: a unit of the dummy console part type is inserted,
    // and the console its appearance created is the result; null when none appeared.
    Bo_ns::IBlockObject* InsertNew(quint32 position) override;
    // Nothing when the filter asks for values only.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    // IConsoleNets
    IKRObjectVec* AsKRObjectVec() override { return this; }
    IConsoleNet* FindConsoleByUnit(IIOUnit* unit) override;
    void CreateDeviceConsoles(IIOUnit* unit) override;
    void RemoveConsoleOfUnit(IIOUnit* unit) override;
    void SetConsoleMixer(IIOUnit* unit, quint8 key) override;
    void OnUnitClassChanged(IIOUnit* unit, qint32 newClass, qint32 oldClass) override;
    void DeleteConsoleOfUnit(IIOUnit* unit) override;

    bool AreConsolesCreated() const { return m_created; }
    // The first ancestor that is a device, kept once found.
    IBaseDevice* GetOwningDevice();

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TConsoleNets"); }

private:
    // Appends a console bound to the unit, numbered after it and in the unit's mixer.
    TConsoleNet* CreateConsole(IIOUnit* unit);
    // The console of the unit among the consoles that exist, without creating any.
    TConsoleNet* ExistingConsoleOf(IIOUnit* unit);
    TConsoleNet* WalkToConsoleOf(IIOUnit* unit);

    bool m_created = false;
    IBaseDevice* m_device = nullptr;
};

} // namespace Krd_ns
