#pragma once
// A rule that turns the generic type keyword of an interface into the type
// that counts at this moment, from what is connected or mounted around it,
// the unit's mode or the unit at the other end. Rules are compiled in and
// found by keyword in the rule registry.
#include <QString>
#include <QtGlobal>

#include <initializer_list>

namespace Hwinfo_ns {

class IUnitPortManager;
class THWInterface;

class THWInterfaceRule
{
public:
    // The keyword is kept upper-cased.
    explicit THWInterfaceRule(const QString& keyword);
    THWInterfaceRule(const THWInterfaceRule&) = delete;
    THWInterfaceRule& operator=(const THWInterfaceRule&) = delete;
    virtual ~THWInterfaceRule();

    virtual QString GetKeyword();
    // The resolved type of the interface at its own port, with the unit that
    // owns it (never null) and the unit at the other end (may be null).
    virtual QString Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context,
                            IUnitPortManager* counterpart) = 0;
    // The parameters an interface of this type gets when its source gives
    // none: its neighbours' port IDs.
    virtual quint32 GetDefaultParamCount();
    virtual quint32 GetDefaultParam(quint32 port, quint32 index);

    // The type that connects to nothing.
    static QString None() { return QStringLiteral("$NONE"); }

protected:
    // What the tests of the rules share.
    static QString Connected(IUnitPortManager* unit, quint32 port);
    static quint32 Param(THWInterface* port, quint32 index);
    // Either side has the other's console mount ("GNMounted" against "KVMounted").
    static bool CrossMounted(IUnitPortManager* context, IUnitPortManager* counterpart);
    // Exactly two parameters, the first the own port, and the mode bit the
    // second selects set.
    static bool CageInternal(quint32 ownPort, THWInterface* port, IUnitPortManager* context);
    // With a counterpart: either device key 0, or both the same.
    static bool NotInterlinked(IUnitPortManager* context, IUnitPortManager* counterpart);
    // With a counterpart: the two unit types are a and one of b, in either order.
    static bool UnitPair(IUnitPortManager* context, IUnitPortManager* counterpart, quint32 a,
                         std::initializer_list<quint32> b);

private:
    QString m_keyword;
};

} // namespace Hwinfo_ns
