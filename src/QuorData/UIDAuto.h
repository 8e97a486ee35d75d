#pragma once
// A persistent reference to another object of the project by its path. Once
// resolved it keeps the objects along the path (root first) and is registered
// with the data-objects provider for each of them, so it is emptied when any
// of them dies; when written, each ID is taken again from the object it
// resolved to, so the stored path follows renumbering. Main thread only.
#include "BlockObject.h"
#include "IUIDAuto.h"
#include "ListObject.h"
#include "QuorClass.h"

#include <memory>

namespace Bo_ns {

class TUID;

// The resolved objects of a reference, one entry per path level.
class TUIDAutoData : public TObjectsList
{
public:
    TUIDAutoData();
};

class TUIDAuto : public IQuorClass, public TBlockObject, public IUIDAuto
{
public:
    static const TQuorClassID ClassID;
    // The class broker's creation function.
    static IQuorClass* Create(IBlockObject* parent, TQuorClassInfo*& info);
    // Caption of an entry whose path level names no object.
    static const QString NoObjectCaption;

    // An empty reference.
    explicit TUIDAuto(IBlockObject* parent, quint32 id = 0);
    // A reference holding the object's path, not yet resolved.
    TUIDAuto(IBlockObject* object, IBlockObject* parent, quint32 id);
    ~TUIDAuto() override;

    // IQuorClass: takes the other reference's path and resolves it when the
    // other is resolved.
    bool Assign(IQuorClass* source) override;

    // IUIDAuto
    IUID* GetUID() override;
    void SetUID(IUID* path) override;
    TUIDAutoData* GetAutoObjs() override { return m_objects.get(); }
    void Reset() override;
    IBlockObject* GetObject() override;
    void SetObject(IBlockObject* object) override;
    void Update() override;
    void Unregister() override;

    // Server program: one callback hears of a clear (0) and of a new object (1, before the
    // reference resolves it).
    using TOnChange = void (*)(TUIDAuto* reference, void* userData, int what);
    void SetOnChange(TOnChange callback, void* userData);

    TUID& GetPath() { return *m_path; }
    const TUID& GetPath() const { return *m_path; }

    // IBlockObject
    using TBlockObject::GetUID;
    void BeforeIO(TBlockFilter* filter) override;
    qint16 DoIOObject(TBlockFilter* filter) override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Bo_ns::TUIDAuto"); }

private:
    std::unique_ptr<TUIDAutoData> m_objects;
    std::unique_ptr<TUID> m_path;
    TOnChange m_onChange = nullptr;
    void* m_onChangeData = nullptr;
};

} // namespace Bo_ns
