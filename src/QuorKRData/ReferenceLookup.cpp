/*
 * Finds the project, device, allocation domain or virtual mixer behind a reference, and checks and
 * clears stored references. The functions keep no state of their own: they follow parent links and
 * casts, and a missing owner or device ends in null, false or a substitute text. CheckReference
 * turns a stored value into a code through two callbacks. FixReference takes that code, reports it
 * and runs the caller's clear callback; it does not test the reference again, so the code must
 * come from a current check.
 */
#include "ReferenceLookup.h"
#include "CachedCast.h"

#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "IAllocProvider.h"
#include "IBaseDevice.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "KRObject.h"
#include "KRTrace.h"

#include "QuorClassInfo.h"
#include "QuorEditObject.h"
#include "IValidateData.h"
#include "QuorResultInfo.h"

namespace Krd_ns::ReferenceLookup {

IKRProject* ProjectOfOwner(Bo_ns::IBlockObject* owner)
{
    Bo_ns::IBlockObject* root = owner ? owner->GetRoot() : nullptr;
    return Bo_ns::CachedCast<IKRProject>(root);
}

IBaseDevice* DeviceOf(IKRProject* project, quint8 deviceID)
{
    // ID 0 stands for the project itself, which DomainOf handles before it asks here, so there is
    // no device to look up.
    if (!project || deviceID == 0)
        return nullptr;
    IBaseDevice* device = project->GetDevice(deviceID);
    // A device that fails IsBlockObject counts as missing, and DomainOf then finds no domain for
    // its ID either.
    return device && Bo_ns::IBlockObject::IsBlockObject(device->AsKRO()->AsBO()) ? device : nullptr;
}

// The domain whose providers a reference names: its device's, or the project's for device ID 0.
IAllocProvider* DomainOf(IKRProject* project, quint8 deviceID)
{
    if (!project)
        return nullptr;
    if (deviceID == 0)
        return project->AsAllocProvider();
    IBaseDevice* device = DeviceOf(project, deviceID);
    return device ? Bo_ns::CachedCast<IAllocProvider>(device->AsKRO()) : nullptr;
}

QString DevicePrefix(IBaseDevice* device)
{
    auto* object = device ? Bo_ns::CachedCast<TKRObject>(device->AsKRO()) : nullptr;
    return object ? object->GetLabel() + QLatin1Char('.') : QString();
}

// The name of the virtual mixer of a source that belongs to one, and a dot; empty otherwise.
QString MixerPrefix(IKRObject* source)
{
    auto* child = source ? Bo_ns::CachedCast<IVirtualMixerVirtualChild>(source) : nullptr;
    IVirtualMixer* mixer = child ? child->GetVirtualMixer() : nullptr;
    IKRObject* object = mixer ? mixer->AsKRO() : nullptr;
    return object ? object->AsEditObject()->GetName() + QLatin1Char('.') : QString();
}

IVirtualMixer* SourceMixer(IKRObject* source, IBaseDevice* device)
{
    // The walk starts at the source itself, so a source that is a mixer is its own answer. A mixer
    // child whose key finds nothing, or that comes without a device, does not end the search; the
    // loop goes on to its parent.
    for (Bo_ns::IBlockObject* object = source ? source->AsBO() : nullptr; object; object = object->GetParent()) {
        if (auto* mixer = Bo_ns::CachedCast<IVirtualMixer>(object))
            return mixer;
        if (auto* child = Bo_ns::CachedCast<IVirtualMixerVirtualChild>(object))
            if (IVirtualMixer* mixer = device ? device->GetVirtualMixerByKey(child->GetMixerKey()) : nullptr)
                return mixer;
    }
    return nullptr;
}

// A creation without class info gets a bare one of the class, which the value then owns.
Bo_ns::TQuorClassInfo*& InfoOrBare(Bo_ns::TQuorClassInfo*& info, const Bo_ns::TQuorClassID* classID)
{
    // The parameter is a reference to the caller's pointer, so the new object lands in the
    // caller's variable. An info that is already there stays unchanged, whatever its class.
    if (!info)
        info = new Bo_ns::TQuorClassInfo(classID);
    return info;
}

Bo_ns::TQuorPropertyData Param(const Bo_ns::TQuorClassInfo* info, int index)
{
    // Indexes count from 0: with two parameters, 0 and 1 give data and 2 gives the empty value.
    return info && info->GetParamCount() > index ? info->GetParams()[index] : Bo_ns::TQuorPropertyData();
}

QString Hex8(quint32 value)
{
    // For example, 0x1A2B becomes "00001a2b".
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0'));
}

QString OwnerText(Bo_ns::IBlockObject* owner)
{
    if (auto* edit = Bo_ns::CachedCast<Bo_ns::IQuorEditObject>(owner))
        return edit->GetName();
    return owner ? owner->GetUniqueName() : QStringLiteral("(TEMPVALUE)");
}

bool IsAncestor(const Bo_ns::IBlockObject* ancestor, const Bo_ns::IBlockObject* object)
{
    if (!ancestor)
        return false;
    for (; object; object = object->GetParent())
        if (object == ancestor)
            return true;
    return false;
}

IBaseDevice* OwnerDevice(Bo_ns::IBlockObject* owner)
{
    for (Bo_ns::IBlockObject* object = owner; object; object = object->GetParent()) {
        if (auto* device = Bo_ns::CachedCast<IBaseDevice>(object))
            return device;
        // An object that is no device itself may still name one, and that answer wins over devices
        // further up the tree.
        if (auto* kro = Bo_ns::CachedCast<IKRObject>(object))
            if (IBaseDevice* device = kro->GetDevice())
                return device;
    }
    return nullptr;
}

bool OwnerUID(Bo_ns::IBlockObject* owner, Bo_ns::TUID& path)
{
    if (!owner)
        return false;
    // The validating owner decides alone: when it returns false, its plain UID is not tried
    // instead.
    if (auto* validating = Bo_ns::CachedCast<Bo_ns::IValidateData>(owner))
        return validating->GetOwnerUID(path);
    owner->GetUID(path);
    return true;
}

int CheckReference(quint32 value, quint8 deviceID, IBaseDevice* device, const std::function<bool()>& provided,
                   const std::function<bool()>& accepted)
{
    // Zero is tested first, so an empty reference is valid even when its device ID names no
    // device.
    if (value == 0)
        return Bo_ns::IValidateData::vdValid;
    // Without a device the ID decides at the end: 0 is valid, while 5 gives -4.
    if (device) {
        // This kind is sorted out before the callbacks, so neither of them runs for it.
        if (device->GetDeviceKind() == 11)
            return -1;
        if (!provided())
            return Bo_ns::IValidateData::vdProviderMissing;
        if (!accepted())
            return Bo_ns::IValidateData::vdProviderNotAccepted;
        return Bo_ns::IValidateData::vdValid;
    }
    // Project-level references pass without further tests.
    return deviceID != 0 ? -4 : Bo_ns::IValidateData::vdValid;
}

int FixReference(const QString& kind, const QString& name, quint32 value, IBaseDevice* device,
                 Bo_ns::TQuorResultInfo* record, int code, const std::function<void()>& clear)
{
    constexpr quint32 traceFix = 0x2002;
    const QString head = QStringLiteral("%1 %2 (%3) ").arg(kind, name, Hex8(value));
    QString message;
    switch (code) {
    case -4:
        // The top byte of the value is the device ID: 0x05000012 is reported as ID 5.
        message = head + QStringLiteral("refers to an unknown device with ID %1 (Cleared)").arg(value >> 24);
        break;
    case -3:
        message = head + QStringLiteral("is not accepted here (Cleared)");
        break;
    case -2:
        message = head + QStringLiteral("does not exist (Cleared)");
        break;
    case -1: {
        // The device is still there but provides no longer: traced only.
        auto* object = device ? Bo_ns::CachedCast<TKRObject>(device->AsKRO()) : nullptr;
        Bo_ns::internal::Trace(traceFix, head + QStringLiteral("was provided by %1 and is not longer valid (Cleared)")
                                             .arg(object ? object->GetLabel() : QStringLiteral("(unknown)")));
        clear();
        return 1;
    }
    // Any other code, such as vdValid, leaves the reference alone, with no message and no
    // clearing.
    default:
        return 0;
    }
    if (record) {
        record->SetMessage(3, message);
        Bo_ns::internal::Trace(traceFix, record->GetMessage(nullptr));
    } else {
        Bo_ns::internal::Trace(traceFix, message);
    }
    clear();
    return 1;
}

} // namespace Krd_ns::ReferenceLookup
