#pragma once
// One key cap as a preview: the key of a carrier by number, drawn with its hardware key type's
// geometry and its label, or, while no key resolves, a standard cap with the control's own text.
// The height follows the width in the cap's proportions. Main thread only.
#include "KeyCapDrawing.h"

#include <QFrame>

namespace Krd_ns {

class IKey;
class IKeyCarrier;

class TQuorKeyDrawCtrl : public QFrame
{
    Q_OBJECT
public:
    static constexpr const char* kDefaultText = "No Key";
    static constexpr quint32 kNoKeyFaceColour = 0xFFDDDDDD;

    // A loading owner puts off the natural size until Loaded.
    explicit TQuorKeyDrawCtrl(QWidget* parent = nullptr, bool loading = false, bool designing = false);

    void Loaded();
    void SetKeyCarrier(IKeyCarrier* carrier);
    IKeyCarrier* GetKeyCarrier() const { return m_carrier; }
    void SetKeyIndex(quint32 number);
    quint32 GetKeyIndex() const { return m_keyNumber; }
    IKey* GetKey() const { return m_key; }
    // The text shown while no key resolves.
    void SetKeyText(const QString& text);
    QString GetKeyText() const { return m_keyText; }

    QString GetDefaultText() const { return m_defaultText; }
    void SetDefaultText(const QString& text);
    // Platform colours (0x00BBGGRR).
    qint32 GetDefaultTextColor() const { return m_defaultTextColor; }
    void SetDefaultTextColor(qint32 colour);
    float GetKeyBorderSize() const { return m_info.Border; }
    void SetKeyBorderSize(float size);
    void SetKeyBorderColor(qint32 colour);
    void SetKeyFaceColor(qint32 colour);
    const TKeyDrawInfo& DrawInfo() const { return m_info; }
    const TKeyDrawOptions& DrawOptions() const { return m_options; }
    float DrawingScale() const { return m_scale; }
    QSize NaturalSize() const { return m_naturalSize; }

    // Draws what paintEvent shows.
    void OnDraw(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ComputeNaturalSize();
    // The field takes the platform colour as ARGB; a repaint when it changed.
    void SetColour(quint32& field, qint32 colour);
    // The height from the width in the cap's proportions; the natural size while the height is 0.
    void Resize();

    IKeyCarrier* m_carrier = nullptr;
    quint32 m_keyNumber = 0;
    QString m_keyText;
    IKey* m_key = nullptr;
    QSize m_naturalSize;
    TKeyDrawInfo m_info;
    TKeyDrawOptions m_options;
    float m_scale = 1.0f;
    QString m_defaultText = QString::fromLatin1(kDefaultText);
    qint32 m_defaultTextColor = 0;
    bool m_designing = false;
    bool m_resizing = false;
};

} // namespace Krd_ns
