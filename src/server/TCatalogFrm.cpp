/*
 * Shows a JSON catalogue as a list of entries and records the one the user picks. LoadCatalogue
 * parses the text, InitNodes makes one node and one top-level row for each item, and the painter
 * draws a row from the node of the same index. That shared index is also how FillItem finds the
 * entry to copy into the selected item, so nodes and rows must be built together and kept in the
 * same order. Load errors are turned into a catalogue with a single error entry, which takes the
 * same path to the screen, while the state keeps the Select button disabled.
 */
#include "TCatalogFrm.h"

#include "IQuorServiceWeb.h"

#include <QApplication>
#include <QBuffer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <json/json.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace Quorsvc_web {

namespace {

// A text member of a JSON object; empty when absent or not a text.
QString TextOf(const Json::Value& object, const char* key)
{
    // JsonCpp raises an error when a key is looked up in an array or a text, so the type is tested
    // first.
    if (!object.isObject())
        return QString();
    const Json::Value& value = object[key];
    return value.isString() ? QString::fromStdString(value.asString()) : QString();
}

const Json::Value& MemberOf(const Json::Value& object, const char* key)
{
    static const Json::Value none;
    return object.isObject() ? object[key] : none;
}

// "a.b.c.d": the low 8 bits of each number, the first in the top byte; missing parts 0.
uint32_t PackedVersion(const QString& text)
{
    const QStringList parts = text.split(u'.');
    uint32_t version = 0;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int number = i < parts.size() ? parts[i].trimmed().toInt(&ok) : 0;
        // Each part is cut to 8 bits and a part that is no number counts as 0: "1.2.3" gives
        // 0x01020300, and "1.300" gives 0x012C0000 because 300 & 0xFF is 44. Parts after the
        // fourth are ignored.
        version = (version << 8) | (ok ? uint32_t(number) & 0xFF : 0);
    }
    return version;
}

// The hexadecimal digits at the text's end, read from the right; 0 when none.
uint32_t TrailingHex(const QString& text)
{
    uint32_t value = 0;
    int shift = 0;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const char16_t c = text[i].toLower().unicode();
        int digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else
            break;
        // Shifting a 32-bit value by 32 or more is undefined, so digits beyond the last eight are
        // dropped. For "0x1F" the loop adds 15, then 1 << 4, and stops at the "x" with 31.
        if (shift < 32)
            value |= uint32_t(digit) << shift;
        shift += 4;
    }
    return value;
}

} // namespace

// One entry of the tree.
struct TTreeNodeData
{
    Json::Value Item;
    QPixmap Picture;
    QString PictureURL;
    QString ItemURL;
};

// State shared by the form and its painter. Nodes runs parallel to the tree's top-level rows, and
// the web service is borrowed: nothing here releases it.
struct TCatalogFormData
{
    TCatalogFrm::EState State = TCatalogFrm::csNew;
    Json::Value Catalogue;
    QString BaseURL;
    QString TypeFilter;
    std::vector<TTreeNodeData> Nodes;
    IQuorServiceWeb* Web = nullptr;
    TCatalogueItem Selected;
    QTreeWidget* Tree = nullptr;
    QPushButton* Select = nullptr;
};

namespace {

// Paints an entry: title (bold, larger), description, licence at the bottom
// (italic, smaller) and the picture at the right edge.
class TCatalogNodePainter : public QStyledItemDelegate
{
public:
    // The form becomes the delegate's parent and deletes it, since a view does not take ownership
    // of its delegate. The cast is needed only because the painter otherwise uses the form as
    // const.
    TCatalogNodePainter(const TCatalogFrm* form, const TCatalogFormData* data)
        : QStyledItemDelegate(const_cast<TCatalogFrm*>(form)), m_form(form), m_data(data)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The tree is set to uniform row heights and so measures a single row for all of them; the
        // height must therefore not depend on the entry.
        return QSize(option.rect.width(), TCatalogFrm::NodeHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain = option;
        plain.text.clear();
        // The base class draws the background and selection; the entry's own texts and picture
        // then go on top.
        QStyledItemDelegate::paint(painter, plain, index);
        const int row = index.row();
        // A row without a node keeps just that background.
        if (row < 0 || size_t(row) >= m_data->Nodes.size())
            return;
        const TTreeNodeData& node = m_data->Nodes[size_t(row)];
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect cell = option.rect;
        const int left = cell.left() + 1;

        QFont title = option.font;
        title.setBold(true);
        title.setPointSizeF(title.pointSizeF() + 2);
        const QFontMetrics titleMetrics(title);
        painter->setFont(title);
        // drawText takes the baseline, not the top edge, hence the added ascent: with the cell's
        // top at 0 and an ascent of 12 the title's baseline lies at 14.
        painter->drawText(left, cell.top() + 2 + titleMetrics.ascent(), m_form->GetTitle(row));

        const QFontMetrics bodyMetrics(option.font);
        painter->setFont(option.font);
        const int second = cell.top() + 2 + titleMetrics.height() + 1;
        painter->drawText(left, second + bodyMetrics.ascent(), TextOf(node.Item, "description"));

        QFont licence = option.font;
        licence.setItalic(true);
        // Qt rejects point sizes of zero or less, so a very small base font is held at 1.
        licence.setPointSizeF(std::max(1.0, licence.pointSizeF() - 2));
        const QFontMetrics licenceMetrics(licence);
        painter->setFont(licence);
        painter->drawText(left, cell.bottom() - licenceMetrics.height() - 1 + licenceMetrics.ascent(),
                          TextOf(node.Item, "license"));

        // Drawn at its own size, without scaling, and after the texts, so a wide picture covers
        // the end of a long line.
        if (!node.Picture.isNull())
            painter->drawPixmap(cell.right() - node.Picture.width(), cell.top() + 2, node.Picture);
        // The view uses the same painter for further rows, so the pen and fonts set above must not
        // leak out.
        painter->restore();
    }

private:
    const TCatalogFrm* m_form;
    const TCatalogFormData* m_data;
};

} // namespace

TCatalogFrm::TCatalogFrm(IQuorServiceWeb* web, QWidget* parent) : QDialog(parent), d(new TCatalogFormData)
{
    d->Web = web;
    setWindowTitle(QStringLiteral("Quor Web Catalogue"));
    resize(645, 346);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Available items:"), this));
    d->Tree = new QTreeWidget(this);
    d->Tree->setHeaderHidden(true);
    d->Tree->setColumnCount(1);
    d->Tree->setRootIsDecorated(false);
    d->Tree->setUniformRowHeights(true);
    d->Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The delegate keeps a plain pointer to the data, which must stay the same object for the life
    // of the form.
    d->Tree->setItemDelegate(new TCatalogNodePainter(this, d.get()));
    layout->addWidget(d->Tree);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    d->Select = new QPushButton(QStringLiteral("Select"), this);
    d->Select->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(d->Select);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(d->Select, &QPushButton::clicked, this, [this] {
        // The entry is copied before accept, so GetSelectedItem is already filled when the modal
        // call returns.
        if (QTreeWidgetItem* current = d->Tree->currentItem())
            FillItem(d->Tree->indexOfTopLevelItem(current));
        accept();
    });
    connect(d->Tree, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateSelectButton(); });
    connect(d->Tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        FillItem(d->Tree->indexOfTopLevelItem(item));
        accept();
    });
}

// Defined here because TCatalogFormData is a complete type only in this source, and deleting it
// needs the full type.
TCatalogFrm::~TCatalogFrm() = default;

// Replaces the current catalogue and rebuilds the list. The state starts as loaded, and
// SetErrorEntry changes it to error if parsing fails or nothing is found.
void TCatalogFrm::LoadCatalogue(const QString& catalogue)
{
    d->State = csLoaded;
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = false;
    // Lets a root that is neither object nor array parse; the type test further down then reports
    // it as having no data.
    builder["strictRoot"] = false;
    std::string errors;
    const std::string utf8 = catalogue.toStdString();
    std::istringstream in(utf8);
    Json::Value root;
    if (!Json::parseFromStream(builder, in, &root, &errors))
        SetErrorEntry(QStringLiteral("Data Error. Could not parse catalogue."));
    else
        d->Catalogue = root;

    // Must be set before InitNodes, which joins relative addresses to it. After a parse error it
    // becomes empty, as the error document has no "meta".
    d->BaseURL = TextOf(MemberOf(d->Catalogue, "meta"), "baseURL");
    // The document made for a parse error has one member, so it passes this test and keeps its own
    // message.
    if (!(d->Catalogue.isObject() || d->Catalogue.isArray()) || d->Catalogue.size() == 0)
        SetErrorEntry(QStringLiteral("Catalogue contains no data."));
    const QString caption = TextOf(MemberOf(d->Catalogue, "meta"), "catalogName");
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Quor CDN File Catalog") : caption);
    InitNodes();
}

// Puts a document with one item in place of the catalogue. It does not touch the tree; the entry
// appears once InitNodes has run.
void TCatalogFrm::SetErrorEntry(const QString& message)
{
    Json::Value entry(Json::objectValue);
    entry["type"] = "ErrorMessage";
    entry["name"] = "Catalogue Error";
    entry["description"] = message.toStdString();
    Json::Value document(Json::objectValue);
    document["items"].append(entry);
    d->Catalogue = document;
    d->State = csError;
}

// May be called before or after loading: the filter is stored, and InitNodes applies it again to
// the rows it makes.
void TCatalogFrm::SetTypeFilter(const QString& filter)
{
    d->TypeFilter = filter;
    ApplyFilter();
}

void TCatalogFrm::InitNodes()
{
    // Rows and nodes are emptied together, so no old row can point at a new node.
    d->Tree->clear();
    d->Nodes.clear();
    const Json::Value& items = MemberOf(d->Catalogue, "items");
    const Json::ArrayIndex count = items.isArray() ? items.size() : 0;
    // Sized in full before the first row is made, so the painter finds a node for each row and the
    // references taken in the loop stay valid.
    d->Nodes.resize(count);
    for (Json::ArrayIndex i = 0; i < count; ++i) {
        TTreeNodeData& node = d->Nodes[i];
        node.Item = items[i];
        // Only an address starting with "/" gets the base in front: "/a.png" is joined to it,
        // "b.png" stays as it is.
        auto joined = [&](const QString& url) { return url.startsWith(u'/') ? d->BaseURL + url : url; };
        node.PictureURL = joined(TextOf(node.Item, "image"));
        node.ItemURL = joined(TextOf(node.Item, "url"));
        if (d->Web && !node.PictureURL.isEmpty()) {
            QByteArray bytes;
            QBuffer stream(&bytes);
            stream.open(QIODevice::ReadWrite);
            // The bytes are examined right after this call, so the download has to be complete
            // when it returns.
            d->Web->Download(node.PictureURL, stream);
            if (!bytes.isEmpty()) {
                QImage picture;
                // An empty download just leaves the entry without a picture, but data that cannot
                // be decoded throw out of the load: this entry and those after it get no row, and
                // the filter is not applied.
                if (!picture.loadFromData(bytes))
                    throw std::runtime_error("The catalogue picture cannot be decoded");
                node.Picture = QPixmap::fromImage(picture);
            }
        }
        auto* item = new QTreeWidgetItem(d->Tree);
        item->setSizeHint(0, QSize(0, NodeHeight));
    }
    ApplyFilter();
    // Clearing the tree removed the selection, so the button has to be worked out afresh.
    UpdateSelectButton();
}

void TCatalogFrm::ApplyFilter()
{
    for (int i = 0; i < d->Tree->topLevelItemCount() && size_t(i) < d->Nodes.size(); ++i) {
        const QString type = TextOf(d->Nodes[size_t(i)].Item, "type");
        // The filter is one text that is searched for the type, case-sensitively: with
        // "font,image" the types "font" and "image" stay visible. Every text contains the empty
        // one, so an entry without a type needs its own test to be hidden.
        const bool hidden = !d->TypeFilter.isEmpty() && (type.isEmpty() || !d->TypeFilter.contains(type));
        d->Tree->topLevelItem(i)->setHidden(hidden);
    }
}

// Copies the entry at this row into the selected item; an index outside the list, such as -1,
// leaves the earlier selection unchanged.
void TCatalogFrm::FillItem(int index)
{
    if (index < 0 || size_t(index) >= d->Nodes.size())
        return;
    const Json::Value& item = d->Nodes[size_t(index)].Item;
    TCatalogueItem& selected = d->Selected;
    // Comes from the catalogue's "meta" member, so it is the same for each entry.
    selected.CatalogueVersion = PackedVersion(TextOf(MemberOf(d->Catalogue, "meta"), "catalogVersion"));
    selected.Type = TextOf(item, "type");
    selected.Name = TextOf(item, "name");
    const Json::Value& size = MemberOf(item, "filesize");
    // asInt throws for a number outside the range of int, so the test comes first; a size of
    // 3000000000, a text or a missing member gives 0.
    selected.FileSize = size.isNumeric() && size.isConvertibleTo(Json::intValue) ? size.asInt() : 0;
    selected.URL = d->BaseURL + TextOf(item, "url");
    selected.Date = TrailingHex(TextOf(item, "date"));
}

void TCatalogFrm::UpdateSelectButton()
{
    // In a Qt view an item can be current without being selected, so both are tested. An error
    // state disables the button whatever the selection.
    d->Select->setEnabled(d->State == csLoaded && d->Tree->currentItem() && d->Tree->currentItem()->isSelected());
}

TCatalogFrm::EState TCatalogFrm::GetState() const
{
    return d->State;
}

// Holds default values until an entry has been picked. The reference points into the form's data:
// it ends with the form and changes with the next pick.
const TCatalogueItem& TCatalogFrm::GetSelectedItem() const
{
    return d->Selected;
}

QString TCatalogFrm::GetTitle(int index) const
{
    if (index < 0 || size_t(index) >= d->Nodes.size())
        return QString();
    const QString name = TextOf(d->Nodes[size_t(index)].Item, "name");
    // An entry without a name is listed by its address, so its row still has a title.
    return name.isEmpty() ? d->BaseURL + TextOf(d->Nodes[size_t(index)].Item, "url") : name;
}

QTreeWidget* TCatalogFrm::GetTree() const
{
    return d->Tree;
}

QPushButton* TCatalogFrm::GetSelectButton() const
{
    return d->Select;
}

} // namespace Quorsvc_web
