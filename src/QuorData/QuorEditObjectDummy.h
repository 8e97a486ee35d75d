#pragma once
// A placeholder edit object standing in a list for something that is no data
// object (the drop entry at a list's end, an entry built from a list object).
#include "QuorClass.h"
#include "QuorEditObject.h"

namespace Bo_ns {

class IBlockObject;
class TObjectsList;
class ITreeObject;

class TQuorEditObjectDummy : public TQuorEditObject, public IQuorClass
{
public:
    static const TQuorClassID ClassID;
    static IQuorClass *Create(IBlockObject *parent, TQuorClassInfo *&info);

    TQuorEditObjectDummy();
    TQuorEditObjectDummy(const QString &name, qint32 value, quint32 data);
    // The parent is not kept: a placeholder is no block object.
    explicit TQuorEditObjectDummy(IBlockObject *parent);
    ~TQuorEditObjectDummy() override;

    QString GetName() const override { return m_name; }
    QString GetDisplayName() const override { return m_name; }
    bool SetName(const QString &name) override;
    void ReleaseEditObject(IQuorEditObject *other) override;
    bool IsSame(const IQuorEditObject *other) const override;

    bool Assign(IQuorClass *source) override;
    IQuorClass *Clone() override;
    bool CanClone() override { return true; }

    qint32 GetValue() const { return m_value; }
    quint32 GetData() const { return m_data; }

private:
    QString m_name;
    qint32 m_value = 0;
    quint32 m_data = 0;
};

// Appends every tree child that is an edit object to the list (borrowed); the
// number appended.
int FillEditObjectList(ITreeObject *treeObject, TObjectsList *list);

// True when an entry of the list holds an edit object that is the same as the given one.
bool ListHasEditObject(const TObjectsList *list, const IQuorEditObject *editObject);

} // namespace Bo_ns
