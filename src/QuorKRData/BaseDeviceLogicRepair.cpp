// The repair of a device's logic address space: ranges that lie beyond the device's address limit
// move back into it or all ranges are packed together, providers that claim an address another
// one claims are reported (and given fresh ranges on request), and the after-load reports of a
// read device with the clean-up of its output routings.
#include "BaseDevice.h"
#include "Audio.h"
#include "AudioID.h"
#include "ExtraData.h"
#include "IAudioIDProvider.h"
#include "IKRProject.h"
#include "KRObjectVec.h"
#include "KRTrace.h"
#include "LogicID.h"
#include "LogicProviderID.h"

#include "QuorResultInfo.h"

#include "TQuorInfoFormatter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <map>
#include <set>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

QString MoveReasonText(int reason)
{
    switch (reason) {
    case 1:
        return QStringLiteral("General LogicID compression");
    case 2:
        return QStringLiteral("Associated Logic is above MAX_LOGIC_PROVIDER_IDS_PER_DEVICE");
    case 3:
        return QStringLiteral("Logic Address range BaseAddr is above MAX_LOGIC_PROVIDER_IDS_PER_DEVICE");
    default:
        return QStringLiteral("unknown");
    }
}

// Whether the domain has a free place of the range's size below its limit once the range itself
// gives its addresses up: the same search the range's own re-allocation runs.
bool HasFreePlaceFor(IAllocProvider* domain, ILogicProviderID* range)
{
    if (!domain)
        return false;
    TLogicProviderList others;
    for (ILogicProviderID* other : domain->GetAllocatedLogicRanges())
        if (other != range)
            others.push_back(other);
    SortLogicRanges(others);
    quint16 candidate = 1;
    return FindFreeAddressRange(candidate, range->GetCount(), domain->GetLogicAddressLimit(), others, nullptr);
}

// The folder the duplicate report goes to: the project file's, or the user's state folder for a
// project that has no file yet, never the current working folder.
QString ReportFolder(IKRProject* project)
{
    IKRProjectManager* owner = project ? project->GetOwner() : nullptr;
    const QString file = owner ? owner->GetFileName() : QString();
    if (!file.isEmpty())
        return QFileInfo(file).absolutePath();
    const QString state = Quorinfo_ns::QuorInfo().LogFolder();
    QDir().mkpath(state);
    return state;
}

// The device label with every character outside A-Z, a-z and 0-9 taken out.
QString FileNamePart(const QString& label)
{
    QString part;
    for (QChar c : label)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            part += c;
    return part;
}

// The lines as the platform's string list saves them, through a temporary file and a rename.
bool SaveLines(const QString& fileName, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLocal8Bit() + '\n';
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void TraceAbort(ILogicProviderID* range)
{
    TraceFormat(TBaseDevice::TraceRepair, "Abort move of %d LogicIDs OldBase = %u (Abort Reason: %s)",
                int(range->GetCount()), unsigned(range->GetBase()),
                QStringLiteral("The LogicAddr could not be moved in second try. Maybe there is no space left in the "
                               "Address space."));
}

} // namespace

qint32 TBaseDevice::CompressLogicIDs(quint32 mode)
{
    const quint32 limit = GetConst(QStringLiteral("MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"), nullptr, 0);
    TLogicProviderList& ranges = GetAllocatedLogicRanges();
    SortLogicRanges(ranges);
    std::set<ILogicProviderID*> failed;
    qint32 handled = 0;
    size_t cursor = 0;
    while (cursor < ranges.size()) {
        ILogicProviderID* range = ranges[cursor];
        const quint32 base = range->GetBase();
        const quint32 count = range->GetCount();
        int reason = 0;
        if (mode == 1)
            reason = 1;
        else if (base > limit)
            reason = 3;
        else if (base + count > limit)
            reason = 2;
        if (reason == 0) {
            ++cursor;
            continue;
        }
        if (mode == 1) {
            if (cursor > 0) {
                ILogicProviderID* previous = ranges[cursor - 1];
                const qint64 end = qint64(previous->GetBase()) + previous->GetCount();
                if (qint64(base) - end < 1) {
                    ++cursor;
                    continue;
                }
                range->SetBase(quint16(end), false, true);
            }
        } else if (HasFreePlaceFor(this, range)) {
            range->SetCount(quint16(count), true, true);
        }
        // A range without a free place is left where it is: a re-allocation that finds none would
        // leave it without addresses and move its references onto address 0.
        const quint32 now = range->GetBase();
        TraceFormat(TraceRepair, "%s %d LogicIDs OldBase = %u NewBase = %u (Move Reason: %s)",
                    now != base ? QStringLiteral("Relocated") : QStringLiteral("failed to relocate on first try."),
                    int(count), base, now, MoveReasonText(reason));
        ++handled;
        if (now != base) {
            SortLogicRanges(ranges);
            cursor = 0;
            continue;
        }
        ++cursor;
        if (mode != 1) {
            if (failed.count(range)) {
                TraceAbort(range);
                return -1;
            }
            failed.insert(range);
        }
    }
    // A range still beyond the limit is a failed repair, even when the walk did not meet it twice.
    for (ILogicProviderID* range : ranges)
        if (failed.count(range)) {
            TraceAbort(range);
            return -1;
        }
    return handled;
}

bool TBaseDevice::DeduplicateLogicIDs(bool fix, QString& fileName)
{
    QStringList report;
    const auto finish = [&] {
        if (report.isEmpty())
            return false;
        const QString name = QStringLiteral("LOGIC_DEDUPLICATE_%1.txt").arg(FileNamePart(GetLabel()));
        const QString path = QDir(ReportFolder(GetProject())).filePath(name);
        // A report that could not be written is no report: the caller would offer a file that is not there.
        if (!SaveLines(path, report)) {
            TraceFormat(0x2002, "Could not write the logic ID report %s", path);
            return false;
        }
        fileName = path;
        return true;
    };
    try {
        const TLogicProviderList& providers = GetRegisteredLogicProviders();
        std::map<quint32, ILogicProviderID*> seen;
        size_t i = 0;
        while (i < providers.size()) {
            ILogicProviderID* provider = providers[i];
            const TLogicID id = provider->GetLogicID();
            const quint32 key = (quint32(id.GetDeviceID()) << 24) | id.GetAddress();
            if (seen.emplace(key, provider).second) {
                ++i;
                continue;
            }
            report << QStringLiteral("------------------------------------");
            report << platform::WideFormat::sprintf(u"LogicID %s - Address %08x is not Unique",
                                                    provider->GetDescription(true), key);
            std::vector<TLogicID*> references;
            provider->CollectReferences(references);
            const bool fixed = fix && provider->Deduplicate();
            for (TLogicID* reference : references) {
                auto* holder = dynamic_cast<IKRObject*>(reference->GetParent());
                report << platform::WideFormat::sprintf(
                    u"used in: %s.%s", holder ? holder->GetDisplayName() : QStringLiteral("global"),
                    reference->GetLabel());
            }
            if (fix && !fixed)
                report << QStringLiteral("Could not fix automatically");
            if (fixed) {
                seen.clear();
                i = 0;
            } else {
                ++i;
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    return finish();
}

void TBaseDevice::CorrectLogicAddressesAfterLoad()
{
    const qint32 n = CompressLogicIDs(0);
    if (n == 0)
        return;
    const QString text =
        n > 0 ? platform::WideFormat::sprintf(u"Corrected %d logic base address(es) in device %s  (see Ticket #2948)",
                                              n, GetLabel())
              : platform::WideFormat::sprintf(
                    u"Logic address correction failed in device %s. Please contact Quor Support. (see Ticket #2947)",
                    GetLabel());
    IKRProject* project = GetProject();
    IExtraData* extra = project ? project->GetExtraData() : nullptr;
    IQuorResultInfos* results = extra ? extra->GetResultInfos() : nullptr;
    if (auto* record = results ? dynamic_cast<IQuorResultInfo*>(results->GetObjectVector()->InsertNew(BO_END_POS))
                               : nullptr)
        record->SetMessage(4, text);
}

void TBaseDevice::RemoveInvalidOutputRoutings()
{
    auto* audio = dynamic_cast<TAudio*>(GetAudio());
    TKRObjectVec* routings = audio ? audio->GetVector(TAudio::OutputRoutings) : nullptr;
    if (!routings)
        return;
    const auto registered = [this](quint32 h) {
        for (IAudioIDProvider* provider : m_audioProviders)
            if (provider->IsOutput() && provider->GetSubProviderCount() == 0 && provider->GetKind() == AT_CARDIO &&
                h >= provider->GetFirstAddress() && h - provider->GetFirstAddress() < provider->GetChannelCount())
                return true;
        return false;
    };
    QString text;
    int removed = 0;
    for (quint32 i = 0; i < routings->Size();) {
        const quint32 h = routings->GetByIndex(i)->GetID();
        if (registered(h)) {
            ++i;
            continue;
        }
        routings->Delete(i);
        ++removed;
        text += platform::WideFormat::sprintf(
            u"Device %s Removing OutputRouting with ID %08x - no CardIO AudioID registration found\n", GetLabel(), h);
    }
    if (removed == 0)
        return;
    text += platform::WideFormat::sprintf(u"Device %s Removed %d invalid OutputRoutings", GetLabel(), removed);
    if (IKRProject* project = GetProject())
        project->AddHistoryMessage(text, true);
}

} // namespace Krd_ns
