// What the project does beyond its data: stream names renamed with the
// ProjectID, tags of taggable objects, and the messages it sends to the
// application window.
#include "IDeviceItem.h"
#include "ProjectFixture.h"
#include "WindowApp.h"

#include "NetDevice.h"
#include "IIOUnit.h"
#include <memory>
#include <vector>
#include "ILinkSource.h"
#include "ILinkTarget.h"
#include "GlobalData.h"
#include "BUnitItemIdent.h"
#include "IKey.h"
#include "IOUnit.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"

#include "IQuorApp.h"
#include "IQuorDataObjects.h"
#include "TestQuorApp.h"
#include "IObjectTag.h"
#include "MsgTarget.h"
#include "QuorResultInfo.h"
#include "RegisteredValue.h"

using namespace krtest;

namespace {

// A stream name registered with the project as kind 4.
class TStreamName : public TRegisteredValue, public TBVarString2
{
public:
    // The project is both the parent and the source of the registry, so a name made here is found
    // by the project's renaming without any further call.
    TStreamName(TKRProject& project, const QString& text)
        : TRegisteredValue(&project, project.GetRegisteredValues(4)), TBVarString2(text, 255)
    {
    }
};

// A registered value that notes, as it is destroyed, whether its registry still held it.
class TNotingValue : public TRegisteredValue, public TBVarString2
{
public:
    TNotingValue(IBlockObject* parent, TRegisteredValues* registry, std::vector<std::size_t>& held)
        : TRegisteredValue(parent, registry), TBVarString2(QString(), 255), m_held(held)
    {
    }
    // This body runs before the base class destructors, so the value has not yet been taken out by
    // its own base. A count of 1 means the registry still listed it, 0 that the registry was
    // emptied earlier. The registry object itself must still exist at this moment.
    ~TNotingValue() override { m_held.push_back(GetRegistry()->count(this)); }

private:
    // A reference to the test's vector, because the notes have to survive the values that write
    // them. The vector must outlive the project.
    std::vector<std::size_t>& m_held;
};

// An object of the project with a value in each of the project's four registries.
class TValueHolder : public TKRObject
{
public:
    TValueHolder(IBlockObject* parent, TKRProject& project, std::vector<std::size_t>& held)
        : TKRObject(parent, 78, false, 0)
    {
        // Kinds count from 1 and the values from 0, so the value of kind k is values[k - 1].
        for (int kind = 1; kind <= 4; ++kind)
            values.push_back(std::make_unique<TNotingValue>(this, project.GetRegisteredValues(kind), held));
    }
    // The holder owns its values, so deleting one holder runs four destructors and adds four
    // entries to the vector.
    std::vector<std::unique_ptr<TNotingValue>> values;
};

// Has a class ID of its own, so the test can make just this class taggable and leave the project's
// other objects as they are.
class TTaggable : public TKRObject
{
public:
    static const TQuorClassID* ClassID()
    {
        static const TQuorClassID id{0x11112222, 0x3333, 0x4444, 0x55, 0x55, 0x66, 0x66, 0x66, 0x66, 0x66, 0x02};
        return &id;
    }
    explicit TTaggable(IBlockObject* parent) : TKRObject(parent, 77, false, 0)
    {
        // Puts the ID on the object itself; it is the same ID that the test later enters into the
        // set of taggable classes, which is how IsTaggable comes to say yes.
        SetClassInfo(ClassID(), TQuorVarParam());
    }
};

} // namespace

TEST_F(ProjectTest, StreamNamesFollowTheProjectID)
{
    struct Case
    {
        const char* name;
        const char* before;
        int level;
        const char* after;
    } cases[] = {
        {"last part equal", "Mic@dev.unit.ABCD", 0, "Mic@dev.unit.WXYZ"},
        {"last part another text", "Mic@dev.unit.ABCE", 0, "Mic@dev.unit.ABCE"},
        {"no @", "Mic.dev.unit.ABCD", 0, "Mic.dev.unit.ABCD"},
        {"one dot only", "Mic@dev.ABCD", 0, "Mic@dev.ABCD"},
        {"more dots: the rest is the last part", "Mic@dev.unit.ABCD.x", 0, "Mic@dev.unit.ABCD.x"},
        {"more dots, rest equal", "Mic@dev.unit.ABCD.x", -1, ""},
        {"level 3: before @", "ABCD@dev.unit.x", 3, "WXYZ@dev.unit.x"},
        {"level 2", "Mic@ABCD.unit.x", 2, "Mic@WXYZ.unit.x"},
        {"case counts", "Mic@dev.unit.abcd", 0, "Mic@dev.unit.abcd"},
    };
    for (const Case& c : cases) {
        if (c.level < 0)
            continue;
        SCOPED_TRACE(c.name);
        TKRProject project(nullptr, 2, nullptr);
        // Declared after the project, so it is destroyed first, while the registry that lists it
        // still exists.
        TStreamName name(project, QString::fromLatin1(c.before));
        const bool renamed = project.RenameStreamNames(QStringLiteral("ABCD"), QStringLiteral("WXYZ"), c.level);
        EXPECT_EQ(name.GetText(), QString::fromLatin1(c.after));
        // The result has to tell whether a name changed, so the expectation is derived from the
        // two texts: the first row changes and wants true, the row ending in "ABCE" stays and
        // wants false.
        EXPECT_EQ(renamed, QByteArray(c.before) != QByteArray(c.after));
    }
    // A rest of several parts is replaced as a whole.
    TKRProject project(nullptr, 2, nullptr);
    // Split at the first two dots behind the "@" this gives "dev", "unit" and the rest "AB.CD", so
    // an old text containing a dot can still match.
    TStreamName name(project, QStringLiteral("Mic@dev.unit.AB.CD"));
    EXPECT_TRUE(project.RenameStreamNames(QStringLiteral("AB.CD"), QStringLiteral("WXYZ"), 0));
    EXPECT_EQ(name.GetText(), QStringLiteral("Mic@dev.unit.WXYZ"));

    // A change of the ProjectID renames with level 0.
    project.SetPropText(QStringLiteral("ProjectID"), QStringLiteral("ABCD"));
    // Made once the ID is already ABCD, so the next change is the first that can touch it. That
    // change must pass on the old ID as the text to look for, ABCD, and QRST as its replacement.
    TStreamName other(project, QStringLiteral("Out@dev.unit.ABCD"));
    project.SetPropText(QStringLiteral("ProjectID"), QStringLiteral("QRST"));
    EXPECT_EQ(other.GetText(), QStringLiteral("Out@dev.unit.QRST"));
}

// A device's new name takes the place of its old one in the stream names that carry it (the
// second part after the "@"); names of another device stay.
TEST_F(ProjectTest, StreamNamesFollowTheDeviceName)
{
    TKRProject project(nullptr, 2, nullptr);
    auto* device = dynamic_cast<TNetDevice*>(project.GetNetDevices()->InsertNew(BO_END_POS));
    ASSERT_NE(device, nullptr);
    // The first name is set before the stream names exist, so the later change from Studio to
    // Control is the one under test.
    device->SetPropText(QStringLiteral("Name"), QStringLiteral("Studio"));
    TStreamName mine(project, QStringLiteral("Mic@Box.Studio.ABCD"));
    TStreamName other(project, QStringLiteral("Mic@Box.Other.ABCD"));
    // Carries "Studio" in the first part after the "@". It guards against a search through the
    // whole text, which would wrongly rename it.
    TStreamName unitOnly(project, QStringLiteral("Mic@Studio.Box.ABCD"));
    device->SetPropText(QStringLiteral("Name"), QStringLiteral("Control"));
    EXPECT_EQ(device->GetPropertyText(QStringLiteral("Name"), nullptr, QString()), QStringLiteral("Control"));
    EXPECT_EQ(mine.GetText(), QStringLiteral("Mic@Box.Control.ABCD"));
    EXPECT_EQ(other.GetText(), QStringLiteral("Mic@Box.Other.ABCD"));
    EXPECT_EQ(unitOnly.GetText(), QStringLiteral("Mic@Studio.Box.ABCD"));
}

TEST_F(ProjectTest, RegisteredValuesLeaveTheirRegistriesOneByOneOrWithTheWholeProject)
{
    // Declared before the project so that it is destroyed after it. The values' destructors write
    // into it even if the test ends early.
    std::vector<std::size_t> held;
    auto project = std::make_unique<TKRProject>(nullptr, 2, nullptr);
    // A project may register values of its own when it is made, so the sizes are measured here and
    // later compared as "one more" instead of as fixed numbers.
    std::size_t before[4];
    for (int kind = 1; kind <= 4; ++kind)
        before[kind - 1] = project->GetRegisteredValues(kind)->size();
    IBOBaseVector* devices = project->GetNetDevices();
    // From InsertElem on, the device list owns both holders: Delete destroys one of them and the
    // end of the project the other. The test must not delete them itself.
    auto* kept = new TValueHolder(devices->GetBlockObject(), *project, held);
    auto* gone = new TValueHolder(devices->GetBlockObject(), *project, held);
    devices->InsertElem(BO_END_POS, kept, false);
    devices->InsertElem(BO_END_POS, gone, false);
    // The addresses are copied while the object is alive, since the holder's vector is gone after
    // Delete. Afterwards they serve as search keys and are not dereferenced.
    const std::vector<TNotingValue*> goneValues = {gone->values[0].get(), gone->values[1].get(),
                                                   gone->values[2].get(), gone->values[3].get()};

    // An object removed while its project lives takes its values out of the registries; the others stay.
    devices->Delete(gone);
    // Four times 1: at the deletion of the single object, its values were still registered when
    // their destructors began and left one by one.
    EXPECT_EQ(held, std::vector<std::size_t>(4, 1u));
    for (int kind = 1; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        TRegisteredValues* registry = project->GetRegisteredValues(kind);
        EXPECT_EQ(registry->size(), before[kind - 1] + 1);
        EXPECT_EQ(registry->count(kept->values[kind - 1].get()), 1u);
        EXPECT_EQ(registry->count(goneValues[kind - 1]), 0u);
        EXPECT_EQ(kept->values[kind - 1]->GetIndex(), 0);
    }

    // With the whole project, the registries are emptied before its values go: none is erased on its own.
    held.clear();
    // Destroys the device list and with it the kept holder. The four zeros that follow show that
    // its values met registries that were still there but already empty.
    project.reset();
    EXPECT_EQ(held, std::vector<std::size_t>(4, 0u));
}

TEST_F(ProjectTest, TagsOnlyForTaggableClasses)
{
    // Tags find their objects by path through the application's object look-up.
    TestQuorApp app;
    TKRProject project(nullptr, 2, nullptr);
    // The project is a local object, so it is taken out again at the end of the test, before the
    // application's look-up could keep a pointer to something destroyed.
    QuorDataObjects->RegisterRoot(&project, true);
    TTaggable object(&project);
    EXPECT_FALSE(object.IsTaggable());
    EXPECT_EQ(object.GetObjectTag(true), nullptr);

    // The set is static and shared by the whole process. The entry is erased at the end, or later
    // tests would find this class taggable.
    TKRObject::GetTaggableClasses().insert(*TTaggable::ClassID());
    EXPECT_TRUE(object.IsTaggable());
    // The argument tells whether a missing tag may be made: false only looks, true creates it.
    // After the creation, false must return the same pointer.
    EXPECT_EQ(object.GetObjectTag(false), nullptr);
    IObjectTag* tag = object.GetObjectTag(true);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(object.GetObjectTag(false), tag);
    // A tag without content counts as no tag: HasObjectTag and DeleteObjectTag say false although
    // the object exists, and RemoveEmptyObjectTag is the call that drops it.
    EXPECT_FALSE(object.HasObjectTag());
    EXPECT_FALSE(object.DeleteObjectTag());
    EXPECT_TRUE(object.RemoveEmptyObjectTag());
    EXPECT_EQ(object.GetObjectTag(false), nullptr);

    // One group makes the tag count, and the two removing calls change places:
    // RemoveEmptyObjectTag now refuses and DeleteObjectTag succeeds.
    ASSERT_TRUE(object.GetObjectTag(true)->AddGroup(1));
    EXPECT_TRUE(object.HasObjectTag());
    EXPECT_FALSE(object.RemoveEmptyObjectTag());
    EXPECT_TRUE(object.DeleteObjectTag());
    EXPECT_EQ(object.GetObjectTag(false), nullptr);
    TKRObject::GetTaggableClasses().erase(*TTaggable::ClassID());
    QuorDataObjects->RegisterRoot(&project, false);
}

TEST_F(ProjectTest, MessagesToTheApplicationWindow)
{
    TWindowApp app;
    TManager manager;
    TKRProject project(nullptr, 2, &manager);
    // Has no manager, so what it forwards must not reach the window.
    TKRProject loose(nullptr, 2, nullptr);
    // A new project announces its default palette's label; only the forwarded messages count here.
    app.received.clear();
    project.ForwardProjectMessage(3, 7);
    // While the manager is opening, forwarded messages are dropped, not kept for later. Of the
    // three calls just the first, with 3 and 7, arrives.
    manager.opening = true;
    project.ForwardProjectMessage(4, 8);
    loose.ForwardProjectMessage(5, 9);
    ASSERT_EQ(app.received.size(), 1u);
    EXPECT_EQ(app.received[0].msg, 0x434u);
    EXPECT_EQ(app.received[0].w, 3u);
    EXPECT_EQ(app.received[0].l, 7);

    app.received.clear();
    TQuorResultInfos results(nullptr, 0, u"Result", 0);
    // The manager's opening flag is still set here, yet the message arrives: this one does not go
    // through the check that stopped the forwarded message. Its number 0x435 is one above the
    // 0x434 of ForwardProjectMessage.
    project.FixData(&results);
    ASSERT_EQ(app.received.size(), 1u);
    EXPECT_EQ(app.received[0].msg, 0x400u + 53);
    EXPECT_EQ(app.received[0].w, 0u);
}

TEST_F(ProjectTest, SaveStampNamesTheOwnersFile)
{
    TManager manager;
    TKRProject project(nullptr, 2, &manager);
    Save(project);
    // Saving appends its entry, so the newest one has the highest index. The count is unsigned, so
    // the subtraction needs at least one entry; the save before it provides that.
    const quint32 last = project.GetHistoryVector().GetCount() - 1;
    EXPECT_TRUE(project.GetHistoryVector().GetItem(last)->GetMessage().endsWith(
        QStringLiteral("Saved with Korrin V8.1.37.0 as '/projects/studio.dvb'")));
    EXPECT_EQ(project.GetLastSaveTime(), quint32(FixedNow));
}

namespace {

class TUnit : public TKRObject, public IIOUnit
{
public:
    explicit TUnit(IBlockObject* parent) : TKRObject(parent, 1, false, 0) {}
    bool IsVirtual() override { return false; }
    quint32 GetHWPartID() override { return 0; }
    quint32 GetPartType() override { return 0; }
    quint32 GetPartMode() override { return 0; }
    // The one answer of this class that the test looks at: it appears in brackets behind the
    // item's name in the list.
    QString GetUnitName() override { return QStringLiteral("Stagebox"); }
    bool SetPartType(quint32, const quint32*, void*, void*) override { return false; }
};

class TItem final : public IDeviceItem
{
public:
    TItem(quint32 kind, quint16 number, bool present, IIOUnit* unit = nullptr)
        : kind(kind), number(number), present(present), unit(unit)
    {
    }
    bool IsPresent() override { return present; }
    quint32 GetKind() override { return kind; }
    // Kept apart from the number, so that a test sees which of the two a method returned: number
    // 11 has the value 0x100B.
    quint32 GetValue() override { return 0x1000u + number; }
    quint16 GetNumber() override { return number; }
    QString GetName() override { return QStringLiteral("Item %1").arg(number); }
    IQuorEditObject* GetEditObject() override { return nullptr; }
    IIOUnit* GetUnit() override { return unit; }
    quint32 kind;
    quint16 number;
    bool present;
    IIOUnit* unit;
};

class TItemDevice : public TNetDevice
{
public:
    explicit TItemDevice(IBlockObject* parent) : TNetDevice(parent) {}
    // Hands out a copy of the list, read anew at each call, so a test can swap the items between
    // two calls and see whether the project kept the old ones.
    std::vector<IDeviceItem*> GetDeviceItems() override { return items; }
    void PrepareFitting() override { ++prepared; }
    quint32 GetFittingState(int argument) override
    {
        ++asked;
        // Checked inside the override because the project makes this call, not the test; another
        // argument fails the running test.
        EXPECT_EQ(argument, 1);
        return state;
    }
    std::vector<IDeviceItem*> items;
    int prepared = 0;
    int asked = 0;
    // 4 is the answer with which the project goes on to the next device; another value ends the
    // asking.
    quint32 state = 4;
};

} // namespace

TEST_F(ProjectTest, DeviceItemsByKind)
{
    TKRProject project(nullptr, 2, nullptr);
    auto* device = new TItemDevice(project.GetNetDevices()->GetBlockObject());
    // The queries below name the device by this ID. With 4 there is no such device, and the result
    // is a count of 0.
    device->SetID(3, sidNormal);
    project.GetNetDevices()->InsertElem(BO_END_POS, device, false);
    TUnit unit(device);
    // The third item has the wanted kind 1 but is not present, so it must be missing from counts,
    // lists and indexes alike.
    TItem a(1, 10, true), b(2, 11, true), gone(1, 12, false), c(1, 13, true, &unit);
    device->items = {&a, &b, &gone, &c};

    EXPECT_EQ(project.CollectDeviceItems({1}, 3), 2);
    EXPECT_EQ(project.CollectDeviceItems({1, 2}, 3), 3);
    EXPECT_EQ(project.CollectDeviceItems({1}, 4), 0);
    TObjectsList list;
    EXPECT_EQ(project.ListDeviceItems(3, {1}, list), 2);
    EXPECT_EQ(list[0].Caption(), QStringLiteral("Item 10"));
    EXPECT_EQ(list[1].Caption(), QStringLiteral("Item 13 (Stagebox)"));
    // The list entry carries the item's number 13, not its value 0x100D.
    EXPECT_EQ(list[1].GetValue(), 13);
    // The index counts the matching items in the device's order: for kind 1 item 10 is 0 and item
    // 13 is 1. Index 2 is past the end and gives null, or 0 where a value is asked for.
    EXPECT_EQ(project.GetDeviceItem(3, {1}, 1), &c);
    EXPECT_EQ(project.GetDeviceItem(3, {1}, 2), nullptr);
    EXPECT_EQ(project.GetDeviceItemValue(3, {2}, 0), 0x100Bu);
    EXPECT_EQ(project.GetDeviceItemValue(3, {2}, 1), 0u);
    // Nothing is kept between calls.
    device->items = {&b};
    EXPECT_EQ(project.GetDeviceItem(3, {1}, 0), nullptr);
}

TEST_F(ProjectTest, FittingIsPreparedOnEveryNetworkDevice)
{
    TKRProject project(nullptr, 2, nullptr);
    // With no device nothing can refuse, so the result is true.
    EXPECT_TRUE(project.PrepareFittingDevices());
    std::vector<TItemDevice*> devices;
    for (quint32 state : {4u, 3u, 4u}) {
        auto* device = new TItemDevice(project.GetNetDevices()->GetBlockObject());
        device->state = state;
        project.GetNetDevices()->InsertElem(BO_END_POS, device, false);
        devices.push_back(device);
    }
    // The second device answers 3, which makes the whole result false. Preparing is not cut short
    // by that: the third device is prepared as well, though its state is never asked.
    EXPECT_FALSE(project.PrepareFittingDevices());
    for (TItemDevice* device : devices)
        EXPECT_EQ(device->prepared, 1);
    // After the first answer other than 4 no state is asked.
    EXPECT_EQ(devices[0]->asked, 1);
    EXPECT_EQ(devices[1]->asked, 1);
    EXPECT_EQ(devices[2]->asked, 0);
}

TEST_F(ProjectTest, ConditionsAreEvaluatedAgainstTheProject)
{
    TKRProject project(nullptr, 2, nullptr);
    // An empty condition holds. A bare number does not: "2" gives false although it is not zero.
    EXPECT_TRUE(project.EvaluateCondition(QString()));
    EXPECT_TRUE(project.EvaluateCondition(QStringLiteral("2 GT 1")));
    EXPECT_FALSE(project.EvaluateCondition(QStringLiteral("1 GT 2")));
    EXPECT_FALSE(project.EvaluateCondition(QStringLiteral("2")));
}

namespace {

class TLinkDevice : public TNetDevice
{
public:
    TLinkDevice(quint8 kind, bool source, bool target) : TNetDevice(nullptr), kind(kind), source(source), target(target) {}
    quint8 GetPartKindByte() override { return kind; }
    // The two roles are answered separately, so a device can accept links as a source and refuse
    // them as a target, or the other way round.
    bool Accepts(bool asTarget) override { return asTarget ? target : source; }
    quint8 kind;
    bool source, target;
};

struct TSource final : ILinkSource
{
    IBaseDevice* owner = nullptr;
    IBaseDevice* GetOwnerDevice() override { return owner; }
};

struct TTarget final : ILinkTarget
{
    quint8 kind = 0;
    bool free = false;
    // On by default, so the owners are compared unless a row switches it off.
    bool admission = true;
    IBaseDevice* owner = nullptr;
    quint8 GetKindByte() override { return kind; }
    bool IsFreeKind() override { return free; }
    bool NeedsAdmission() override { return admission; }
    IBaseDevice* GetOwnerDevice() override { return owner; }
};

} // namespace

TEST_F(ProjectTest, LinkChecks)
{
    TKRProject project(nullptr, 2, nullptr);
    // The three differ in what they accept: mixer takes both roles, box only that of the target,
    // closed only that of the source. Mixer and box share kind 5, closed has 6.
    TLinkDevice mixer(5, true, true), box(5, false, true), closed(6, true, false);
    TSource a;
    TTarget b;
    // Kind: either side missing, a free target, or the kinds of the source's device part.
    EXPECT_TRUE(project.CheckLinkKind(nullptr, &b));
    EXPECT_TRUE(project.CheckLinkKind(&a, nullptr));
    // Without an owner the source has no kind to compare, and a target that is not free is then
    // refused.
    EXPECT_FALSE(project.CheckLinkKind(&a, &b));
    b.free = true;
    EXPECT_TRUE(project.CheckLinkKind(&a, &b));
    b.free = false;
    a.owner = &mixer;
    b.kind = 5;
    EXPECT_TRUE(project.CheckLinkKind(&a, &b));
    b.kind = 6;
    EXPECT_FALSE(project.CheckLinkKind(&a, &b));

    struct Case
    {
        const char* name;
        // The two owners decide the row. In "target accepts" the source's owner is box, which
        // refuses that role, and the link still passes because the project itself has no device.
        IBaseDevice* source;
        IBaseDevice* target;
        bool admission;
        bool expected;
    } cases[] = {
        {"no admission asked", &box, &closed, false, true},
        {"target without owner", &box, nullptr, true, true},
        {"same owner", &box, &box, true, true},
        // The project has no device: a target that accepts is enough.
        {"target accepts", &box, &mixer, true, true},
        {"target refuses", &mixer, &closed, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.owner = c.source;
        b.owner = c.target;
        b.admission = c.admission;
        EXPECT_EQ(project.CheckLinkOwner(&a, &b), c.expected);
    }
    // A missing target is refused here, while the check of the kinds lets a missing side pass.
    EXPECT_FALSE(project.CheckLinkOwner(&a, nullptr));
    // An object below a device also needs the source's device to accept.
    TLinkDevice owner(5, true, true);
    TKRObject* below = new TLinkDevice(5, true, true);
    below->SetParent(&owner);
    a.owner = &box;
    b.owner = &mixer;
    // Box refuses to be a source, so the link fails although mixer accepts as the target. With
    // closed as the source's owner both sides accept.
    EXPECT_FALSE(below->CheckLinkOwner(&a, &b));
    a.owner = &closed;
    EXPECT_TRUE(below->CheckLinkOwner(&a, &b));
    // Deleted by hand while its parent, a local object, still exists.
    delete below;
}
