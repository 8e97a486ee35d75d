#pragma once
// Makes the elements of the TFT rendering library, one operation per element kind; each makes a
// new element under the parent (never null) and answers it, or null.

class ITFTElem;

class ITFTElemFactory
{
public:
    virtual ITFTElem* CreateRect(ITFTElem* parent) = 0;
    virtual ITFTElem* CreatePicture(ITFTElem* parent) = 0;
    virtual ITFTElem* CreateText(ITFTElem* parent) = 0;
    virtual ITFTElem* CreateButton(ITFTElem* parent) = 0;
    virtual ITFTElem* CreateLabel(ITFTElem* parent) = 0;
    virtual ITFTElem* CreateMeter(ITFTElem* parent) = 0;
    virtual ITFTElem* CreateMeter51(ITFTElem* parent) = 0;
    virtual ITFTElem* CreateLoudnessMeter(ITFTElem* parent) = 0;
    virtual ITFTElem* CreateFader(ITFTElem* parent) = 0;
    virtual ITFTElem* CreateClock(ITFTElem* parent) = 0;
    virtual ITFTElem* CreateFilterGraph(ITFTElem* parent) = 0;
    virtual ITFTElem* CreateDynGraph(ITFTElem* parent) = 0;
    virtual ITFTElem* CreateAux(ITFTElem* parent) = 0;
    virtual ITFTElem* CreateButtonList(ITFTElem* parent) = 0;
    virtual ITFTElem* CreateDisplayButton(ITFTElem* parent) = 0;
    virtual ITFTElem* CreateCompressor(ITFTElem* parent) = 0;
    virtual ITFTElem* CreateParamDisplay(ITFTElem* parent) = 0;
    virtual ITFTElem* CreateSlider(ITFTElem* parent) = 0;
    virtual ITFTElem* CreateEncoder(ITFTElem* parent) = 0;
    virtual ITFTElem* CreateUpDown(ITFTElem* parent) = 0;

protected:
    ~ITFTElemFactory() = default;
};
