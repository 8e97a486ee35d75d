#pragma once
// The face of the project's main sections in the project tree: their children
// in the order the tree shows them.
#include <QtGlobal>

namespace Bo_ns {

class IBlockObject;

class ITreeObject
{
public:
    virtual int GetTreeChildCount() = 0;
    virtual IBlockObject *GetTreeChild(int index) = 0;
    virtual quint8 GetTreeFlag() = 0;

protected:
    ~ITreeObject() = default;
};

// The default: no children and a flag of 0 until a section sets it.
class TTreeObject : public ITreeObject
{
public:
    int GetTreeChildCount() override { return 0; }
    IBlockObject *GetTreeChild(int) override { return nullptr; }
    quint8 GetTreeFlag() override { return m_treeFlag; }
    virtual ~TTreeObject() = default;

protected:
    quint8 m_treeFlag = 0;
};

} // namespace Bo_ns
