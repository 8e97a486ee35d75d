#pragma once
// The enumerations and sets every edit controller, visualizer and editor
// shares: modes, update reasons and link flags, action states, action ids and
// option numbers, and the record of one listed entry.
#include <QString>

#include <bitset>
#include <cstdint>
#include <initializer_list>

namespace Bo_ns {
class TObjectsList;
class TListObject;
class IQuorEditObject;
} // namespace Bo_ns

// The mode of a controller; other values trace as "INVALID".
enum TQuorEditMode : int32_t {
    cmEdit = 0,
    cmOff = 1,
    cmRestore = 2,
    cmHibernate = 3,
    cmSleep = 4,
    cmWakeUp = 5,
};

// Update reasons a master sends its slaves; the slave's link flags use the same bits.
enum TQuorECUpdateReason : uint32_t {
    surComplete = 0,
    surContext = 0x1,
    surSelection = 0x2,
    surGUIUpdate = 0x4,
    surContextFMS = 0x8,
    surExecActions = 0x10,
    surModeChangeFMM = 0x20,
    surBeginAction = 0x40,
    surStopedAction = 0x80,
    surDoneAction = 0x100,
    surDoDragOver = 0x200,
    surGUIUpdateBE = 0x400,
};

enum TQuorEditActionState : int32_t {
    eatInvalid = 0,
    eatActionBegin = 1,
    eatActionEnter = 2,
    eatActionSucceded = 3,
    eatActionNotHandled = 4,
    eatActionFailed = 5,
    eatActionDone = 6,
    eatActionStopped = 7,
};

// An action id.
using TQuorEditControllerAction = int32_t;

// A set of the numbers 0 to 255 (action ids, option numbers); other numbers are never members.
class TQuorECNumberSet
{
public:
    static constexpr int kSize = 256;

    TQuorECNumberSet() = default;
    TQuorECNumberSet(std::initializer_list<int> members)
    {
        for (int n : members)
            insert(n);
    }

    bool test(int n) const { return n >= 0 && n < kSize && m_bits.test(size_t(n)); }
    bool contains(int n) const { return test(n); }
    size_t count(int n) const { return test(n) ? 1 : 0; }
    void insert(int n) { set(n); }
    void erase(int n) { reset(n); }
    void set(int n, bool on = true)
    {
        if (n >= 0 && n < kSize)
            m_bits.set(size_t(n), on);
    }
    void reset(int n) { set(n, false); }
    bool empty() const { return m_bits.none(); }
    size_t size() const { return m_bits.count(); }
    void clear() { m_bits.reset(); }
    TQuorECNumberSet &operator|=(const TQuorECNumberSet &other)
    {
        m_bits |= other.m_bits;
        return *this;
    }
    TQuorECNumberSet &remove(const TQuorECNumberSet &other)
    {
        m_bits &= ~other.m_bits;
        return *this;
    }
    bool operator==(const TQuorECNumberSet &other) const { return m_bits == other.m_bits; }

private:
    std::bitset<kSize> m_bits;
};

using TQuorECActionSet = TQuorECNumberSet;
using TQuorECOptions = TQuorECNumberSet;

// Option numbers the program names.
inline constexpr int ecoIndependent = 10; // the frame and the application switch the controller directly
inline constexpr int ecoActive = 12;      // set by a container while the controller is active in it

// The position of one listed entry.
struct TListObjectInfo
{
    Bo_ns::TObjectsList *ParentList = nullptr;
    Bo_ns::TObjectsList *ChildList = nullptr;
    Bo_ns::TListObject *Entry = nullptr;
    TListObjectInfo *ParentInfo = nullptr;
    Bo_ns::IQuorEditObject *EditObject = nullptr;
    uint32_t Index = 0;
    uint32_t FlatIndex = 0;
    int16_t Level = 0;
};

// The link of a slave to one master: the reasons it follows and, when not empty, the only
// actions whose states it hears.
struct TECUpdateInfo
{
    TQuorECActionSet Actions;
    uint32_t LinkFlags = 0;
};

// Trace names.
QString GetEditModeName(int32_t mode);
QString GetUpdateReasonName(uint32_t reason);
QString GetActionStateName(int32_t state);
