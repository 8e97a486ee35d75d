#include "ControlsStandin.h"

#include "QuorClassBroker.h"
#include "TEcListObject.h"

#include <QCursor>

#include <map>

namespace {

std::map<int, QCursor>& CursorTable()
{
    static std::map<int, QCursor> table;
    return table;
}

} // namespace

void RegisterControlTypes()
{
    if (Bo_ns::TQuorClassBroker* broker = Bo_ns::GetQuorClassBroker())
        broker->RegisterClass(&Quor_ctrls::TEcListObject::ClassID, &Quor_ctrls::TEcListObject::Create,
                              "Quor_ctrls::TEcListObject");
}

void UnregisterControlTypes()
{
    if (Bo_ns::TQuorClassBroker* broker = Bo_ns::GetQuorClassBroker())
        broker->UnregisterClass(&Quor_ctrls::TEcListObject::ClassID);
}

bool QuorResourceLoad()
{
    static const std::pair<int, Qt::CursorShape> cursors[] = {
        {kCursorPanOpenHand, Qt::OpenHandCursor},
        {kCursorPanClosedHand, Qt::ClosedHandCursor},
        {kCursorBuildAccepted, Qt::DragCopyCursor},
        {kCursorBuildRejected, Qt::ForbiddenCursor},
    };
    for (const auto& [number, shape] : cursors)
        CursorTable()[number] = QCursor(shape);
    return true;
}

QCursor QuorScreenCursor(int number)
{
    const auto found = CursorTable().find(number);
    return found != CursorTable().end() ? found->second : QCursor(Qt::ArrowCursor);
}
