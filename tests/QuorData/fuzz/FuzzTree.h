#pragma once
// The object tree the fuzz targets read into: made once per process and put
// back to the same state before every read, so that no input depends on the
// ones before it. Each fuzz target includes this header once: it also holds
// the target's start-up, which libFuzzer runs once per process.

#include "../FilterTestObjects.h"

namespace filtertest {

inline TTestTree& ResetFuzzTree()
{
    static TTestTree* tree = new TTestTree(nullptr); // lives until the process ends
    TTestTree& t = *tree;
    t.number = 0;
    t.signedWord = 0;
    t.name.SetText(QString());
    t.wideName.SetText(QString());
    t.code = QString();
    for (TTestLeaf* leaf : {&t.leaf, &t.packed})
        leaf->ClearWithoutNotify();
    for (auto* vector : {&t.leaves, &t.emptyWritten, &t.emptySkipped})
        vector->ClearWithoutNotify();
    t.blob.ClearWithoutNotify();
    t.numbers.ClearWithoutNotify();
    t.set.ClearWithoutNotify();
    t.SetBlockOptions(0);
    t.leaf.SetBlockOptions(0);
    t.packed.SetBlockOptions(0x02);
    return t;
}

} // namespace filtertest

// The data core and the tree, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    filtertest::InitQuorData();
    filtertest::ResetFuzzTree();
    return 0;
}
