#pragma once
// The bit-field options of a hardware part as a page of check boxes and drop-down lists built at
// run time: each property definition of the part names its group, its kind of control, its
// caption and where its bits lie in the edited object's option words. The frame sets each control
// from the bits and writes the bits back when the user changes it; the caller owns the words.
// Main thread only.
#include "TBaseFrame.h"

#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <vector>

class QCheckBox;
class QGroupBox;

namespace Bo_ns {
class TObjectsList;
}
namespace Hwinfo_ns {
class IHWInfo;
}
namespace Quor_ctrls {
class TQuorComboBox;
}

// One property of the page and the controls made for it.
struct TGUIProp
{
    quint32 ID = 0;
    QWidget* Panel = nullptr;
    QCheckBox* CheckBox = nullptr;
    Quor_ctrls::TQuorComboBox* ComboBox = nullptr;
};

// A group box and its properties in the order they were added.
struct TGUIPropGroup
{
    QGroupBox* Box = nullptr;
    std::deque<TGUIProp> Props;
};

class TPropertyFrm : public TBaseFrame
{
    Q_OBJECT
public:
    static constexpr int kGroupHeight = 20;
    static constexpr int kPanelHeight = 35;
    static constexpr int kHeightReserve = 10;
    // Kinds of control ("Type").
    static constexpr int kTypeCheckBox = 1;
    static constexpr int kTypeDropDown = 2;

    // Where a property's bits lie, as its definition gives them.
    struct TBitField
    {
        qint32 DWIndex = 0;
        qint32 BitOfs = 0;
        qint32 BitSize = 32;
        // A word index and a shift the 32-bit words can hold.
        bool IsValid() const;
        quint32 Mask() const;
    };

    explicit TPropertyFrm(QWidget* owner = nullptr);
    ~TPropertyFrm() override;

    // Replaces the page: the words (not owned) and the definitions (objects IHWInfo, as the
    // hardware database lists them), or none for an empty page.
    void SetProperties(std::vector<quint32>* words, const Bo_ns::TObjectsList* definitions);
    int GetNeededHeight() const { return m_neededHeight; }

    void OnEnableFrame() override {}
    void OnDisableFrame() override {}

    // After the user changed a control's bits.
    std::function<void()> OnWordsChanged;

    const std::map<QString, TGUIPropGroup>& Groups() const { return m_groups; }

    // The field's value in the words; 0 when the word is not there.
    static quint32 ReadValue(const std::vector<quint32>& words, const TBitField& field);
    // The value, cut to the field's width, into its bits; the other bits stay.
    static void WriteValue(std::vector<quint32>& words, const TBitField& field, quint32 value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Clear();
    void AddDefinition(Hwinfo_ns::IHWInfo* definition);
    void BuildControl(TGUIPropGroup& group, TGUIProp& prop, Hwinfo_ns::IHWInfo* definition, int type,
                      const TBitField& field);
    void WriteField(const TBitField& field, quint32 value);
    void Relayout();

    std::vector<quint32>* m_words = nullptr;
    std::map<QString, TGUIPropGroup> m_groups;
    // The group boxes from the top, in the order they were made.
    std::vector<QGroupBox*> m_boxes;
    int m_neededHeight = 0;
};
