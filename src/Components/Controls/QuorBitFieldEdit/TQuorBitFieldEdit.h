#pragma once
// A value of up to 64 bits shown as a grid of labelled check boxes, one per bit with a text;
// a button release anywhere in a bit's cell toggles it. Frames are drawn on the render thread
// from the data under the data lock; every change is made on the main thread under that lock.
#include "IQuorBitFieldEdit.h"
#include "TQuorActionMgr.h"
#include "TQuorBaseControl.h"
#include "TQuorBitFieldEditData.h"

#include "Colortools.h"

#include <QColor>
#include <QFont>

#include <functional>
#include <map>

class TQuorBitFieldEdit : public Basecontrol::TQuorBaseControl, public IQuorBitFieldEdit
{
    Q_OBJECT
public:
    static constexpr uint32_t kBitCellKind = 6;

    explicit TQuorBitFieldEdit(QWidget* parent = nullptr);
    ~TQuorBitFieldEdit() override;

    uint32_t GetUsedBits() override;
    uint64_t GetDataBits() override;

    void SetDataBits(uint64_t value);
    // 1..64; other values are ignored.
    void SetUsedBits(uint32_t count);
    void SetColumns(uint32_t columns);
    void SetTextColor(Quorpaint_ns::TColor colour);
    void SetInnerMargin(int margin);
    // Bits 0..63 only.
    void SetBitText(uint32_t bit, const QString& text);
    // "(unknown)" above bit 63.
    QString GetBitText(uint32_t bit);
    void ClearBitTexts();
    void BeginUpdate();
    // The closing call (also one without BeginUpdate) sizes the control and repaints it.
    void EndUpdate();
    void ToggleBit(uint32_t bit);

    QString GetControlName() override;

    std::function<void(TQuorBitFieldEdit* sender, uint32_t bit)> OnBitToggled;
    // The text of the bit clicked last.
    QString Text() const { return m_text; }

    TQuorActionMgr& ActionMgr() { return m_actions; }
    int BoxSize();
    int TextGap();
    int DefaultColumnWidth();
    int InnerMargin();

protected:
    void DoRender(Basecontrol::IQuorBaseControlRender* renderer) override;
    void DoHandleResize() override;
    void DoHandleMouseDown(Qt::MouseButton button, Basecontrol::TShiftState shift, int x, int y) override;
    void DoHandleMouseUp(Qt::MouseButton button, Basecontrol::TShiftState shift, int x, int y) override;
    void changeEvent(QEvent* event) override;

private:
    bool UpdateOpen() const { return m_updates > 0; }
    void Relayout();
    void AutoSize();
    void HandleBitClick(uint32_t bit);
    double Scale() const;

    TQuorBitFieldEditData m_data;
    uint64_t m_dataBits = 0;
    uint32_t m_usedBits = 0;
    uint32_t m_columns = 1;
    QColor m_background;
    QColor m_textColor;
    QColor m_grayText;
    int m_outerMargin = 3;
    int m_innerMargin = 3;
    int m_defaultColumnWidth = 1;
    int m_boxSize = 1;
    int m_textGap = 5;
    TQuorActionMgr m_actions;
    int m_updates = 0;
    std::map<uint32_t, int> m_columnWidths;
    double m_scale = 1.0;
    // Copies of the widget's state for the render thread.
    QFont m_font;
    bool m_enabled = true;
    QString m_text;
};
