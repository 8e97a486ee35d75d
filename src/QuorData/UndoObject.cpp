#include "UndoObject.h"

#include "BlockFilterBinary32.h"
#include "BlockFilterRefSystem.h"
#include "BlockObject.h"
#include "QuorMemoryStream.h"
#include "UID.h"

#include <stdexcept>

namespace Bo_ns {

namespace {
// Same form as a block object's copy: the whole object as block "BO".
constexpr uint16_t CaptureFlags = 0x4000;
constexpr TBFName CaptureBlock = u"BO";
} // namespace

TUndoObject::TUndoObject(IBlockObject* object, const QString& text, int depth)
    : m_namePath(object->GetUniqueNamePath()), m_text(text), m_path(std::make_unique<TUID>(nullptr, 0)),
      m_className(object->GetClassName()), m_depth(depth)
{
    if (auto* blockObject = dynamic_cast<TBlockObject*>(object)) {
        m_serial = blockObject->GetSerial();
        m_object = TBlockObjectHandle(blockObject);
    }
    m_path->SetID(PathObjectID, 0);
    object->GetUID(*m_path);

    auto state = std::make_unique<TQuorMemoryStream>(8192, nullptr);
    TBinaryFilter32 filter(state.get(), CaptureFlags, nullptr);
    if (filter.Write(CaptureBlock, object) < 999)
        m_state = std::move(state);
}

TUndoObject::~TUndoObject() = default;

int TUndoObject::GetByteCount() const
{
    return m_state ? int(m_state->size()) : 0;
}

void TUndoObject::Restore(IBlockObject* root, quint64 builtBefore)
{
    if (!m_state)
        throw std::runtime_error("no saved state");
    IBlockObject* target = root ? root->GetByUID(m_path.get()) : IBlockObject::GetObjectByUID(m_path.get());
    // The path names the first child of each ID: where that is a sibling of another class (a
    // device's set-up data beside its key collector, both without an ID), the saved object,
    // still alive at the same path, is the one meant.
    if (TBlockObject* own = m_object.Get(); own && own != target && (!target || target->GetClassName() != m_className)) {
        TUID path(nullptr, 0);
        path.SetID(PathObjectID, 0);
        own->GetUID(path);
        if (path == *m_path)
            target = own;
    }
    if (!target)
        throw std::runtime_error("saved object not found");
    if (target->GetClassName() != m_className)
        throw std::runtime_error("an object of another class holds the saved object's place");
    const auto* blockObject = dynamic_cast<const TBlockObject*>(target);
    const quint64 serial = blockObject ? blockObject->GetSerial() : 0;
    if (m_serial != 0 && serial != m_serial && serial <= builtBefore)
        throw std::runtime_error("another object holds the saved object's place");
    m_state->seek(0);
    TBinaryFilter32 filter(m_state.get(), CaptureFlags, nullptr);
    if (filter.Read(CaptureBlock, target) >= 999)
        throw std::runtime_error("saved state not read back");
    // As after loading: references read back resolve again and providers
    // become active, so the restored objects are found as before the edit.
    TBlockFilterRefSystem references(0x10, 1);
    references.Write(CaptureBlock, target);
}

} // namespace Bo_ns
