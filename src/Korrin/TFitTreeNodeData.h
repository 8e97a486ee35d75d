#pragma once
// The record of one row of the fitting report's tree: what the row is (its kind), the project
// object behind it and the resource figures it shows.
#include "TVSTTreeModel.h"

#include "DSPResource.h"

#include <QString>

namespace Bo_ns {
class IBlockObject;
}
namespace Krd_ns {
class IKRObject;
}

struct TFitTreeNodeData : TVSTNodeRecord
{
    // The kinds of rows.
    static constexpr int kOverAll = 0;
    static constexpr int kDSP = 1;
    static constexpr int kAvailable = 2;
    // The "Processings" row of a DSP and every processing.
    static constexpr int kProcessings = 3;
    static constexpr int kUnfitted = 4;

    QString Caption;
    // Not owned; may be the fitting processor itself.
    Krd_ns::IKRObject* Object = nullptr;
    // The same object as block object: a row asks the instance registry with it whether the
    // object still lives before it touches Object.
    Bo_ns::IBlockObject* Block = nullptr;
    int Kind = kUnfitted;
    Dspfunctions_ns::TDSPResource Resources;

    void Reset()
    {
        Caption.clear();
        Object = nullptr;
        Block = nullptr;
        Kind = kUnfitted;
        Resources.Clear();
    }
};
