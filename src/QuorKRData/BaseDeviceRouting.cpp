// The routing tables of a device: every signal of a unit travels from the master unit along the
// path of the unit network whose links carry it with the least room to spare, and each unit on
// the way gets the routing entry that passes it on.
#include "AudioID.h"
#include "BaseDevice.h"
#include "IAudioIDProvider.h"
#include "IOUnit.h"
#include "IOUnitNetwork.h"
#include "KRObjectVec.h"

#include "IHWFitter.h"
#include "IHWInfoDB.h"
#include "ResourceValue.h"

#include "ListObject.h"
#include "OPMHub.h"
#include "TBAutoLock.h"
#include "TOPMRunable.h"
#include "QuorDataTrace.h"
#include "WideFormat.h"

#include <algorithm>
#include <map>

namespace Krd_ns {

using Bo_ns::TObjectsList;
using Hwinfo_ns::TResourceValue;

namespace {

constexpr quint32 LogInfo = 0x2004;
constexpr quint32 LogDebug = 0x2005;
// Units of this part class pass signals without routing entries of their own.
constexpr qint32 TransparentPartClass = 12;

// The text of the hardware database's language table; a format whose arguments are filled by
// the checked formatter, so a text with conversions of its own can never read past them.
QString LanguageText(const QString& key)
{
    // Without the database the key itself serves as the text, so a message still says which case
    // occurred, though without its arguments.
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    return db ? db->Translate(key) : key;
}

TIOUnit* OwnUnit(IBaseDevice* device, quint32 id)
{
    return device ? dynamic_cast<TIOUnit*>(device->GetUnit(id)) : nullptr;
}

// The port of one unit that leads to the other, or 0 when the first is not found as a TIOUnit in
// the device.
qint32 PortTowards(IBaseDevice* device, quint32 from, quint32 to)
{
    TIOUnit* unit = OwnUnit(device, from);
    return unit ? qint32(unit->GetPortOf(device->GetUnit(to))) : 0;
}

} // namespace

// Empties the routing of every TIOUnit of the device. The unit list stays locked for the whole
// loop.
void TBaseDevice::ClearSignalRouting()
{
    TKRObjectVec* list = GetIOUnitList();
    if (!list)
        return;
    Quorutil_ns::TBAutoLock guard(list, false, "TBaseDevice::ClearSignalRouting");
    for (IIOUnit* entry : GetIOUnits())
        if (auto* unit = dynamic_cast<TIOUnit*>(entry))
            unit->ClearRouting();
}

// Clears all entries, brings the hardware fitting up to date, then routes each provider of each
// unit from the master. The old tables are gone before the fitting is checked, so a failed fitting
// leaves the device without routing. True means that no path search and no signal failed.
bool TBaseDevice::UpdateRoutingTables(TObjectsList* messages)
{
    ClearSignalRouting();
    InvalidateHWFitting();
    // Only an answer of 4 lets the update go on. The path filter reads its link values from the
    // device's current fitter, so routing needs a completed fitting.
    if (UpdateHWFitting(true) != 4) {
        ReportHWFittingMessages(messages);
        Quorinfo_ns::OPMAddError(QStringLiteral("Hardware definition check failed. Cannot update routing tables!"));
        Bo_ns::internal::Trace(LogInfo, QStringLiteral("HW Fitting failed, will not update routing tables!"));
        return false;
    }
    std::vector<IIOUnit*> units = GetIOUnits();
    Quorinfo_ns::TOPMRunable task;
    task.Begin(QStringLiteral("Updating routing tables"), quint32(units.size()));
    bool result = true;

    // Built once and shared by all path searches below, since it does not depend on the unit being
    // routed.
    TIOUnitNwCalc::TNeighbourMap network;
    const std::set<QString> carrying{QStringLiteral("RESOURCE.AUDIO_CONTROLLER")};
    TIOUnitNwCalc::GetUnitNeighbors(this, network, &carrying);

    const quint32 masterID = GetConst(QStringLiteral("$MASTERUNITID"), nullptr, 0);
    IIOUnit* master = GetUnit(masterID);
    const QString masterName = master ? master->GetUnitName() : QString();

    // The units are visited by their names; the list itself keeps its order, so nothing has to be
    // put back whatever happens on the way.
    std::vector<IIOUnit*> byName = units;
    // Units with equal names keep their order from the list, so the same device is routed in the
    // same order each time. That matters because routing addresses are handed out as entries are
    // added.
    std::stable_sort(byName.begin(), byName.end(), [](IIOUnit* a, IIOUnit* b) {
        return QString::compare(a->GetUnitName(), b->GetUnitName(), Qt::CaseSensitive) < 0;
    });
    for (IIOUnit* entry : byName) {
        task.Step(1);
        auto* unit = dynamic_cast<TIOUnit*>(entry);
        // The master is where the paths begin and needs no route to itself; a unit without
        // providers has no signal to carry.
        if (!unit || entry == master || unit->GetProviderCount() == 0)
            continue;
        std::vector<TNodePath> paths;
        if (TIOUnitNwCalc::SearchPaths(masterID, unit->GetID(), network, &paths) == 0) {
            const QString text =
                platform::WideFormat::sprintf(LanguageText(QStringLiteral("STR_NOROUTE")), masterName, unit->GetUnitName());
            Quorinfo_ns::OPMAddError(text);
            Bo_ns::internal::Trace(LogInfo, text);
            result = false;
        }
        // The first failure sets the result to false, which ends this loop and keeps it from
        // starting for later units. Those units still get their path search, so further missing
        // routes are reported, but no more signals are routed. Entries already written stay in
        // place.
        for (quint32 i = 0; result && i < unit->GetProviderCount(); ++i) {
            IAudioIDProvider* provider = unit->GetProvider(i);
            if (!provider)
                continue;
            const QString resource =
                provider->IsOutput() ? QStringLiteral("RESOURCE.DAout") : QStringLiteral("RESOURCE.DAin");
            // The filter has to run before RouteSignal: it drops the paths that are too narrow,
            // puts the tightest sufficient one in front and fills in the port numbers that
            // RouteSignal reads from the nodes.
            if (FilterResourceRoutes(this, paths, resource, qint32(provider->GetChannelCount())) == 0) {
                Quorinfo_ns::OPMAddError(platform::WideFormat::sprintf(LanguageText(QStringLiteral("STR_ROUTING_FAIL")),
                                                                       provider->GetDisplayName(false), masterName,
                                                                       unit->GetUnitName()));
                result = false;
            } else if (!RouteSignal(this, paths.front(), provider)) {
                const QString text = platform::WideFormat::sprintf(LanguageText(QStringLiteral("STR_ROUTING_ERROR")),
                                                                   provider->GetDisplayName(false));
                Quorinfo_ns::OPMAddError(text);
                Bo_ns::internal::Trace(LogInfo, text);
                result = false;
            }
        }
    }
    task.End(result);
    return result;
}

// Rewrites the caller's paths: each is rated by its weakest measured link, those below the
// required value go, and the rest come back in ascending order. With 8 required and ratings of 64,
// 16 and 4, the result is 2 and the path rated 16 stands first, which leaves the roomier one for
// signals that need more.
int TBaseDevice::FilterResourceRoutes(IBaseDevice* device, std::vector<TNodePath>& paths, const QString& resource,
                                      qint32 required)
{
    const QString name = resource.toUpper();
    Hwinfo_ns::IHWFitter* fitter = device ? device->GetCurrentFitter() : nullptr;
    auto valueAt = [fitter, &name](quint32 unit, qint32 port) {
        return fitter ? fitter->GetConnectionResource(unit, qint32(port & 0xFFFF), name) : TResourceValue();
    };
    // Keyed by rating, which does the sorting. Two paths with the same rating share one key, and
    // the later one replaces the earlier, so the returned count can be lower than the number of
    // sufficient paths.
    std::map<quint32, TNodePath> kept;
    for (TNodePath& path : paths) {
        // Starts without a limit so that the first measured link sets the rating and later ones
        // can just lower it.
        TResourceValue bottleneck = TResourceValue::Unlimited();
        std::vector<TPathNode>& nodes = path.Nodes();
        for (std::size_t n = 0; n + 1 < nodes.size() && bottleneck.IsConnectionValue(); ++n) {
            TPathNode& node = nodes[n];
            // The node is a reference into the path, so the ports set here travel with the path
            // when it is kept. The first node has no predecessor and gets an out port only.
            node.OutPort = PortTowards(device, node.Node, nodes[n + 1].Node);
            if (n == 0)
                continue;
            const TPathNode& previous = nodes[n - 1];
            // A link is measured at both ends, at the previous node's out port and at this node's
            // in port, and the lower value counts. If either end is undefined or has no
            // connection, the walk along this path ends at once.
            const TResourceValue before = valueAt(previous.Node, previous.OutPort);
            node.InPort = PortTowards(device, node.Node, previous.Node);
            const TResourceValue here = valueAt(node.Node, node.InPort);
            if (before.IsUndefined() || before.IsNoConnection() || here.IsUndefined() || here.IsNoConnection()) {
                bottleneck = TResourceValue(Hwinfo_ns::HWNotSet, TResourceValue::rvkLink);
                break;
            }
            bottleneck.LowerTo(before);
            bottleneck.LowerTo(here);
        }
        if (bottleneck.IsNoConnection()) {
            Bo_ns::internal::Trace(LogDebug, platform::WideFormat::sprintf(u"%S Leaving path %s: will not transport %s",
                                          u"TBaseDevice::FilterResourceRoutes", path.GetText(), name));
        } else if (bottleneck.Value >= required) {
            kept.insert_or_assign(quint32(bottleneck.Value), path);
        } else {
            Bo_ns::internal::Trace(LogDebug, platform::WideFormat::sprintf(u"%S Leaving path %s: not enough resource %s",
                                          u"TBaseDevice::FilterResourceRoutes", path.GetText(), name));
        }
    }
    paths.clear();
    // The map runs from the lowest rating to the highest, and this order is what makes the front
    // path the tightest fit.
    for (auto& [value, path] : kept) {
        Bo_ns::internal::Trace(LogDebug, platform::WideFormat::sprintf(u"Remaining path: %s", path.GetText()));
        paths.push_back(std::move(path));
    }
    return int(paths.size());
}

// Writes the entries for one signal, walking from the unit back to the master. It needs a path
// that has been through FilterResourceRoutes, as the ports come from its nodes. A node whose unit
// is not found ends the walk with false, and entries added before that remain.
bool TBaseDevice::RouteSignal(IBaseDevice* device, const TNodePath& path, IAudioIDProvider* provider)
{
    if (!device || !provider)
        return false;
    const quint32 masterID = [device] {
        auto* object = dynamic_cast<TKRObject*>(device->AsKRO());
        return object ? object->GetConst(QStringLiteral("$MASTERUNITID"), nullptr, 0) : 0u;
    }();
    TAudioID* first = provider->GetAudioID(0);
    QString text = platform::WideFormat::sprintf(u"ROUTE %s : ", first ? first->GetName() : QString());
    const std::vector<TPathNode>& nodes = path.Nodes();
    const quint32 count = provider->GetChannelCount();
    // The address links the entries: each unit is given the one returned by the unit before it in
    // the walk and returns its own for the next, starting from 0.
    quint32 address = 0;
    // Begins at the node before the last, as the unit itself gets no entry here. For 4 nodes the
    // body sees 2, 1 and 0. The index is unsigned, so it is tested before it is lowered; with
    // fewer than two nodes the body does not run and the call succeeds.
    for (std::size_t n = nodes.size() >= 2 ? nodes.size() - 1 : 0; n-- > 0;) {
        const TPathNode& node = nodes[n];
        TIOUnit* unit = OwnUnit(device, node.Node);
        if (!unit)
            return false;
        // The address is left as it is, so the next unit towards the master connects straight to
        // the entry beyond the skipped one.
        if (unit->GetPartClassCode() == TransparentPartClass)
            continue;
        const quint32 out = quint32(node.OutPort & 0xFFFF);
        const quint32 in = quint32(node.InPort & 0xFFFF);
        // The master has no in port on the path. Its entry ties the signal's first audio ID word
        // to the address reached so far and to the out port.
        if (node.Node == masterID) {
            address = unit->AddRoutingAddr(count, provider->GetFirstAudioIDWord(), address, out);
            text += platform::WideFormat::sprintf(u"Unit%d P%02d.A%04d, ", node.Node, out, address);
            continue;
        }
        const quint32 previous = address;
        // The in port faces the master and the out port the unit. An output signal runs from in to
        // out and an input signal the other way, so the two ports change places along with the
        // flag.
        address = provider->IsOutput() ? unit->AddRouting(count, false, previous, in, out)
                                       : unit->AddRouting(count, true, previous, out, in);
        text += platform::WideFormat::sprintf(u"Unit%d P%02d.A%04d -> P%02d.A%04d, ", node.Node, out, previous, in,
                                              address);
    }
    Bo_ns::internal::Trace(LogDebug, text);
    return true;
}

} // namespace Krd_ns
