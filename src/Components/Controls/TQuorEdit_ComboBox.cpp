/*
 * Offers the items an item-ID property can refer to in a drop-down list and assigns the chosen
 * item. DoUpdate fills the box first and then has LoadItemImages build one picture per entry, so a
 * row number is valid for both. If at least one real picture was found, the combo switches to
 * owner drawing, and its closed field and its list lines both go through OnDrawItem. Otherwise Qt
 * draws plain text. A choice by the user comes back through OnComboChange, which hands the item to
 * the data source.
 */
#include "TQuorEdit_ComboBox.h"

#include "QuorGUIUpdate.h"
#include "QuorResourceImage.h"
#include "TEditorEventFilter.h"
#include "TControlOptions.h"
#include "TQuorPanel.h"

#include "EditControllerTrace.h"
#include "TQuorEditControllerBase.h"

#include "IItemIDProvider.h"
#include "QuorPropertyManager.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <functional>

namespace {

using TDrawFunction = std::function<void(QPainter&, int, const QRect&)>;

// A combo box whose entries the editor draws itself while it is owner-drawn: the closed box
// shows the current entry that way, and the drop-down list draws its lines through the delegate.
class TOwnerDrawCombo final : public QComboBox
{
public:
    explicit TOwnerDrawCombo(QWidget* parent) : QComboBox(parent) {}
    void SetDraw(TDrawFunction draw) { m_draw = std::move(draw); }
    const TDrawFunction& Draw() const { return m_draw; }
    void SetOwnerDrawn(bool ownerDrawn)
    {
        // An unchanged state returns early, so refilling the box does not reset the list view each
        // time.
        if (ownerDrawn == m_ownerDrawn)
            return;
        m_ownerDrawn = ownerDrawn;
        // The lines' height is fixed by the images while they are drawn.
        view()->reset();
        update();
    }
    bool IsOwnerDrawn() const { return m_ownerDrawn; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!m_ownerDrawn || !m_draw) {
            QComboBox::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // Text and icon are emptied so that the style paints only the box itself; the entry is
        // then drawn by the editor into the edit field area.
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        // With no current entry the index is -1 and the field stays empty.
        if (currentIndex() >= 0)
            m_draw(painter, currentIndex(), field);
    }

private:
    TDrawFunction m_draw;
    bool m_ownerDrawn = false;
};

// Draws the lines of the drop-down list. It asks the combo for its mode on every call, so it can
// stay installed while owner drawing is switched on and off. The combo is its parent, which keeps
// the plain pointer valid for as long as the delegate is in use.
class TOwnerDrawDelegate final : public QStyledItemDelegate
{
public:
    TOwnerDrawDelegate(TOwnerDrawCombo* combo) : QStyledItemDelegate(combo), m_combo(combo) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!m_combo->IsOwnerDrawn() || !m_combo->Draw()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        m_combo->Draw()(*painter, index.row(), option.rect);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Room is added for the picture and the gap of 3 that OnDrawItem leaves before the text.
        // With pictures of 16 pixels a line gets 19 pixels wider and is at least 18 high.
        if (m_combo->IsOwnerDrawn())
            size = QSize(size.width() + TQuorEdit_ComboBox::kImageSize + 3,
                         std::max(size.height(), TQuorEdit_ComboBox::kImageSize + 2));
        return size;
    }

private:
    TOwnerDrawCombo* m_combo;
};

// The bitmap as the image list holds it: 16 x 16, its transparent colour see-through.
QImage ImageListEntry(const QImage& bitmap)
{
    // The format has to be 32 bits per pixel, since the loop reads the scan lines as QRgb values.
    QImage entry = bitmap.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < entry.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(entry.scanLine(y));
        for (int x = 0; x < entry.width(); ++x)
            if ((line[x] | 0xFF000000) == TQuorEdit_ComboBox::kTransparentColor)
                line[x] = 0;
    }
    return entry;
}

} // namespace

TQuorEdit_ComboBox::~TQuorEdit_ComboBox()
{
    // The filter's function holds a pointer to this editor, so it is taken off the label before
    // the editor goes.
    if (FLabel && FLabelClicks)
        FLabel->removeEventFilter(FLabelClicks.get());
}

TQuorEditorBase* TQuorEdit_ComboBox::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                    TQuorEditControllerBase* dataSource, const QString& propertyName)
{
    return new TQuorEdit_ComboBox(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_ComboBox::GetClassDoc()
{
    static const TQuorClassDocInfo doc = MakeEditorClassDoc(
        QStringLiteral("ComboBox"),
        QStringLiteral("Ist eine ComboBox mit dem der Inhalt einer Property (Variable) dargestellt oder verändert "
                       "werden kann."),
        {ItemIDDataDoc()}, QStringLiteral("Unterstüte Options"),
        {{QStringLiteral("PickProperty"), QStringLiteral("Siehe ..."), {}},
         {QStringLiteral("LabelSize"),
          QStringLiteral("Definiert die Größe in Pixeln des Textes vor dem ComboBox control."),
          {}}});
    return &doc;
}

void TQuorEdit_ComboBox::DoBeginUpdate()
{
    if (FComboBox)
        return;
    QLabel* label = GetLabel();
    // A click on the label runs the pick mode.
    FLabelClicks = std::make_unique<TEditorEventFilter>([this](QObject* control, QEvent* event) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            OnControlClick(control);
        // Returning false lets the label handle the event as usual; the filter only listens.
        return false;
    });
    label->installEventFilter(FLabelClicks.get());

    auto* combo = new TOwnerDrawCombo(GetPanel());
    // The box is created here as a TOwnerDrawCombo and nowhere else, which the static casts in
    // IsOwnerDrawn and LoadItemImages rely on.
    FComboBox = combo;
    combo->setProperty("AlignWithMargins", true);
    combo->setEditable(false);
    combo->setGeometry(label->width(), 5, 150, combo->sizeHint().height());
    // The activated signal is sent for a choice by the user and not for changes made by code, so
    // filling or clearing the box does not write to the property.
    QObject::connect(combo, &QComboBox::activated, [this](int) { OnComboChange(); });
    combo->SetDraw([this](QPainter& painter, int index, const QRect& rect) { OnDrawItem(painter, index, rect); });
    combo->setItemDelegate(new TOwnerDrawDelegate(combo));
    combo->show();
    label->move(label->x(), 8);
}

void TQuorEdit_ComboBox::DoUpdate()
{
    // A disabled box keeps its entries and its selection.
    if (!FEnabled || !FDataSource || !FComboBox)
        return;
    Bo_ns::IQuorPropertyManager* manager = GetSelectedPropertyManager();
    if (!manager)
        return;
    FillComboItemIDRef(FComboBox, manager, GetProvider(), FPropertyName);
    // The pictures are looked up from the items in the box, so this has to follow every refill.
    LoadItemImages();
}

void TQuorEdit_ComboBox::DoClear()
{
    if (FLabel)
        FLabel->setText(QStringLiteral("<empty>"));
    if (FComboBox)
        FComboBox->clear();
}

QString TQuorEdit_ComboBox::GetInfoText()
{
    return TQuorEditorBase::GetInfoText() + ControlStateText(FComboBox);
}

bool TQuorEdit_ComboBox::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(EditorKinds::ComboBox);
    return true;
}

bool TQuorEdit_ComboBox::SetDefaultSize()
{
    if (HasOption(QStringLiteral("LabelSize")) && FComboBox) {
        const int32_t size = GetOptions()->GetPropInt32(QStringLiteral("LabelSize"));
        // A negative size is ignored and the layout stays as it was, while 0 is accepted. With 120
        // the label becomes 120 pixels wide and the box moves to x = 120.
        if (size >= 0) {
            QLabel* label = GetLabel();
            label->resize(size, label->height());
            FComboBox->move(label->width(), FComboBox->y());
        }
    }
    return UpdateContentSize(FComboBox, 0, 4);
}

bool TQuorEdit_ComboBox::IsOwnerDrawn() const
{
    auto* combo = static_cast<TOwnerDrawCombo*>(FComboBox.data());
    return combo && combo->IsOwnerDrawn();
}

void TQuorEdit_ComboBox::LoadItemImages()
{
    if (!FComboBox)
        return;
    if (!FImages)
        FImages = std::make_unique<std::vector<QImage>>();
    // The list is rebuilt from nothing on each call and gets exactly one picture per entry,
    // because OnDrawItem finds the picture by the row number.
    FImages->clear();
    FImages->reserve(size_t(FComboBox->count()));
    // The bitmap lives outside the loop so that it can carry over to the next entry. It starts in
    // the transparent colour, so entries without an item at the top of the list show no picture.
    QImage bitmap(kImageSize, kImageSize, QImage::Format_ARGB32);
    bitmap.fill(kTransparentColor);
    const QColor boxColour = FComboBox->palette().color(QPalette::Base);
    int loaded = 0;
    for (int i = 0; i < FComboBox->count(); ++i) {
        // An entry without an item keeps the previous entry's bitmap.
        if (Bo_ns::IItemIDProvider* item = ComboItemProvider(FComboBox, i)) {
            Bo_ns::IQuorPropertyManager* owner = item->GetOwnerPropertyManager();
            // The text is read only if the owner has the property. An empty name skips the
            // resource lookup and leads to the plain square.
            const QString name = owner && owner->FindProperty(QStringLiteral("RESOURCE_BITMAP"), true)
                                     ? owner->GetPropertyText(QStringLiteral("RESOURCE_BITMAP"), nullptr, QString())
                                     : QString();
            // A name the program has no bitmap of (the lookup traces it) gets the plain square.
            const QImage resource = name.isEmpty() ? QImage() : Quor_ctrls::QuorResourceImage(name);
            if (!resource.isNull()) {
                // Other sizes are scaled with their proportions kept: at 16 pixels, a 32 x 16
                // picture becomes 16 x 8.
                bitmap = resource.size() == QSize(kImageSize, kImageSize)
                             ? resource.convertToFormat(QImage::Format_ARGB32)
                             : resource.scaled(kImageSize, kImageSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                   .convertToFormat(QImage::Format_ARGB32);
                if (bitmap.size() != QSize(kImageSize, kImageSize)) {
                    // A scaled picture that does not fill the square is placed at its top left,
                    // and the rest stays in the transparent colour. The painter is a temporary
                    // that ends with its statement, so the square is no longer being painted on
                    // when it is assigned.
                    QImage square(kImageSize, kImageSize, QImage::Format_ARGB32);
                    square.fill(kTransparentColor);
                    QPainter(&square).drawImage(0, 0, bitmap);
                    bitmap = square;
                }
                ++loaded;
            } else {
                // The square has the background colour of the box, so it is not visible, but the
                // text keeps its indent.
                bitmap.fill(boxColour);
            }
        }
        FImages->push_back(ImageListEntry(bitmap));
    }
    // Only real pictures are counted. When there are none, the box returns to normal drawing and
    // the entries lose the indent.
    static_cast<TOwnerDrawCombo*>(FComboBox.data())->SetOwnerDrawn(loaded > 0);
}

void TQuorEdit_ComboBox::OnDrawItem(QPainter& painter, int index, const QRect& rect)
{
    if (!FComboBox)
        return;
    // The entry's state (selected, focused) does not change its look.
    const QColor boxColour = FComboBox->palette().color(QPalette::Base);
    painter.save();
    painter.fillRect(rect, boxColour);
    painter.restore();
    int imageWidth = 0;
    if (FImages) {
        // The width is reserved even if this row has no picture, so that all texts start at the
        // same place.
        imageWidth = kImageSize;
        if (index >= 0 && size_t(index) < FImages->size())
            painter.drawImage(rect.topLeft(), (*FImages)[size_t(index)]);
    }
    QRect text = rect;
    // With 16 pixel pictures and a line starting at x = 0, the text area begins at 19 and the text
    // itself at 20. Clipping to that area keeps a long text inside the line.
    text.setLeft(rect.left() + imageWidth + 3);
    painter.save();
    painter.setClipRect(text);
    painter.setPen(FComboBox->palette().color(QPalette::Text));
    painter.setFont(FComboBox->font());
    painter.drawText(QRect(text.left() + 1, text.top() + 1, text.width() - 1, text.height() - 1),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FComboBox->itemText(index));
    painter.restore();
}

void TQuorEdit_ComboBox::OnComboChange()
{
    EditControllerTrace::NamedScope scope(u"TQuorEdit_ComboBox::OnComboChange", GetInfoText());
    // A choice made while action 58 is running is not written.
    if (!FDataSource || FDataSource->IsActionRunning(58) || !FComboBox)
        return;
    Bo_ns::IItemIDProvider* item = ComboItemProvider(FComboBox, FComboBox->currentIndex());
    // An entry without an item has nothing to assign, so choosing it leaves the property as it is.
    if (!item)
        return;
    FDataSource->SetProperty<Bo_ns::IQuorClass*>(item->AsQuorClass(), FPropertyName, nullptr, QString());
}
