/*
 * Holds the objects of one copy or cut together with the mode, controller type and context they
 * came from. Add starts a new content when mode or type differs from the current one and extends
 * it otherwise. Readers first go through DropDeadObjects, since entries that are not owned can
 * lose their object at any time. Changed moves the change count and forgets the target marks, and
 * RemoveCutObjects finishes a cut through a short-lived controller.
 */
#include "TQuorEditClipboard.h"

#include "IQuorEditController.h"
#include "IQuorEditControllerFactory.h"
#include "TQuorEditControllerBase.h"

#include "Crc32.h"
#include "IBlockObject.h"
#include "QuorClass.h"
#include "QuorClassInfo.h"
#include "QuorEditObject.h"
#include "UID.h"
#include "WideFormat.h"

#include <chrono>

using namespace Bo_ns;

namespace {
uint32_t SteadyTicks()
{
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the value wraps after about 49.7 days. Changed only tests
    // ticks for inequality, so the wrap needs no handling.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

TQuorEditClipboard::TQuorEditClipboard(IQuorEditControllerFactory* factory, IQuorEC_Container* container)
    : FContainer(container), FFactory(factory), FTicks(&SteadyTicks)
{
    FObjects.SetName(QStringLiteral("ClipObjs"));
}

TQuorEditClipboard::~TQuorEditClipboard()
{
    FTargetMarks.clear();
    FObjects.Clear();
    FBlockOf.clear();
}

void TQuorEditClipboard::Changed()
{
    // The count moves on every change, even two within one millisecond.
    const uint32_t tick = FTicks ? FTicks() : 0;
    // With the count at 500 and the tick still at 500, the count becomes 501.
    FChangeCount = tick != FChangeCount ? tick : FChangeCount + 1;
    FTargetMarks.clear();
}

void TQuorEditClipboard::Clear()
{
    FObjects.Clear();
    FBlockOf.clear();
    FSourceContext = nullptr;
    // FMode keeps its value; the reset type is what makes the next Add from a real controller
    // start a new content.
    FTypeID = kNoKind;
    Changed();
}

void TQuorEditClipboard::Add(IQuorEditController* source, int32_t mode, IQuorEditObject* object)
{
    if (!source)
        return;
    DropDeadObjects();
    if (mode != FMode || source->GetControllerTypeID() != FTypeID) {
        // Clear comes before the assignments because it resets the type and the context itself.
        // Later objects of the same mode and type keep the context taken here.
        Clear();
        FMode = mode;
        FTypeID = source->GetControllerTypeID();
        FSourceContext = source->GetContext();
    }
    if (object && !FObjects.ContainsEditObject(object)) {
        const TQuorECOptions* options = source->GetOptions();
        TListObject entry;
        entry.SetObject(object, options && options->test(5));
        // The block pointer is looked up now, while the object lives, because a dynamic_cast on it
        // later would touch freed memory. Owned entries need no such record.
        if (!entry.OwnsObject())
            if (auto* block = dynamic_cast<IBlockObject*>(object))
                FBlockOf[entry.GetObjectPointer()] = block;
        FObjects.Add(entry);
    }
    Changed();
}

void TQuorEditClipboard::DropDeadObjects()
{
    if (FSourceContext && !IBlockObject::IsBlockObject(FSourceContext))
        FSourceContext = nullptr;
    // Only the pointers taken while the objects lived are asked: a gone object is never touched.
    for (auto it = FObjects.begin(); it != FObjects.end();) {
        // Owned entries and those without a recorded block object both yield end() and are
        // therefore kept.
        const auto block = it->OwnsObject() ? FBlockOf.end() : FBlockOf.find(it->GetObjectPointer());
        if (block != FBlockOf.end() && !IBlockObject::IsBlockObject(block->second)) {
            FBlockOf.erase(block);
            it = FObjects.Erase(it);
        } else {
            ++it;
        }
    }
}

QUuid TQuorEditClipboard::GetContentClassID()
{
    DropDeadObjects();
    if (FObjects.Size() == 0)
        return QUuid();
    // The first entry alone decides the class. An empty clipboard, an object that is no data class
    // or one without class info gives a null ID.
    auto* cls = dynamic_cast<IQuorClass*>(FObjects[0].GetEditObject());
    const TQuorClassInfo* info = cls ? cls->GetClassInfo() : nullptr;
    const TQuorClassID* id = info ? info->GetClassID() : nullptr;
    return id ? QUuid(*id) : QUuid();
}

uint32_t TQuorEditClipboard::GetCount()
{
    DropDeadObjects();
    return uint32_t(FObjects.Size());
}

IBlockObject* TQuorEditClipboard::GetSourceContext()
{
    DropDeadObjects();
    return FSourceContext;
}

QString TQuorEditClipboard::GetDescription()
{
    DropDeadObjects();
    if (FObjects.Size() == 0)
        return QString();
    if (FObjects.Size() == 1) {
        IQuorEditObject* object = FObjects[0].GetEditObject();
        return QLatin1Char('"') + (object ? object->GetName() : QString()) + QLatin1Char('"');
    }
    // Three entries read "(3 Elements)", while a single one is shown by its quoted name.
    return platform::WideFormat::sprintf(u"(%d Elements)", int(FObjects.Size()));
}

void TQuorEditClipboard::GetObjects(TObjectsList& list)
{
    DropDeadObjects();
    // The name is saved because the assignment replaces the whole list; a caller's named list
    // keeps its own name.
    const QString name = list.GetName();
    list = FObjects;
    if (!name.isEmpty())
        list.SetName(name);
}

TObjectsList* TQuorEditClipboard::GetList()
{
    DropDeadObjects();
    // This is the live list and not a copy: changes made through it bypass Changed and the block
    // records.
    return &FObjects;
}

void TQuorEditClipboard::RemoveCutObjects(const TObjectsList& keep)
{
    DropDeadObjects();
    IQuorEditController* made = FFactory ? FFactory->CreateController(FContainer, FTypeID, nullptr) : nullptr;
    TQuorEditControllerBase* controller = made ? made->GetSelf() : nullptr;
    if (!controller) {
        if (made && FFactory)
            FFactory->ReleaseController(FContainer, made);
        Changed();
        return;
    }
    // The temporary controller goes on every path.
    struct TRelease
    {
        IQuorEditControllerFactory* factory;
        IQuorEC_Container* container;
        IQuorEditController* controller;
        ~TRelease() { factory->ReleaseController(container, controller); }
    } release{FFactory, FContainer, made};
    // Copied into a local for the callback, because Clear empties FSourceContext before the action
    // runs and asks for its context.
    IBlockObject* context = FSourceContext;
    controller->SetOnQueryContext(
        [context](TQuorEditControllerBase*, TQuorEditControllerBase*, IBlockObject*& answer) {
            answer = context;
            return answer != nullptr;
        });
    controller->SetEditMode(cmEdit);
    controller->ClearSelection(true);
    for (const TListObject& entry : FObjects) {
        IQuorEditObject* object = entry.GetEditObject();
        // Objects in keep stay unselected, so the action does not reach them through the
        // selection.
        if (!object || keep.ContainsEditObject(object))
            continue;
        int32_t flatIndex = -1;
        // The selection needs the entry from the controller's own list, so the cut object is
        // looked up there first; one that is not found is skipped.
        if (IQuorEditObject* listed = controller->FindListObject(object, flatIndex, nullptr))
            controller->Select(listed, true);
    }
    // Emptied after the selection is complete but before the action, so the clipboard holds no
    // entries for objects that the action removes.
    Clear();
    controller->ExecuteAction(7, nullptr);
    Changed();
}

uint32_t TQuorEditClipboard::KeyOf(IBlockObject* target)
{
    TUID uid;
    target->GetUID(uid);
    const QString text = uid.ToUIDString();
    // The length is given in bytes: 10 UTF-16 characters make 20. The key follows the UID text and
    // not the address, so two objects with the same UID share a mark. The target must not be null;
    // both callers check that.
    return Crc32Buffer(text.utf16(), size_t(text.size()) * sizeof(char16_t));
}

void TQuorEditClipboard::SetTargetMark(IBlockObject* target, uint8_t mark)
{
    if (target)
        FTargetMarks[KeyOf(target)] = mark;
}

uint8_t TQuorEditClipboard::GetTargetMark(IBlockObject* target)
{
    if (!target)
        return 0;
    // A lookup with find does not insert an entry. The answer 0 stands for a null target, no mark
    // or a stored 0.
    const auto found = FTargetMarks.find(KeyOf(target));
    return found == FTargetMarks.end() ? 0 : found->second;
}
