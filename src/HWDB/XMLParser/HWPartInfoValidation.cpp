// The checks of a part's hand-written wirings after the import: sub-part and
// component connections, interface mappings and auto-connection rules. Each
// check reports its first finding as an import message and stops there.
#include "HWPartInfo.h"

#include "HWFctBlock.h"
#include "HWInfoDefs.h"
#include "HWInfoRoot.h"
#include "HWInterface.h"
#include "HWPartMode.h"
#include "HWRelation.h"
#include "IHWInfoDB.h"

#include "ListObject.h"
#include "QuorDataTrace.h"

#include <set>
#include <utility>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

// One end of a connection: (unit, port); unit 0 is the part itself.
using TEnd = std::pair<quint32, quint32>;

// Returns the first element with the ID, or null when there is none; the checks below use the null
// as their test for an undefined reference.
THWInfo* WithID(const std::vector<THWInfo*>& elements, quint32 id)
{
    for (THWInfo* element : elements)
        if (element->GetID() == id)
            return element;
    return nullptr;
}

// A pair left at (0, 0) means that the end is not in use. An own interface of the part, such as
// (0, 7), counts as set although its unit is 0.
bool IsSet(const TEnd& end)
{
    return end.first != 0 || end.second != 0;
}

} // namespace

// Searches the blocks a part has active by default, because the mode a sub part will run in is not
// considered here. A null part has no interfaces, so the result is false.
bool THWPartInfo::HasInterface(THWPartInfo* part, quint32 port)
{
    if (!part)
        return false;
    for (THWInfo* element :
         part->ElementsOfBlocks(THWFctBlock::cidInterfaces, part->GetDefaultFctBlockBits()))
        if (element->GetID() == port)
            return true;
    return false;
}

// Null stands both for an unknown type and for a data set whose root is not a THWInfoRoot.
THWPartInfo* THWPartInfo::PartOfType(quint32 type)
{
    auto* root = dynamic_cast<THWInfoRoot*>(GetDSRoot());
    return root ? dynamic_cast<THWPartInfo*>(root->Parts().GetByID(type)) : nullptr;
}

// Goes through the modes one by one. For each it first checks the connections of sub parts and
// components and collects the ends they use, then checks the interface mappings against those
// ends, and last the interfaces that need an auto-connection. The first finding returns false and
// leaves the remaining modes unchecked. Without a root nothing can be looked up, and the result is
// true.
bool THWPartInfo::ValidateSubParts()
{
    auto* root = dynamic_cast<THWInfoRoot*>(GetDSRoot());
    if (!root)
        return true;
    TObjectsList autoTypes;
    TObjectsList excludedIDs;
    TObjectsList excludedParts;
    // The three term lists apply to the whole data set, so they are fetched once before the mode
    // loop. They are used only in the auto-connection test at the end of each mode.
    root->Relations().GetTerms(QStringLiteral("AUTOCONNECT_IFTYYPES"), &autoTypes);
    root->Relations().GetTerms(QStringLiteral("AUTOCONNECT_IFIDEXCLDD"), &excludedIDs);
    root->Relations().GetTerms(QStringLiteral("AUTOCONNECT_EXCLUDE_PARTS"), &excludedParts);

    for (quint32 m = 0; m < m_partModes.Size(); ++m) {
        auto* mode = dynamic_cast<THWPartMode*>(m_partModes.At(m));
        if (!mode)
            continue;
        const QString prefix =
            QStringLiteral("XML Import Warning: Part/mode \"%1\"/\"%2\" ").arg(GetName(), mode->GetLabel());
        // Returns false so that a check can report and leave the method in one statement.
        const auto report = [&](const QString& rest) {
            ReportAfterImport(prefix + rest);
            return false;
        };
        const quint32 mask = mode->GetActiveFctBlockBits();
        // The part's own interfaces are those of the blocks active in this mode, so a port can be
        // valid in one mode and unknown in another.
        const std::vector<THWInfo*> interfaces = ElementsOfBlocks(THWFctBlock::cidInterfaces, mask);
        const auto partHas = [&interfaces](quint32 port) { return WithID(interfaces, port) != nullptr; };
        // Holds each connection end in use within this mode. It starts empty for every mode,
        // because the same unit may be wired again in another one.
        std::set<TEnd> ends;
        std::set<quint32> seenIDs;
        std::vector<THWInfo*> seenUnits;
        quint32 validSubParts = 0;
        quint32 validMapPorts = 0;
        // Sub parts come first and components second; the ID test relies on this order to compare
        // the second kind with the first.
        for (quint32 kind : {quint32(THWFctBlock::cidSubParts), quint32(THWFctBlock::cidComponents)}) {
            const std::vector<THWInfo*> units = ElementsOfBlocks(kind, mask);
            // Looks only among units of the kind being checked, so a component naming a sub part
            // as its other unit is reported as an unknown otherid.
            const auto unitWithID = [&units](quint32 id) { return WithID(units, id); };
            for (THWInfo* unit : units) {
                const quint32 s = unit->GetID();
                const auto value = [unit](const char* name) {
                    return unit->GetPropUInt32(QString::fromLatin1(name));
                };
                // Holds the IDs of the kinds already finished, so this finds a component that has
                // the ID of a sub part.
                if (seenIDs.count(s))
                    return report(QStringLiteral("subpart/componentID(%1) is not unique!").arg(s));
                THWPartInfo* part = PartOfType(value("TypeID"));
                if (!part)
                    return report(QStringLiteral("use an undefined parttype-id(%1) for subpart with id=%2!")
                                      .arg(value("TypeID"))
                                      .arg(s));
                // All four start as (0, 0): a and b are the two ends of the first connection, c
                // and d those of the B connection. Ends that stay untouched are skipped when they
                // are entered below.
                TEnd a, b, c, d;
                // One side of the connections: own port, other unit, other port.
                const auto side = [&](quint32 port, quint32 other, quint32 otherPort, const QString& suffix,
                                      const QString& otherName, TEnd& own, TEnd& far) -> bool {
                    // Checks one connection and fills both its ends. For unit 3 with PortID 1,
                    // Unit2ID 0 and Port2ID 7 it sets own to (3, 1) and far to (0, 7). With
                    // Unit2ID 4 and Port2ID 2 far becomes (4, 2). On a finding it has already
                    // reported, so the caller only returns false.
                    if (!HasInterface(part, port)) {
                        report(
                            QStringLiteral("has referenced an unknown interface-id(%1)%2 attributevalue, of "
                                           "subpart with id=%3!")
                                .arg(port)
                                .arg(suffix)
                                .arg(s));
                        return false;
                    }
                    own = {s, port};
                    // A nonzero unit leads to another unit of this part, whose type must exist and
                    // have the port. Zero leads to an interface of the part itself.
                    if (other != 0) {
                        THWInfo* otherUnit = unitWithID(other);
                        if (!otherUnit) {
                            report(QStringLiteral(
                                       "has referenced an unknown otherid(%1)%2 (%3 subpart), for subpart "
                                       "with id=%4!")
                                       .arg(other)
                                       .arg(suffix, otherName)
                                       .arg(s));
                            return false;
                        }
                        const quint32 otherType = otherUnit->GetPropUInt32(QStringLiteral("TypeID"));
                        THWPartInfo* otherPart = PartOfType(otherType);
                        if (!otherPart) {
                            report(QStringLiteral(
                                       "use an undefined parttype-id(%1) for \"%2\" subpart with id=%3 "
                                       "referenced from subpart with id=%4!")
                                       .arg(otherType)
                                       .arg(otherName)
                                       .arg(otherUnit->GetID())
                                       .arg(s));
                            return false;
                        }
                        if (!HasInterface(otherPart, otherPort)) {
                            report(QStringLiteral(
                                       "has referenced an unknown other-interface-id(%1)%2 attributevalue, "
                                       "for subpart with id=%3!")
                                       .arg(otherPort)
                                       .arg(suffix)
                                       .arg(s));
                            return false;
                        }
                        far = {other, otherPort};
                    } else {
                        // The port is looked up in the blocks of the mode here, whereas ports of
                        // sub parts are looked up in their default blocks by HasInterface.
                        if (!partHas(otherPort)) {
                            report(QStringLiteral(
                                       "has referenced an unknown part-interface-id(%1)%2 attributevalue, "
                                       "for subpart with id=%3!")
                                       .arg(otherPort)
                                       .arg(suffix)
                                       .arg(s));
                            return false;
                        }
                        far = {0, otherPort};
                    }
                    return true;
                };
                // PortID decides whether the unit has connections at all; the B connection is
                // considered only together with the first one.
                if (value("PortID") != 0) {
                    if (!side(value("PortID"), value("Unit2ID"), value("Port2ID"), QString(),
                              QStringLiteral("other"), a, b))
                        return false;
                    // Without a PortIDB the other two B values must be zero as well, or the far
                    // end would have no near end to belong to.
                    if (value("PortIDB") != 0) {
                        if (!side(value("PortIDB"), value("Unit2IDB"), value("Port2IDB"),
                                  QStringLiteral("-B"), QStringLiteral("other-B"), c, d))
                            return false;
                    } else if (value("Port2IDB") != 0 || value("Unit2IDB") != 0) {
                        return report(QStringLiteral("has defined any \"other-B\" attribute without a valid "
                                                     "\"portid-B\" attributevalue, for subpart with id=%1!")
                                          .arg(s));
                    }
                } else if (value("Port2ID") || value("Unit2ID") || value("PortIDB") || value("Port2IDB") ||
                           value("Unit2IDB")) {
                    // Reached when PortID is 0 but another connection value is not. A unit with
                    // all six values at 0 is accepted as not connected.
                    return report(
                        QStringLiteral("has defined any \"other\" or any \"B-\" attribute without a valid "
                                       "\"portid\" attributevalue, for subpart with id=%1!")
                            .arg(s));
                }
                // Pairs each end with the attribute name for the message, so that the author of
                // the XML can see which of the four values is in conflict.
                const std::pair<const TEnd*, const char*> named[] = {
                    {&a, "portid"}, {&b, "other-portid"}, {&c, "portid-B"}, {&d, "other-portid-B"}};
                for (const auto& [end, text] : named) {
                    if (!IsSet(*end))
                        continue;
                    // The insertion fails when the end is already taken, so an interface can be
                    // part of one connection only. If units 3 and 4 both name port 7 of the part,
                    // the second (0, 7) is reported. A connection must also be written at one unit
                    // only: after (3, 1) to (4, 2), the same connection repeated at unit 4 finds
                    // (4, 2) in use.
                    if (!ends.insert(*end).second)
                        return report(
                            QStringLiteral("has defined double used connect \"%1\"(%2) attributevalue, for "
                                           "subpart with id=%3!")
                                .arg(QString::fromLatin1(text))
                                .arg(end->second)
                                .arg(s));
                }
                ++validSubParts;
            }
            for (THWInfo* unit : units) {
                // Done after the whole kind has been checked. Inside the loop above, seenIDs thus
                // holds only the other kind, while seenUnits ends up with sub parts and components
                // together for the mappings below.
                seenIDs.insert(unit->GetID());
                seenUnits.push_back(unit);
            }
        }

        // The terms pair a part type with a mode ID, so an exclusion applies to one mode of a type
        // and not to its other modes. It only lifts the need for an auto-connection; the mappings
        // are still checked.
        const bool excludedPart = [&] {
            for (const TListObject& entry : excludedParts)
                if (entry.GetValue() == GetTypeID() && quint32(entry.GetData()) == mode->GetID())
                    return true;
            return false;
        }();
        // Has to follow the unit loop, since the collision tests need the complete set of ends of
        // this mode.
        for (THWInfo* element : interfaces) {
            auto* hwInterface = dynamic_cast<THWInterface*>(element);
            const quint32 i = element->GetID();
            const quint32 mapUnit = element->GetPropUInt32(QStringLiteral("MapUnit"));
            const quint32 mapPort = element->GetPropUInt32(QStringLiteral("MapPort"));
            if (mapUnit != 0) {
                // Searches both kinds, so an interface can be mapped to a component as well as to
                // a sub part.
                THWInfo* unit = WithID(seenUnits, mapUnit);
                if (!unit)
                    return report(
                        QStringLiteral("has referenced an unknown subpart-id(%1) for interface with id=%2!")
                            .arg(mapUnit)
                            .arg(i));
                const quint32 type = unit->GetPropUInt32(QStringLiteral("TypeID"));
                THWPartInfo* part = PartOfType(type);
                if (!part)
                    return report(
                        QStringLiteral("use an undefined parttype-id(%1) for mapped subpart with id=%2 "
                                       "referenced from interface id=%3!")
                            .arg(type)
                            .arg(mapUnit)
                            .arg(i));
                if (!HasInterface(part, mapPort))
                    return report(QStringLiteral("has referenced an unknown mapport-interface-id(%1) to "
                                                 "subpart-id(%2), for interface with id=%3!")
                                      .arg(mapPort)
                                      .arg(mapUnit)
                                      .arg(i));
                // A port that is already wired cannot also be led out as an interface. If unit 3
                // has a connection at port 1, an interface with MapUnit 3 and MapPort 1 is
                // reported as 3.1. Mappings are looked up in the set but not added to it.
                if (ends.count({mapUnit, mapPort}))
                    return report(QStringLiteral("detected collision of mapport-definition(%1.%2) with a "
                                                 "subpart-connect definition !")
                                      .arg(mapUnit)
                                      .arg(mapPort));
                ++validMapPorts;
            } else if (mapPort != 0) {
                // A MapPort without a MapUnit refers to an interface of the part itself, which
                // must be present in this mode. An interface with both values at 0 is not mapped
                // and goes straight on to the auto-connection test.
                if (!partHas(mapPort))
                    return report(
                        QStringLiteral("has referenced an unknown mapport-interface-id(%1) attributevalue, "
                                       "for interface with id=%2!")
                            .arg(mapPort)
                            .arg(i));
                // Uses unit 0, the same form in which a connection to the part's own interface was
                // entered above.
                if (ends.count({0, mapPort}))
                    return report(QStringLiteral("detected collision of mapport-definition(.%1) with a "
                                                 "subpart-connect definition !")
                                      .arg(mapPort));
                ++validMapPorts;
            }
            // From here on only the auto-connection requirement is tested, so excluded modes and
            // elements that are not a THWInterface are finished.
            if (excludedPart || !hwInterface)
                continue;
            const QString type = hwInterface->GetResolvedType(this, nullptr);
            bool required = false;
            // The terms carry the prefix "HWDBVALID." in front of the type, and upper and lower
            // case do not matter.
            for (const TListObject& entry : autoTypes)
                if (entry.Caption().compare(QStringLiteral("HWDBVALID.") + type, Qt::CaseInsensitive) == 0)
                    required = true;
            // Must run after the type test, because an excluded interface ID cancels the
            // requirement its type has set.
            for (const TListObject& entry : excludedIDs)
                if (quint32(entry.GetValue()) == i)
                    required = false;
            // Rules are found by the interface ID written as a decimal text, so interface 12 needs
            // at least one term under the keyword "12" in the blocks of this mode.
            if (required && AutoConnectTerms(QString::number(i), mask).empty())
                return report(
                    QStringLiteral("has interface-id(%1) without an assigned autoconnection, but the "
                                   "if-type(%2) do requires an autocon.!")
                        .arg(i)
                        .arg(type));
        }
        // Only a mode that has passed every test gets here, so the trace shows how far the check
        // came before a finding in a later mode.
        internal::Trace(0x2006,
                        QStringLiteral("Validate result, part/mode(%1/%2) - valid subparts(%3) - valid "
                                       "mapports(%4)")
                            .arg(GetName(), mode->GetLabel())
                            .arg(validSubParts)
                            .arg(validMapPorts));
    }
    return true;
}

// Collects the interface IDs that the rules under one keyword connect to, limited to the blocks in
// the mask. An empty result means that there is no rule for the keyword; ValidateSubParts relies
// on that.
std::vector<qint32> THWPartInfo::AutoConnectTerms(const QString& keyword, quint32 mask)
{
    TObjectsList list;
    GetUniqueElems(THWFctBlock::cidAutoConnects, keyword, mask, list);
    std::vector<qint32> terms;
    for (const TListObject& entry : list)
        terms.push_back(entry.GetValue());
    return terms;
}

// Checks that both sides of each auto-connection rule exist among the part's interfaces in every
// mode that activates the rule. ValidateSubParts asks the opposite question, whether an interface
// that needs a rule has one. The first finding ends the check for all modes.
bool THWPartInfo::ValidateAutoConnect()
{
    for (quint32 m = 0; m < m_partModes.Size(); ++m) {
        auto* mode = dynamic_cast<THWPartMode*>(m_partModes.At(m));
        if (!mode)
            continue;
        const QString prefix =
            QStringLiteral("XML Import Warning: Part/mode \"%1\"/\"%2\" ").arg(GetName(), mode->GetLabel());
        const quint32 mask = mode->GetActiveFctBlockBits();
        const std::vector<THWInfo*> interfaces = ElementsOfBlocks(THWFctBlock::cidInterfaces, mask);
        const auto partHas = [&interfaces](quint32 port) { return WithID(interfaces, port) != nullptr; };
        for (THWInfo* element : ElementsOfBlocks(THWFctBlock::cidAutoConnects, mask)) {
            auto* relation = dynamic_cast<THWRelation*>(element);
            if (!relation)
                continue;
            QString keyword;
            relation->GetKeyword(keyword);
            qint32 master = 0;
            // The keyword of a rule is the ID of its master interface. One that cannot be read as
            // a number is reported with its text, since there is no ID to show.
            if (!relation->GetKeywordAsInt(master)) {
                ReportAfterImport(prefix +
                                  QStringLiteral("invalid value of \"master\" interface-id(%1) used for an "
                                                 "autoconnection.!")
                                      .arg(keyword));
                return false;
            }
            // Rule and interface may stand in different blocks, so a mode that activates only the
            // block with the rule is reported here.
            if (!partHas(quint32(master))) {
                ReportAfterImport(prefix + QStringLiteral("has no \"master\" interface-id(%1) used for an "
                                                          "autoconnection.!")
                                               .arg(master));
                return false;
            }
            // The terms are fetched by keyword and not from this relation alone. With interfaces 3
            // and 4 in the mode and terms 4 and 9 under the keyword "3", the 4 passes and the 9 is
            // reported.
            for (qint32 term : AutoConnectTerms(keyword, mask))
                if (!partHas(quint32(term))) {
                    ReportAfterImport(prefix +
                                      QStringLiteral("has no \"autoconnect\" interface-id(%1) used for an "
                                                     "autoconnection.!")
                                          .arg(term));
                    return false;
                }
        }
    }
    return true;
}

} // namespace Hwinfo_ns
