#pragma once
// A tagged list of 32-bit IDs shown as hexadecimal numbers; a built-in class.
#include "BVVector.h"
#include "BlockObject.h"
#include "HexNum.h"
#include "QuorClass.h"

namespace Bo_ns {

class IUIntIDsTagged
{
public:
    virtual IBVBaseVector *GetIDs() = 0;
    virtual IBlockObject *GetBlockObject() = 0;
    virtual IQuorClass *GetQuorClass() = 0;
    virtual bool SetTag(quint32 tag) = 0;
    virtual quint32 GetTag() const = 0;

protected:
    ~IUIntIDsTagged() = default;
};

class THexUintIDs : public TBlockObject, public IQuorClass, public IUIntIDsTagged
{
public:
    static const TQuorClassID ClassID;
    static IQuorClass *Create(IBlockObject *parent, TQuorClassInfo *&info);

    THexUintIDs(IBlockObject *parent, const char16_t *elemName);

    IBVBaseVector *GetIDs() override { return &m_ids; }
    IBlockObject *GetBlockObject() override { return this; }
    bool SetTag(quint32 tag) override;
    quint32 GetTag() const override { return m_tag; }
    IQuorClass *GetQuorClass() override { return this; }

    // A "Values" block with the tag, then the ID list unless only values are wanted.
    qint16 DoIOObject(TBlockFilter *filter) override;

    TBVVector<THexNum<unsigned int>> &IDs() { return m_ids; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Bo_ns::THexUintIDs"); }

private:
    TBVVector<THexNum<unsigned int>> m_ids;
    quint32 m_tag = 0;
};

} // namespace Bo_ns
