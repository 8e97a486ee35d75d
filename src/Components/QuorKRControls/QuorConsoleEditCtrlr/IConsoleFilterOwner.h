#pragma once
// What the console editor offers its background filter runs: the console being edited with its
// mount interfaces and the allowed item statuses to copy from, the busy flag that keeps the
// compatible-parts run idle while console types are filtered, and the delivery of the groups.
// Main thread only.
#include "TConsoleGroup.h"

#include <QString>
#include <QtGlobal>

namespace Bo_ns {
class TObjectsList;
}
namespace Krd_ns {
class IIOUnit;
}

class IConsoleFilterOwner
{
public:
    virtual Krd_ns::IIOUnit* GetConsoleUnit() const = 0;
    virtual const Bo_ns::TObjectsList& GetConsoleMountInterfaces() const = 0;
    virtual quint32 GetItemStatusFilter() const = 0;
    virtual void SetInterchangeFilterBusy(bool busy) = 0;
    virtual void UpdateAvailableConsolesEnd(const QString& groupName, const TConsoleGroups& groups) = 0;

protected:
    ~IConsoleFilterOwner() = default;
};
