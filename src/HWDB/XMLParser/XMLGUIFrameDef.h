#pragma once
// A named editor layout of an XML class: its controls in the order of
// definition, and a hash of them that lets the editors notice a changed layout.
// Its sibling ID is the name ID of the frame name.
#include "HWDBObjectVector.h"
#include "HWInfoClassIDs.h"
#include "HWInfoObject.h"

#include <QDomElement>

namespace Hwinfo_ns {

class TXMLGUIControlDef;

class TXMLGUIFrameDef : public THWInfo
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_TXMLGUIFrameDef;

    explicit TXMLGUIFrameDef(Bo_ns::IBlockObject* parent);
    ~TXMLGUIFrameDef() override;

    // Values, then the controls; the hash is not stored.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    THWDBObjectVector& GetControls() { return m_controls; }
    // Computed on first demand once the frame has controls, then kept; 0
    // for a frame without controls.
    quint32 GetHash(quint32 flags);
    // Reads an <EDITOR> element into a new control at the end of the frame,
    // nested in the enclosing control when one is given.
    TXMLGUIControlDef* AddControl(const QDomElement& element, TXMLGUIControlDef* enclosing);

    // The alignment of an Align text: "alNone" to "alClient" (any case) give
    // 0 to 5; anything else, and no text, 1 (top).
    static qint8 AlignOf(const QString& text);

private:
    quint32 m_hash = 0;
    THWDBObjectVector m_controls;
};

} // namespace Hwinfo_ns
