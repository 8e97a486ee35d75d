#pragma once
// The project tree's "General" node, which groups the documentation data,
// the fonts and the colour palettes. It stores nothing of its own. Main
// thread only.
#include "KRObject.h"

#include "TreeObject.h"

namespace Krd_ns {

class IGeneralData
{
public:
    virtual IKRObject* AsKRO() = 0;

protected:
    ~IGeneralData() = default;
};

class TGeneralData : public TKRObject, public Bo_ns::TTreeObject, public IGeneralData
{
public:
    // {0C601171-1DB5-4A6E-8DD8-4D4F1DA780E7}
    static constexpr Bo_ns::TQuorClassID ClassID{0x0C601171, 0x1DB5, 0x4A6E, 0x8D, 0xD8,
                                                 0x4D, 0x4F, 0x1D, 0xA7, 0x80, 0xE7};

    explicit TGeneralData(Bo_ns::IBlockObject* parent);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetLabel() const override { return QStringLiteral("General"); }

    // The tree asks for no children by count; by index it finds the
    // documentation data, the fonts and the colour palettes.
    Bo_ns::IBlockObject* GetTreeChild(int index) override;

    IKRObject* AsKRO() override { return this; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TGeneralData"); }
};

} // namespace Krd_ns
