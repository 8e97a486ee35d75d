/*
 * Fills a combo box with the items an item-ID property can take and paints the drop-down list and
 * the closed box through one routine, OnDrawItem. DoBeginUpdate builds the controls once and hands
 * that routine to the list's delegate and to the combo. SetDefaultSize and DoUpdate work out the
 * heights and the text colour that the drawing reads, from values ReadOptions takes over. Drawing
 * and choosing both read the ID stored with the combo's entry and look the item up afresh, so the
 * editor keeps no item pointers. OnComboSelect is the way back to the data source.
 */
#include "TQuorEdit_PictureSelect.h"

#include "IQuorEditorContainerProvider.h"
#include "QuorColorConverter.h"
#include "QuorGUIUpdate.h"
#include "QuorProjectPicture.h"
#include "TControlOptions.h"
#include "TQuorPanel.h"

#include "EditControllerTrace.h"
#include "TQuorEditControllerBase.h"

#include "IQuorFileDBItem.h"

#include "IBlockObject.h"
#include "IItemIDProvider.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyManager.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

using TDraw = std::function<void(QPainter&, int, const QRect&, bool)>;

// The drop-down list's entries, drawn by the editor at a fixed height.
class TPictureDelegate final : public QStyledItemDelegate
{
public:
    // The height arrives as a function, not a number: SetDefaultSize works out FItemHeight after
    // the delegate exists, and the list must see the current value.
    TPictureDelegate(QObject* parent, TDraw draw, std::function<int()> height)
        : QStyledItemDelegate(parent), m_draw(std::move(draw)), m_height(std::move(height))
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The view goes on painting other entries with this painter, while the draw routine
        // changes pen and font; save and restore keep those changes inside one entry.
        painter->save();
        m_draw(*painter, index.row(), option.rect, option.state & QStyle::State_Selected);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), m_height());
    }

private:
    TDraw m_draw;
    std::function<int()> m_height;
};

// The closed box draws its chosen entry as the list does.
class TPictureCombo final : public QComboBox
{
public:
    TPictureCombo(QWidget* parent, TDraw draw) : QComboBox(parent), m_draw(std::move(draw)) {}

protected:
    // The style draws the frame and the arrow with text and icon emptied, then the draw routine
    // fills the edit field. It is told "not selected", so the closed box keeps the chosen
    // background and does not turn to the highlight colour.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        if (currentIndex() < 0)
            return;
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        painter.save();
        // A preview's width grows with the picture's proportions: at the default 16 x 16 a picture
        // of 320 x 16 is drawn 320 wide. The clip keeps it off the arrow and the frame.
        painter.setClipRect(field);
        m_draw(painter, currentIndex(), field, false);
        painter.restore();
    }

private:
    TDraw m_draw;
};

// A click on the label is the pick mode's.
class TLabelClick final : public QObject
{
public:
    TLabelClick(QObject* parent, TQuorEdit_PictureSelect* editor) : QObject(parent), m_editor(editor) {}

protected:
    // Acts on the release of a mouse button and passes the label itself on as the clicked control.
    // The base result is returned, so the label still gets the event.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            m_editor->OnControlClick(watched);
        return QObject::eventFilter(watched, event);
    }

private:
    TQuorEdit_PictureSelect* m_editor;
};

} // namespace

TQuorEdit_PictureSelect::~TQuorEdit_PictureSelect() = default;

TQuorEditorBase* TQuorEdit_PictureSelect::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                         TQuorEditControllerBase* dataSource,
                                                         const QString& propertyName)
{
    return new TQuorEdit_PictureSelect(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_PictureSelect::GetClassDoc()
{
    // Built at the first call and kept for the rest of the program, so the returned pointer stays
    // valid and callers must not delete it.
    static const TQuorClassDocInfo doc = MakeEditorClassDoc(
        QStringLiteral("PictureSelect"),
        QStringLiteral("Ist eine ComboBox mit dem der Inhalt einer Property (Variable) dargestellt oder verändert "
                       "werden kann."),
        {ItemIDDataDoc()}, QStringLiteral("Unterstüte Options"),
        {{QStringLiteral("PickProperty"), QStringLiteral("Siehe ..."), {}},
         {QStringLiteral("LabelSize"), QStringLiteral("Definiert die Größe in Pixeln des Textes vor dem ComboBox control."),
          {}}});
    return &doc;
}

// Builds the controls at the first call; later calls find FCombo set and leave at once, so the
// label gets one click filter and the panel one set of buttons.
void TQuorEdit_PictureSelect::DoBeginUpdate()
{
    if (FCombo)
        return;
    Quorpaint_ns::InstallSystemColors();
    QLabel* label = GetLabel();
    // The filter is a child of the label and is destroyed with it.
    label->installEventFilter(new TLabelClick(label, this));
    const TDraw draw = [this](QPainter& painter, int index, const QRect& rect, bool selected) {
        OnDrawItem(painter, index, rect, selected);
    };
    auto* combo = new TPictureCombo(GetPanel(), draw);
    FCombo = combo;
    FCombo->setProperty("AlignWithMargins", true);
    FCombo->setItemDelegate(new TPictureDelegate(FCombo, draw, [this] { return FItemHeight; }));
    FCombo->setGeometry(label->width(), 5, 150, FCombo->sizeHint().height());
    QPalette palette = FCombo->palette();
    palette.setColor(QPalette::Base, Quorpaint_ns::ToQColor(FImgBGColor));
    FCombo->setPalette(palette);
    // The activated signal comes from a user's choice and not from filling the list or setting the
    // index in code. DoUpdate can therefore refill the combo without writing a value back.
    QObject::connect(FCombo.data(), &QComboBox::activated, [this](int) { OnComboSelect(); });
    label->move(label->x(), 8);
    FColorButtons = Quor_ctrls::CreateBackgroundButtons(GetPanel(), FCombo->y(),
                                                        [this](Quorpaint_ns::TColor color) { OnColorButtonClick(color); });
}

// The colour is stored first because DoUpdate derives the text colour from it. The new colour
// lasts as long as this editor; it is not written to the options.
void TQuorEdit_PictureSelect::OnColorButtonClick(Quorpaint_ns::TColor color)
{
    FImgBGColor = color;
    DoUpdate();
    if (FCombo) {
        FCombo->update();
        // The list's entries are painted on the view's viewport, a widget of its own, which an
        // update of the combo does not reach.
        FCombo->view()->viewport()->update();
    }
}

// Works out the heights the drawing depends on, so it has to run again after a change of ShowText,
// PreviewHeight or Margins. Without a combo there is nothing to measure.
bool TQuorEdit_PictureSelect::SetDefaultSize()
{
    if (!FCombo)
        return UpdateContentSize(nullptr, 0, 4);
    const int textHeight = QFontMetrics(FCombo->font()).height();
    FTextHeight = FShowText ? textHeight : 0;
    // A negative LabelSize, the default, leaves the label's width and the combo's place alone; 0
    // is a real width and moves the combo to the panel's left edge.
    if (FLabelSize >= 0) {
        QLabel* label = GetLabel();
        label->resize(FLabelSize, label->height());
        FCombo->move(label->width(), FCombo->y());
    }
    for (QPushButton* button : FColorButtons)
        if (button)
            button->setVisible(FShowColorButtons);
    // Three margins: above the text, between text and picture, and below the picture. With a text
    // height of 15, a preview height of 16 and a margin of 2 an entry is 15 + 16 + 6 = 37 high;
    // without text it is 22.
    FItemHeight = (FShowText ? textHeight : 0) + int(FPreviewHeight) + 3 * FItemMargin;
    // The closed box shows one entry, with the style's frame around it.
    QStyleOptionComboBox option;
    option.initFrom(FCombo);
    const QSize box = FCombo->style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                        QSize(FCombo->width(), FItemHeight), FCombo);
    FCombo->resize(FCombo->width(), std::max(FCombo->sizeHint().height(), box.height()));
    return UpdateContentSize(FCombo, 0, 4);
}

void TQuorEdit_PictureSelect::DoUpdate()
{
    if (!FEnabled || !FDataSource || !FCombo)
        return;
    Bo_ns::IQuorPropertyManager* manager = GetSelectedPropertyManager();
    if (!manager)
        return;
    // Derived again at each update, since the background may have changed through a colour button
    // or the options.
    FTextColor = Quorpaint_ns::IsBrightColor(FImgBGColor, 136) ? QColor(Qt::black) : QColor(Qt::white);
    FillComboItemIDRef(FCombo, manager, GetProvider(), FPropertyName);
}

void TQuorEdit_PictureSelect::DoClear()
{
    if (FLabel)
        FLabel->setText(QStringLiteral("<empty>"));
    if (FCombo)
        FCombo->clear();
}

QString TQuorEdit_PictureSelect::GetInfoText()
{
    return TQuorEditorBase::GetInfoText() + ControlStateText(FCombo);
}

bool TQuorEdit_PictureSelect::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(EditorKinds::PictureSelect);
    return true;
}

void TQuorEdit_PictureSelect::RegisterOptions()
{
    TQuorEditorBase::RegisterOptions();
    if (!FDefinition)
        return;
    // The types declared here must match the getters in ReadOptions, for example ttypUInt32 with
    // GetPropUInt32.
    DeclareOption(QStringLiteral("PreviewWidth"), Bo_ns::ttypUInt32());
    DeclareOption(QStringLiteral("PreviewHeight"), Bo_ns::ttypUInt32());
    DeclareOption(QStringLiteral("ShowText"), Bo_ns::ttypBool());
    DeclareOption(QStringLiteral("Margins"), Bo_ns::ttypUInt32());
    DeclareOption(QStringLiteral("ImgBGColor"), Bo_ns::ttypUInt32());
}

// An option missing from the list leaves its member as it was, at first the default from the class
// (preview 16 x 16, margin 2, text shown). A list holding just ShowText brings up the colour
// buttons; an empty one hides them.
void TQuorEdit_PictureSelect::ReadOptions(const Bo_ns::TObjectsList& list)
{
    Quor_ctrls::TControlOptions* options = GetOptions();
    const auto has = [&list](const char16_t* name) { return list.ContainsCaption(QString::fromUtf16(name)); };
    if (has(u"PreviewWidth"))
        FPreviewWidth = options->GetPropUInt32(QStringLiteral("PreviewWidth"));
    if (has(u"PreviewHeight"))
        FPreviewHeight = options->GetPropUInt32(QStringLiteral("PreviewHeight"));
    if (has(u"ShowText"))
        FShowText = options->GetPropBool(QStringLiteral("ShowText"));
    if (has(u"Margins"))
        FItemMargin = int32_t(options->GetPropUInt32(QStringLiteral("Margins")));
    if (has(u"LabelSize"))
        FLabelSize = options->GetPropInt32(QStringLiteral("LabelSize"));
    if (has(u"ImgBGColor"))
        FImgBGColor = Quorpaint_ns::TColor(options->GetPropUInt32(QStringLiteral("ImgBGColor")));
    // A definition that sets the background, or one without options, offers no choice of it.
    FShowColorButtons = list.Size() > 0 && !has(u"ImgBGColor");
}

// The preview height is fixed and the width follows the picture's proportions; a height of 0
// counts as square to avoid dividing by zero. With the defaults, a text height of 15 and an entry
// at 0,0, shrunk starts at 2,2: a picture of 32 x 16 gets left 2, top 2 + 15 + 2 = 19 and a size
// of 32 x 16.
QRect TQuorEdit_PictureSelect::PreviewRect(const QRect& shrunk, const QSize& picture) const
{
    const double ratio = picture.height() == 0 ? 1.0 : double(picture.width()) / double(picture.height());
    const int top = shrunk.top() + FTextHeight + FItemMargin;
    const int right = int(double(FPreviewWidth) * ratio + shrunk.left());
    // QRect counts its bottom right point as part of the rectangle, hence the step back by one in
    // both directions.
    return QRect(QPoint(shrunk.left(), top), QPoint(right, top + int(FPreviewHeight)) - QPoint(1, 1));
}

// The background is filled before the index is checked, so an invalid index still leaves a painted
// rectangle. An item without a file or a readable picture shows its name alone.
void TQuorEdit_PictureSelect::OnDrawItem(QPainter& painter, int index, const QRect& rect, bool selected)
{
    const Quorpaint_ns::TColor color = selected ? Quorpaint_ns::TColor(Quorpaint_ns::clSystemColor | 13) : FImgBGColor;
    painter.fillRect(rect, Quorpaint_ns::ToQColor(color));
    const QRect shrunk = rect.adjusted(FItemMargin, FItemMargin, -FItemMargin, -FItemMargin);
    if (!FCombo || index < 0 || index >= FCombo->count())
        return;
    if (FShowText) {
        painter.setPen(FTextColor);
        painter.setFont(FCombo->font());
        painter.drawText(shrunk, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FCombo->itemText(index));
    }
    Bo_ns::IItemIDProvider* item = FindLineItem(GetSelectedPropertyManager(), GetProvider(), FPropertyName,
                                                uint32_t(FCombo->itemData(index).toInt()));
    // The picture belongs to the item's owner, and just an owner that is a project file item has a
    // stream to decode.
    auto* file = item ? dynamic_cast<Filedb::IQuorFileDBItem*>(item->GetOwner()) : nullptr;
    if (!file)
        return;
    // Decoded anew for every draw, and released at its end.
    const QImage picture = Quor_ctrls::DecodeProjectPicture(file->GetMemoryStream());
    if (picture.isNull())
        return;
    // Drawing into a rectangle scales the picture to fill it, so PreviewRect alone decides the
    // proportions.
    painter.drawImage(PreviewRect(shrunk, picture.size()), picture);
}

// Leaves without writing when action 58 is running, when no entry is current or when the ID no
// longer leads to an item; the property then keeps its value.
void TQuorEdit_PictureSelect::OnComboSelect()
{
    EditControllerTrace::NamedScope scope(u"TQuorEdit_PictureSelect::OnComboSelect", GetInfoText());
    if (!FDataSource || !FCombo || FDataSource->IsActionRunning(58))
        return;
    const int index = FCombo->currentIndex();
    if (index < 0)
        return;
    Bo_ns::IItemIDProvider* item = FindLineItem(GetSelectedPropertyManager(), GetProvider(), FPropertyName,
                                                uint32_t(FCombo->itemData(index).toInt()));
    if (item)
        FDataSource->SetProperty<Bo_ns::IQuorClass*>(item->AsQuorClass(), FPropertyName, nullptr, QString());
}
