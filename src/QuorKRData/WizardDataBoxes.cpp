#include "WizardData.h"

namespace Krd_ns {

bool TWizardData::ChangeCoreType(quint32)
{
    return false;
}

bool TWizardData::ChangeWizardMode(quint32)
{
    return false;
}

bool TWizardData::UpdateMultiIOBox(quint32, quint32, quint32)
{
    return false;
}

bool TWizardData::AddMultiIOBox(quint32, quint32)
{
    return false;
}

bool TWizardData::RemoveMultiIOBox(quint32)
{
    return false;
}

bool TWizardData::MoveMultiIOBox(quint32, quint32, quint32, quint32)
{
    return false;
}

bool TWizardData::ReconnectCorePorts()
{
    return false;
}

bool TWizardData::ConnectUnitToCorePort(IIOUnit*, const QString&)
{
    return false;
}

bool TWizardData::ReconnectBoxesToFrames()
{
    return false;
}

quint32 TWizardData::CollectInterlinkPorts()
{
    return 0;
}

int TWizardData::ChangeMZType(quint32)
{
    return 0;
}

} // namespace Krd_ns
