/*
 * Keeps the controls of one editor layout, creates them from XML elements and condenses them into
 * a hash. AddControl appends controls to a flat container and records nesting through IDs. GetHash
 * joins the class name with the property hashes of the controls and keeps the result, so the frame
 * has to be complete before the first call that finds controls.
 */
#include "XMLGUIFrameDef.h"

#include "HWInfoDefs.h"
#include "XMLClassProperties.h"
#include "XMLGUIControlDef.h"
#include "XMLImport.h"

#include "BlockFilter.h"
#include "Crc32.h"
#include "IQuorPropertyManager.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <iterator>

namespace Hwinfo_ns {

using namespace Bo_ns;

TXMLGUIFrameDef::TXMLGUIFrameDef(IBlockObject* parent)
    : THWInfo(parent), m_controls(&ClassID_TXMLGUIControlDef, this, 2, u"XMLGUICntrlDef")
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

TXMLGUIFrameDef::~TXMLGUIFrameDef() = default;

qint16 TXMLGUIFrameDef::DoIOObject(TBlockFilter* filter)
{
    const qint16 state = xmlclass::DoIOValues(this, filter);
    if (!xmlclass::ValuesOnly(filter)) {
        IBlockObject* controls = &m_controls;
        filter->DoIONamedBO(u"&Controls", controls, 2);
    }
    return state;
}

quint32 TXMLGUIFrameDef::GetHash(quint32)
{
    // A zero m_hash means not yet computed. An empty frame returns here without fixing a value, so
    // controls added later still count; once a nonzero hash exists, later controls no longer
    // change it.
    if (m_hash != 0 || m_controls.Size() == 0)
        return m_hash;
    IQuorPropertyManager* owner = GetParentManager();
    QByteArray text = owner ? xmlclass::Text(owner, QStringLiteral("ClassName")).toLatin1()
                            : QByteArrayLiteral("<NO ClassName>");
    text += '_';
    // The container order enters the text, so reordering controls changes it. Class FOO with
    // control hashes 123 and 456 gives "FOO__123__456_".
    for (quint32 i = 0; i < m_controls.Size(); ++i) {
        auto* control = dynamic_cast<TXMLGUIControlDef*>(m_controls.At(i));
        if (!control)
            continue;
        const quint8 mode = 2;
        text += "_" + QByteArray::number(control->GetPropertiesHash(mode)) + "_";
    }
    m_hash = Crc32Buffer(text.constData(), size_t(text.size()));
    return m_hash;
}

qint8 TXMLGUIFrameDef::AlignOf(const QString& text)
{
    // The position in this table is the stored value, so the order must stay as it is: "alLeft"
    // gives 3.
    static const char* const names[] = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
    for (int i = 0; i < int(std::size(names)); ++i)
        if (text.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return qint8(i);
    return 1;
}

TXMLGUIControlDef* TXMLGUIFrameDef::AddControl(const QDomElement& element, TXMLGUIControlDef* enclosing)
{
    auto* control = dynamic_cast<TXMLGUIControlDef*>(m_controls.InsertNew(0xFFFFFFFF));
    if (!control)
        return nullptr;
    // The ID is assigned before the properties are written, because ChildID below is computed from
    // it.
    control->SetID(m_controls.GetHighestUniqueID(1, 65535), sidNormal);
    const quint32 parent = enclosing ? enclosing->GetID() : 0;
    const auto text = [&element](const char* name) {
        return TXMLImport::GetAttrString(element, QString::fromLatin1(name));
    };
    const QString label = text("Label"), kind = text("Control"), data = text("Data");
    const QString visible = text("Visible").toUpper(), enabled = text("Enabled").toUpper();
    const QString options = text("Options");
    control->SetPropUInt32(QStringLiteral("Parent"), parent);
    control->SetPropText(QStringLiteral("Label"), label);
    control->SetPropText(QStringLiteral("Control"), kind);
    control->SetPropText(QStringLiteral("Property"), data);
    control->SetPropText(QStringLiteral("Visible"), visible);
    control->SetPropText(QStringLiteral("Enabled"), enabled);
    control->SetPropText(QStringLiteral("Options"), options);
    control->SetPropInt8(QStringLiteral("Align"), char(AlignOf(text("Align"))));
    control->SetPropText(QStringLiteral("Margins"), text("Margins"));
    // A nested control stores its distance from its parent: ID 6 under parent 4 gives 2. A
    // top-level control takes the container's size, read after its own insertion.
    const quint32 childID = enclosing ? control->GetID() - parent : m_controls.Size();
    control->SetPropUInt32(QStringLiteral("ChildID"), childID);
    // One arg() call with all six texts fills the places in a single pass, so a "%1" inside a
    // label is not replaced. Align and Margins do not enter this hash.
    const quint32 edHash =
        HWUtf16Crc32(QStringLiteral("%1_%2_%3_%4_%5_%6").arg(label, kind, data, visible, enabled, options));
    control->SetPropUInt32(QStringLiteral("EDHash"), edHash);
    // GetID() is the frame's ID here, not the control's, so the same editor placed in another
    // frame feeds a different text into the hash.
    control->SetPropUInt32(
        QStringLiteral("UniqueID"),
        HWUtf16Crc32(QStringLiteral("%1_%2_%3").arg(edHash, 0, 16).arg(GetID(), 0, 16).arg(childID, 0, 16)));
    return control;
}

} // namespace Hwinfo_ns
