#pragma once
// The description of one property: its name and the four descriptors (type,
// storage, access, presentation), each owned or borrowed.
#include "tacc.h"
#include "tstor.h"
#include "ttyp.h"

#include <QString>
#include <optional>

namespace Bo_ns {

class IQuorClass;
class ttyp;
class tstor;
class tacc;
class tpres;

class TQuorPropertyInfoTypesEx
{
public:
    enum : quint8 {
        piOwnsType = 0x01,
        piOwnsStorage = 0x02,
        piOwnsAccess = 0x04,
        piOwnsPresentation = 0x08,
    };

    // A descriptor given by value is taken over and owned (a temporary moved in, not copied),
    // by pointer borrowed; the presentation is borrowed.
    TQuorPropertyInfoTypesEx(const QString& name, ttyp type, const tstor& storage,
                             tacc access, tpres* presentation);
    TQuorPropertyInfoTypesEx(const QString& name, ttyp type, const tstor& storage,
                             tacc* access, tpres* presentation);
    TQuorPropertyInfoTypesEx(const QString& name, ttyp type, tstor* storage,
                             tacc access, tpres* presentation);
    TQuorPropertyInfoTypesEx(const QString& name, ttyp type, tstor* storage, tacc* access,
                             tpres* presentation);
    TQuorPropertyInfoTypesEx(const QString& name, ttyp* type, const tstor& storage,
                             tacc access, tpres* presentation);
    TQuorPropertyInfoTypesEx(const QString& name, ttyp* type, const tstor& storage, tacc* access,
                             tpres* presentation);
    TQuorPropertyInfoTypesEx(const QString& name, ttyp* type, tstor* storage, tacc access,
                             tpres* presentation);
    TQuorPropertyInfoTypesEx(const QString& name, ttyp* type, tstor* storage, tacc* access,
                             tpres* presentation);
    // All four copied.
    TQuorPropertyInfoTypesEx(const QString& name, ttyp type, const tstor& storage,
                             tacc access, const tpres& presentation);
    // Ownership moves: the source keeps only what it borrowed.
    TQuorPropertyInfoTypesEx(TQuorPropertyInfoTypesEx&& source) noexcept;
    TQuorPropertyInfoTypesEx(const TQuorPropertyInfoTypesEx&) = delete;
    TQuorPropertyInfoTypesEx& operator=(const TQuorPropertyInfoTypesEx&) = delete;
    ~TQuorPropertyInfoTypesEx();

    // An independent description: copies of all four when the source owns any,
    // else borrows all four.
    static TQuorPropertyInfoTypesEx Clone(const TQuorPropertyInfoTypesEx& source);

    // Compatibility: equal types, storages and access (names and presentations
    // are not compared).
    bool operator==(const TQuorPropertyInfoTypesEx& other) const;
    bool operator!=(const TQuorPropertyInfoTypesEx& other) const { return !(*this == other); }

    // Rebinds a member-object description to another object.
    bool BindObject(IQuorClass* object);

    QString Name;
    ttyp* Type = nullptr;
    tstor* Storage = nullptr;
    tacc* Access = nullptr;
    tpres* Presentation = nullptr;
    quint8 OwnerFlags = 0;

private:
    // The type, storage and access copied at construction, held in place rather than on the heap
    // one each: a declaration copies two or three of them for every property of every object it
    // makes, and the property that takes the description over holds them in its own block.
    struct TCopies
    {
        std::optional<ttyp> type;
        std::optional<tstor> storage;
        std::optional<tacc> access;
    };

    TQuorPropertyInfoTypesEx() = default;
    void Init(const QString& name, ttyp* type, tstor* storage, tacc* access, tpres* presentation,
              quint8 owned);
    void DropType();
    void DropStorage();
    void DropAccess();

    TCopies m_copies;
};

} // namespace Bo_ns
