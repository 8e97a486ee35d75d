#pragma once
// One object saved by an undo step: where it was (unique-name path and UID
// relative to the project root), what the edit was, and its state before the
// edit as a 32-bit binary stream, so that undo can write it back.
#include "BlockObject.h"

#include <QString>
#include <memory>

namespace Bo_ns {

class IBlockObject;
class TUID;
class TQuorMemoryStream;

class TUndoObject
{
public:
    // The sibling ID the record's path object carries itself.
    static constexpr uint32_t PathObjectID = 0xBEEF;

    // Fills the path from the object and captures its state.
    TUndoObject(IBlockObject* object, const QString& text, int depth);
    ~TUndoObject();

    TUndoObject(const TUndoObject&) = delete;
    TUndoObject& operator=(const TUndoObject&) = delete;

    const QString& GetNamePath() const { return m_namePath; }
    const QString& GetText() const { return m_text; }
    const TUID& GetPath() const { return *m_path; }
    int GetDepth() const { return m_depth; }
    // Bytes of the captured state; 0 when nothing could be captured.
    int GetByteCount() const;
    bool HasState() const { return m_state != nullptr; }

    // Writes the captured state back into the object that the path names
    // below the root (or in the whole program when no root is given).
    // Throws std::runtime_error when there is nothing to write back, the
    // object is gone or does not take the state, or another object holds its
    // place: one of another class, or one that existed before the undo began
    // (serial up to builtBefore) but is not the saved object. Objects built
    // by the undo itself (restoring a parent remakes its children) are taken.
    void Restore(IBlockObject* root, quint64 builtBefore);

private:
    QString m_namePath;
    QString m_text;
    std::unique_ptr<TUID> m_path;
    std::unique_ptr<TQuorMemoryStream> m_state;
    QString m_className;
    quint64 m_serial = 0; // 0: an object without one, known by its path only
    // The saved object itself while it lives: a child without an ID of its own shares its path
    // with its siblings of ID 0, so the path alone may name one of them.
    TBlockObjectHandle m_object;
    int m_depth;
};

} // namespace Bo_ns
