/*
 * Puts a tree node's record back to its uninitialised state and gives it an ownerless, silent copy
 * of a source.
 */
#include "TASNodeData.h"

using Krd_ns::TAudioID;

void TASNodeData::Reset()
{
    Text.clear();
    ID.Clear();
    Kind = kCategoryBase;
    HasLabel = false;
    Device = nullptr;
    Mixer = nullptr;
    Unit = nullptr;
    Children.clear();
}

void TASNodeData::SetID(const TAudioID& source)
{
    ID.CopyAll(source);
    ID.SetParent(nullptr);
    ID.AddOption(TAudioID::OptionSilent);
}
