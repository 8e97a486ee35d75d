#pragma once
// Switches the object reference system on for a freshly loaded or copied
// tree: every item-ID provider below the root becomes active and every
// automatic object reference resolves its path again, parents before their
// children. The root itself is walked but not enabled.
//
// Threads: the caller's; only the root object is locked.

#include "BlockFilterBase.h"

namespace Bo_ns {

class TBlockFilterRefSystem : public TBlockFilterBase
{
public:
    TBlockFilterRefSystem(quint32 flags, quint8 enable);

    QString GetFilterName() const override { return QStringLiteral("RefSystemEnabler"); }
    qint16 Read(TBFName, IBlockObject*) override { return m_ioState; }
    qint16 Write(TBFName name, IBlockObject* object) override;

    // The value, number, bool and stream operations are the base's, without effect.
    qint16 DoIONamedBO(TBFName name, IBlockObject*& object, quint32 id) override;
    // Final: a walk that hands this pass no property relies on properties having no effect here.
    qint16 DoIOProperty(IQuorProperty*) final { return m_ioState; }
    // The answer of the base's loop over properties that each answer the IO state, without the loop.
    qint16 DoIOProperties(IQuorPropertyManager* owner) final;
    void BeginSubBlock(TBlockFilter*& sub, TBFName name, quint32& id, quint32& options, bool idGiven,
                       qint32 fixedSize, bool large) override;
    qint32 EndSubBlock(TBlockFilter*& sub, quint32 options) override;

    // True for a filter of this pass: a property handed to it has no effect, so a walk may leave
    // out the look-ups that only find properties for it.
    static bool IgnoresProperties(const TBlockFilter* filter)
    {
        return filter->GetFilterKind() == bfkRefSystem;
    }

    // Activates the object's item-ID provider and resolves it when it is an automatic reference.
    virtual void EnableRefs(IBlockObject* object);

private:
    quint8 m_enable;
};

} // namespace Bo_ns
