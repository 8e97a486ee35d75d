#pragma once
// What every property holds: its description, cached value, owner, group,
// order, tag, hash and flags.
#include "IQuorProperty.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"

namespace Bo_ns {

class TQuorPropertyBase : public IQuorProperty
{
public:
    // Takes over what the description owned.
    TQuorPropertyBase(IQuorPropertyManager* owner, TQuorPropertyInfoTypesEx& description);
    ~TQuorPropertyBase() override;

    IQuorPropertyManager* GetOwner() const override { return m_owner; }
    bool SetOwner(IQuorPropertyManager* owner) override;
    TQuorPropertyData& GetCachedValue() override { return m_cached; }
    const TQuorPropertyData& GetCachedValue() const override { return m_cached; }
    quint16 GetGroupID() const override { return m_groupID; }
    void SetGroupID(quint16 id) override { m_groupID = id; }
    qint16 GetOrder() const override { return m_order; }
    void SetOrder(qint16 order) override;
    const TQuorPropertyInfoTypesEx& GetDescription() const override { return m_description; }
    quint32 GetTag() const override { return m_tag; }
    void SetTag(quint32 tag) override { m_tag = tag; }
    void SetFlags(quint16 flags) override { m_flags = flags; }
    quint16 GetFlags() const override { return m_flags; }

    // A change may drop its own property: a before-change handler deletes it, or the rebuild of an
    // XML-defined set leaves it out. While its own change runs on this thread, a property that goes
    // is only unlisted by its manager and let go of its owner; it is freed when the outermost change
    // returns. Any other property that goes meanwhile is freed at once.
    class TChangeScope
    {
    public:
        explicit TChangeScope(const IQuorProperty* property);
        ~TChangeScope();
        TChangeScope(const TChangeScope&) = delete;
        TChangeScope& operator=(const TChangeScope&) = delete;
    };
    // Frees the property now, or at the end of the changes under way.
    static void Dispose(IQuorProperty* property);
    // Whether the property was dropped during the changes under way.
    static bool IsDisposed(const IQuorProperty* property);

protected:
    // Declared first so the cached value (and its object) goes before it.
    TQuorPropertyInfoTypesEx m_description;
    TQuorPropertyData m_cached;
    IQuorPropertyManager* m_owner;
    quint32 m_tag = 0;
    quint32 m_hash = 0;
    quint16 m_flags = 0;
    qint16 m_order = -1;
    quint16 m_groupID = 0;
};

} // namespace Bo_ns
