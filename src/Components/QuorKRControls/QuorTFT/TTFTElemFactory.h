#pragma once
// The software renderer's element factory. Each element keeps the kind code it was made for.
#include "ITFTElemFactory.h"

namespace Quortft {

class TTFTElemFactory final : public ITFTElemFactory
{
public:
    // The kind codes the elements carry; the controls' codes are their own kinds.
    static constexpr int kRect = 1000;
    static constexpr int kText = 1001;

    ITFTElem* CreateRect(ITFTElem* parent) override { return Make(kRect, parent); }
    ITFTElem* CreatePicture(ITFTElem* parent) override { return Make(27, parent); }
    ITFTElem* CreateText(ITFTElem* parent) override { return Make(kText, parent); }
    ITFTElem* CreateButton(ITFTElem* parent) override { return Make(2, parent); }
    ITFTElem* CreateLabel(ITFTElem* parent) override { return Make(1, parent); }
    ITFTElem* CreateMeter(ITFTElem* parent) override { return Make(4, parent); }
    ITFTElem* CreateMeter51(ITFTElem* parent) override { return Make(23, parent); }
    ITFTElem* CreateLoudnessMeter(ITFTElem* parent) override { return Make(22, parent); }
    ITFTElem* CreateFader(ITFTElem* parent) override { return Make(25, parent); }
    ITFTElem* CreateClock(ITFTElem* parent) override { return Make(3, parent); }
    ITFTElem* CreateFilterGraph(ITFTElem* parent) override { return Make(8, parent); }
    ITFTElem* CreateDynGraph(ITFTElem* parent) override { return Make(9, parent); }
    ITFTElem* CreateAux(ITFTElem* parent) override { return Make(12, parent); }
    ITFTElem* CreateButtonList(ITFTElem* parent) override { return Make(24, parent); }
    ITFTElem* CreateDisplayButton(ITFTElem* parent) override { return Make(21, parent); }
    ITFTElem* CreateCompressor(ITFTElem* parent) override { return Make(13, parent); }
    ITFTElem* CreateParamDisplay(ITFTElem* parent) override { return Make(10, parent); }
    ITFTElem* CreateSlider(ITFTElem* parent) override { return Make(26, parent); }
    ITFTElem* CreateEncoder(ITFTElem* parent) override { return Make(17, parent); }
    ITFTElem* CreateUpDown(ITFTElem* parent) override { return Make(14, parent); }

private:
    // Only elements of this library can be parents: anything else answers null.
    static ITFTElem* Make(int kind, ITFTElem* parent);
};

} // namespace Quortft
