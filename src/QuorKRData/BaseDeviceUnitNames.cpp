// Units named by the hardware database's defines, as a guided set-up inserts them, and the
// listing of a device's units by label.
#include "BaseDevice.h"
#include "IIOUnit.h"

#include "IHWInfoDB.h"
#include "ListObject.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// "X_AB_C" is instance "C" of part "X_AB"; a name with a single "_" is the part itself.
QString PartNameOf(const QString& name)
{
    const qsizetype first = name.indexOf(u'_');
    if (first < 0)
        return name;
    const QString rest = name.mid(first + 1);
    const qsizetype last = rest.lastIndexOf(u'_');
    return last < 0 ? name : name.left(first + 1) + rest.left(last);
}

} // namespace

IIOUnit* TBaseDevice::InsertIOUnitByName(const QString& name, const QString& group, const QString& label)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::TResourceValue type;
    if (db && !name.isEmpty())
        type = db->GetConstByName(PartNameOf(name));
    const quint32 partType = type.Kind == Hwinfo_ns::TResourceValue::rvkDefine ? quint32(type.Value) : 0;
    // Without a number define the lowest free number is taken.
    const quint32 unitID = db ? quint32(db->GetIDConst(name, group)) : 0;
    IIOUnit* unit = InsertIOUnit(partType, unitID);
    if (unit && !label.isEmpty())
        unit->AsKRO()->GetLabelValue()->SetText(label);
    return unit;
}

IIOUnit* TBaseDevice::InsertConnectedIOUnitByName(IIOUnit* target, const QString& name, const QString& group)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    const quint32 port = db ? quint32(db->GetPortConst(name, group)) : 0;
    IIOUnit* unit = InsertIOUnitByName(name, group, QString());
    if (unit)
        ConnectTwoPartsInterfaces(unit, target, port, false);
    return unit;
}

void ListIOUnitsOfDevice(IBaseDevice* device, TObjectsList* list)
{
    if (!device || !list)
        return;
    for (IIOUnit* unit : device->GetIOUnits()) {
        IKRObject* object = unit ? unit->AsKRO() : nullptr;
        if (!object)
            continue;
        TListObject entry(qint32(object->AsBO()->GetID()), unit->GetUnitName(), unit->GetPartType());
        entry.SetObject(object->GetLabelValue(), false);
        list->Add(entry);
    }
}

} // namespace Krd_ns
