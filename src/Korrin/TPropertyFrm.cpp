#include "TPropertyFrm.h"

#include "IHWInfo.h"
#include "HWPartInfo.h"
#include "IHWInfoDB.h"
#include "TQuorComboBox.h"

#include "IBlockObject.h"
#include "IQuorPropertyManager.h"
#include "ListObject.h"
#include "QuorAppTrace.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QResizeEvent>
#include <QSignalBlocker>

namespace {

constexpr uint32_t kTraceWarning = 0x20003;
constexpr int kGroupMargin = 3;
constexpr int kPanelTop = 16;

// Numbers a definition lacks read 0, texts "".
qint32 Number(Bo_ns::IQuorPropertyManager* attributes, const QString& name)
{
    if (!attributes || !attributes->FindProperty(name, true))
        return 0;
    return attributes->GetPropInt32(name);
}

QString Text(Bo_ns::IQuorPropertyManager* attributes, const QString& name)
{
    if (!attributes || !attributes->FindProperty(name, true))
        return QString();
    return attributes->GetPropertyText(name, nullptr, QString());
}

} // namespace

bool TPropertyFrm::TBitField::IsValid() const
{
    // A unit carries at most the part's data-word limit: a property past it (the database keeps
    // it and reports it) edits nothing.
    return DWIndex >= 0 && quint32(DWIndex) < Hwinfo_ns::THWPartInfo::DataWordLimit && BitOfs >= 0 && BitOfs <= 31 &&
           BitSize >= 1 && BitSize <= 32;
}

quint32 TPropertyFrm::TBitField::Mask() const
{
    return BitSize >= 32 ? 0xFFFFFFFFu : (1u << BitSize) - 1u;
}

quint32 TPropertyFrm::ReadValue(const std::vector<quint32>& words, const TBitField& field)
{
    if (!field.IsValid() || size_t(field.DWIndex) >= words.size())
        return 0;
    return (words[size_t(field.DWIndex)] >> field.BitOfs) & field.Mask();
}

void TPropertyFrm::WriteValue(std::vector<quint32>& words, const TBitField& field, quint32 value)
{
    if (!field.IsValid() || size_t(field.DWIndex) >= words.size())
        return;
    quint32& word = words[size_t(field.DWIndex)];
    // Cut to the field: a wider value would run into the neighbouring fields.
    word &= ~(field.Mask() << field.BitOfs);
    word |= (value & field.Mask()) << field.BitOfs;
}

TPropertyFrm::TPropertyFrm(QWidget* owner) : TBaseFrame(owner)
{
    setObjectName(QStringLiteral("PropertyFrm"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
}

TPropertyFrm::~TPropertyFrm() = default;

void TPropertyFrm::SetProperties(std::vector<quint32>* words, const Bo_ns::TObjectsList* definitions)
{
    m_words = words;
    Clear();
    if (!definitions)
        return;
    for (const Bo_ns::TListObject& element : *definitions)
        AddDefinition(element.GetObject<Hwinfo_ns::IHWInfo>());
    m_neededHeight = kHeightReserve;
    for (QGroupBox* box : m_boxes)
        m_neededHeight += box->height();
    Relayout();
}

void TPropertyFrm::Clear()
{
    for (QGroupBox* box : m_boxes)
        delete box;
    m_boxes.clear();
    m_groups.clear();
    m_neededHeight = 0;
}

void TPropertyFrm::AddDefinition(Hwinfo_ns::IHWInfo* definition)
{
    if (!definition)
        return;
    Bo_ns::IQuorPropertyManager* attributes = definition->GetPropertyManager();
    const QString groupName = Text(attributes, QStringLiteral("GroupName"));
    auto found = m_groups.find(groupName);
    if (found == m_groups.end()) {
        TGUIPropGroup group;
        group.Box = new QGroupBox(this);
        group.Box->setObjectName(groupName);
        group.Box->resize(width(), kGroupHeight);
        group.Box->show();
        m_boxes.push_back(group.Box);
        found = m_groups.emplace(groupName, std::move(group)).first;
    }
    TGUIPropGroup& group = found->second;
    const QString groupText = Text(attributes, QStringLiteral("GroupText"));
    if (!groupText.isEmpty())
        group.Box->setTitle(groupText);

    TBitField field;
    field.DWIndex = Number(attributes, QStringLiteral("DWIndex"));
    field.BitOfs = Number(attributes, QStringLiteral("BitOfs"));
    const qint32 bitSize = Number(attributes, QStringLiteral("BitSize"));
    field.BitSize = bitSize == 0 ? 32 : bitSize;

    TGUIProp prop;
    Bo_ns::IBlockObject* object = definition->GetBlockObject();
    prop.ID = object ? object->GetID() : 0;
    const int type = Number(attributes, QStringLiteral("Type"));
    if (!field.IsValid()) {
        // A negative word index or a shift past the word addresses no bits of the object.
        Quorapp::internal::Trace(kTraceWarning,
                                 u"TPropertyFrm - property %s: no control for DWIndex(%d) BitOfs(%d) BitSize(%d)",
                                 definition->GetLabel(), field.DWIndex, field.BitOfs, field.BitSize);
    } else {
        if (m_words && size_t(field.DWIndex) >= m_words->size())
            m_words->resize(size_t(field.DWIndex) + 1, 0u);
        if (type == kTypeCheckBox || type == kTypeDropDown)
            BuildControl(group, prop, definition, type, field);
    }
    group.Props.push_back(prop);
}

void TPropertyFrm::BuildControl(TGUIPropGroup& group, TGUIProp& prop, Hwinfo_ns::IHWInfo* definition, int type,
                                const TBitField& field)
{
    Bo_ns::IQuorPropertyManager* attributes = definition->GetPropertyManager();
    auto* panel = new QFrame(group.Box);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setGeometry(kGroupMargin, kPanelTop + group.Box->height() - kGroupHeight,
                       group.Box->width() - 2 * kGroupMargin, kPanelHeight);
    const quint32 value = m_words ? ReadValue(*m_words, field) : 0;
    const QString propText = Text(attributes, QStringLiteral("PropText"));
    if (type == kTypeCheckBox) {
        auto* check = new QCheckBox(propText, panel);
        check->setGeometry(10, 10, panel->width() - 20, check->sizeHint().height());
        check->setChecked(value != 0);
        check->setProperty("PropertyID", prop.ID);
        connect(check, &QCheckBox::clicked, this, [this, field](bool on) { WriteField(field, on ? 1u : 0u); });
        prop.CheckBox = check;
    } else {
        auto* combo = new Quor_ctrls::TQuorComboBox(panel);
        combo->setGeometry(10, 6, panel->width() - 20, combo->sizeHint().height());
        combo->SetActionLinkName(Text(attributes, QStringLiteral("LinkCaName")));
        combo->SetActionProperty(propText);
        combo->setProperty("PropertyID", prop.ID);
        connect(combo, &QComboBox::activated, this, [this, field, combo] {
            bool ok = false;
            const quint32 chosen = combo->currentText().toUInt(&ok, 10);
            WriteField(field, ok ? chosen : 0u);
        });
        prop.ComboBox = combo;
        if (Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB())
            if (database->LinkConfigControl(combo, nullptr))
                combo->RequestInit();
        // The choices are the values as decimal texts: the current one is the field's.
        const QSignalBlocker selecting(combo);
        combo->setCurrentIndex(combo->findText(QString::number(value)));
    }
    prop.Panel = panel;
    panel->show();
    group.Box->resize(group.Box->width(), group.Box->height() + kPanelHeight);
}

void TPropertyFrm::WriteField(const TBitField& field, quint32 value)
{
    if (!m_words)
        return;
    WriteValue(*m_words, field, value);
    if (OnWordsChanged)
        OnWordsChanged();
}

void TPropertyFrm::resizeEvent(QResizeEvent* event)
{
    TBaseFrame::resizeEvent(event);
    Relayout();
}

void TPropertyFrm::Relayout()
{
    // Group boxes aligned to the top, their panels to the top of the box, all as wide as the frame.
    int top = 0;
    const int boxWidth = width();
    for (QGroupBox* box : m_boxes) {
        box->setGeometry(0, top, boxWidth, box->height());
        top += box->height();
        int panelTop = kPanelTop;
        for (QFrame* panel : box->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly)) {
            panel->setGeometry(kGroupMargin, panelTop, boxWidth - 2 * kGroupMargin, kPanelHeight);
            panelTop += kPanelHeight;
            for (QWidget* control : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                control->resize(panel->width() - 20, control->height());
        }
    }
}
