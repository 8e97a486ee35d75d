#pragma once
// The tag groups and object tags of one project, with the operations on them.
// Its own changes are recorded in the project's undo manager. Main thread only.
#include "BaseObjectVector.h"
#include "BlockObject.h"
#include "IObjectTag.h"
#include "ObjectGroup.h"
#include "ObjectTag.h"

#include <memory>

namespace Bo_ns {

class IUndoManager;

// The element types are the concrete classes: the typed look-ups answer block objects.
class TObjectTags : public TBaseObjectVector<TObjectTag>
{
public:
    TObjectTags(const TQuorClassID* elementClassID, IBlockObject* parent, quint32 id,
                const char16_t* elemName, quint32 options);
};

class TObjectGroups : public TBaseObjectVector<TObjectGroup>
{
public:
    TObjectGroups(const TQuorClassID* elementClassID, IBlockObject* parent, quint32 id,
                  const char16_t* elemName, quint32 options);
};

class TObjectTagManager : public TBlockObject, public IObjectTagManager
{
public:
    static constexpr const char16_t* ElemNameGroups = u"OBJECT_TAG_GROUPS";
    static constexpr const char16_t* ElemNameTags = u"OBJECT_TAGS";
    // Tag IDs are stored in 16 bits.
    static constexpr quint32 MaxTagID = 0xFFFF;

    struct TDefaultGroup
    {
        const char* Label;
        qint32 Color;
    };
    // The groups every new manager starts with, IDs 1 to 5.
    static const TDefaultGroup DefaultGroups[5];

    TObjectTagManager(IBlockObject* parent, quint32 id, IUndoManager* undo);
    ~TObjectTagManager() override;

    qint16 DoIOObject(TBlockFilter* filter) override;

    int GetTagsOfGroup(const quint32& groupID, TObjectsList* list) override;
    void GetGroupColors(IObjectTag* tag, TGroupColors& colors) override;
    IObjectTag* AddTag(IBlockObject* object) override;
    IObjectTag* GetTag(IBlockObject* object) override;
    bool RemoveTag(IBlockObject* object) override;
    IBOBaseVector* GetTags() override;
    IBOBaseVector* GetGroups() override;
    IBlockObject* GetBlockObject() override { return this; }
    int CopyTags(const TUID& source, const TUID& target) override;

    TObjectTags& GetTagVector() { return *m_tags; }
    TObjectGroups& GetGroupVector() { return *m_groups; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Bo_ns::TObjectTagManager"); }

private:
    // A new tag with the next free tag ID, or null (the element is removed
    // again when no ID fits the stored width).
    IObjectTag* NewTag();

    IUndoManager* m_undo;
    quint32 m_maxTagID = MaxTagID;
    std::unique_ptr<TObjectGroups> m_groups;
    std::unique_ptr<TObjectTags> m_tags;
};

} // namespace Bo_ns
