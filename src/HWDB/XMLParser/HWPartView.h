#pragma once
// A drawing of a hardware part: bounding box, options, scale and an ordered
// list of paint commands. While its part is read, the view owns its
// commands; afterwards they live once in the data set's pool and the view
// keeps the ordered list of their hashes. Its sibling ID is the view ID.
#include "HWDBObjectVector.h"
#include "HWInfoClassIDs.h"
#include "HWValuesEntry.h"
#include "HWRelations.h"
#include "IHWPartView.h"

#include "BVVector.h"

class QDomElement;

namespace Hwinfo_ns {

class THWPaintCmd;

class THWPartView : public THWValuesEntry, public IHWPartView
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWPartView;

    explicit THWPartView(Bo_ns::IBlockObject* parent);
    ~THWPartView() override;

    // The view's "Name".
    QString GetLabel() override;
    // "Values", then, unless only values are asked for, "&PaintCmds" (2),
    // "&KeyValues" (3) and "&CmdList" (4).
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    // IHWPartView.
    IHWInfo* AsHWInfo() override { return this; }
    bool IsSubPartHidden(quint32 number) override;
    IHWPartInfo* GetViewPart() override;
    IHWPaintCmd* GetPaintCmd(quint32 id) override;

    // Hands the view's own commands to the data set's pool, one per distinct
    // full hash, and keeps their hashes in drawing order.
    void StorePaintCmds();
    // The CRC-32 of options, bounding box and the commands still held, kept
    // in "Hash".
    quint32 UpdateHash();

    // A DRAW element: appends a command with the next free ID (1 to 255).
    THWPaintCmd* AddDraw(const QDomElement& element);
    // A RELATION element into the key values.
    void AddKeyValue(const QDomElement& element);

    THWDBObjectVector& PaintCmds() { return m_paintCmds; }
    THWRelations& KeyValues() { return m_keyValues; }
    Bo_ns::TBVVector<quint32>& CmdList() { return m_cmdList; }

private:
    void Report(const QString& text);

    THWDBObjectVector m_paintCmds;
    THWRelations m_keyValues;
    Bo_ns::TBVVector<quint32> m_cmdList;
    quint32 m_options = 0;
};

} // namespace Hwinfo_ns
