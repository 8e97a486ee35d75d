#pragma once
// The generic tree the benchmarks measure the data core on: leaves of six values under one vector.
// Each benchmark sets the block options it measures in its own subclass.

#include "BOVector.h"
#include "BlockFilter.h"
#include "BlockObject.h"

namespace benchtree {

using namespace Bo_ns;

class TBenchLeaf : public TBlockObject
{
public:
    explicit TBenchLeaf(IBlockObject* parent) : TBlockObject(parent) {}
    quint8 a = 0;
    quint16 b = 0;
    quint32 c = 0;
    qint64 d = 0;
    double e = 0;
    bool f = false;
    qint16 DoIOObject(TBlockFilter* filter) override
    {
        filter->DoIOUInt8(u"A", a);
        filter->DoIOUInt16(u"B", b);
        filter->DoIOUInt32(u"C", c);
        filter->DoIOInt64(u"D", d);
        filter->DoIODouble(u"E", e);
        return filter->DoIOBool(u"F", f);
    }
};

class TBenchLeafTree : public TBlockObject
{
public:
    TBenchLeafTree() : TBlockObject(nullptr, 1) {}
    TBOVector<TBenchLeaf, 0, 0> leaves{this, 2, u"Leaf", 0};
    qint16 DoIOObject(TBlockFilter* filter) override
    {
        IBlockObject* p = &leaves;
        return filter->DoIONamedBO(u"&Leaves", p, 2);
    }
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto* leaf = static_cast<TBenchLeaf*>(leaves.InsertNew(BO_END_POS));
            leaf->SetID(quint32(i % 250 + 1), sidQuiet);
            leaf->a = quint8(i);
            leaf->b = quint16(i * 3);
            leaf->c = quint32(i) * 2654435761u;
            leaf->d = -qint64(i) * 1000003;
            leaf->e = i / 7.0;
            leaf->f = i & 1;
        }
    }
};

} // namespace benchtree
