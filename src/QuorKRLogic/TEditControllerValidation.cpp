/*
 * Shows a project's objects as a tree of validation nodes, with their value texts, coverage
 * figures and coloured marks. The top level creates three fixed roots, and each deeper level turns
 * the children of the parent node into new nodes according to the parent's kind. The nodes are
 * allocated while a list is filled and deleted when it is cleared, so the controller owns them and
 * the list entries only refer to them. The cell functions get back from a row to its node through
 * NodeOf and choose their answer by the same kinds.
 */
#include "TEditControllerValidation.h"

#include "TObjectValidationDump.h"
#include "TValNodeClassDef.h"
#include "TValNodeObjectClass.h"
#include "TValNodeObjectClassDefList.h"
#include "TValNodeObjectClassList.h"
#include "TValNodeObjectVariant.h"
#include "TValNodeObjectVariantData.h"
#include "TValNodeObjectVariantItem.h"

#include "IQuorEditorContainerProvider.h"
#include "IQuorLanguageProvider.h"

#include "IKRObject.h"
#include "IKRProject.h"

#include "IItemIDProvider.h"
#include "IQuorApp.h"
#include "IQuorProperty.h"
#include "IQuorPropertyManager.h"
#include "QuorPropertyManager.h"
#include "IQuorXMLDefined.h"
#include "ListObject.h"

#include <QPainter>
#include <QPixmap>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

// A round mark in the colour; none for an invalid colour.
QIcon CoverageMark(const QColor& colour)
{
    if (!colour.isValid())
        return QIcon();
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined content, so the area around the circle must be cleared first.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(160));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    // The painter has to let go of the pixmap before the icon copies it.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

// GetImageIndex relies on this order. Entry 0 is an empty icon that only holds the place, so that
// one variant can use index 1.
TEditControllerValidation::TEditControllerValidation(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    // By the number of variants a class takes: one (amber), several (green), none (red).
    FImages = {CoverageMark(QColor()), CoverageMark(QColor(0xF0, 0xB0, 0x20)), CoverageMark(QColor(0x30, 0xB0, 0x40)),
               CoverageMark(QColor(0xD0, 0x30, 0x30))};
}

// Once this destructor has finished, virtual calls no longer reach DoClearObjectList of this
// class, which is what deletes the nodes.
TEditControllerValidation::~TEditControllerValidation()
{
    // The nodes go with the lists while this class still knows them.
    ClearObjectLists();
}

TValidationBaseNode* TEditControllerValidation::NodeOf(IQuorEditObject* object)
{
    return object ? dynamic_cast<TValidationBaseNode*>(object) : nullptr;
}

void TEditControllerValidation::InitOptions()
{
    TEditControllerKRBOBase::InitOptions();
    // The whole tree is built at every context set.
    FOptions.set(4);
}

bool TEditControllerValidation::InitContext(TQuorEditControllerBase*)
{
    auto* project = dynamic_cast<IKRProject*>(GetContext());
    const bool changed = project != FProject;
    FProject = project;
    return changed;
}

void TEditControllerValidation::DoClearObjectList(TObjectsList* list, TListObject* owner)
{
    // Both are emptied even when no list is passed.
    TObjectValidationDump::ClearCache();
    TObjectValidationDump::ClearValueRegister();
    if (list) {
        for (TListObject& entry : *list) {
            // The node is fetched before the entry releases it and deleted after, so the entry
            // never refers to a deleted object. An entry that holds no validation node gives null,
            // and deleting null does nothing.
            TValidationBaseNode* node = NodeOf(entry.GetEditObject());
            entry.ReleaseObject();
            delete node;
        }
    }
    TEditControllerKRBOBase::DoClearObjectList(list, owner);
}

// Level 0 ignores the parent; deeper levels add nothing unless the parent row holds a validation
// node. A child without the expected object is skipped, so a row can have fewer children than
// GetChildCount, the figure GetCellText shows.
void TEditControllerValidation::OnFillObjectsList(TObjectsList* list, TListObject* parent, int16_t level)
{
    if (!FProject || !list)
        return;
    auto add = [list](TValidationBaseNode* node, const QString& caption = QString()) {
        TListObject entry(static_cast<IQuorEditObject*>(node));
        entry.SetCaption(caption);
        list->Add(entry);
    };
    if (level == 0) {
        // Emptied before the roots are made, so that nothing cached for an earlier tree enters
        // this one.
        TObjectValidationDump::ClearCache();
        TObjectValidationDump::ClearValueRegister();
        add(new TValNodeObjectClassList(FProject, QStringLiteral("Key Function"), QStringLiteral("Key Functions")));
        add(new TValNodeObjectClassList(FProject, QStringLiteral("TFT Element Type"), QStringLiteral("TFT Elements")));
        add(new TValNodeObjectClassDefList(FProject, QStringLiteral("Classes")));
        return;
    }
    TValidationBaseNode* node = parent ? NodeOf(parent->GetEditObject()) : nullptr;
    if (!node)
        return;
    const int count = node->GetChildCount();
    for (int index = 0; index < count; ++index) {
        TListObject* child = node->GetChild(index);
        if (!child)
            continue;
        switch (node->NodeKind) {
        case TValNodeObjectClassList::Kind:
            if (auto* provider = child->GetObject<IItemIDProvider>())
                add(new TValNodeObjectClass(FProject, provider));
            break;
        case TValNodeClassDef::Kind:
            if (child->GetObject<IQuorClass>())
                add(new TValNodeObjectVariant(*child));
            break;
        case TValNodeObjectVariant::Kind:
            // Without the detail flag the tree ends at the variants.
            if (FDetail) {
                auto* variant = static_cast<TValNodeObjectVariant*>(node);
                // Class name and caption joined by a colon, such as "Button:Colour". Variants of
                // the same class therefore use the same key for the same property.
                const QString key = TObjectValidationDump::ClassNameOf(variant->GetObject()) + QLatin1Char(':') +
                                    child->Caption();
                add(new TValNodeObjectVariantItem(key, child->Caption()), child->Caption());
            }
            break;
        case TValNodeObjectVariantItem::Kind:
            if (FDetail)
                add(new TValNodeObjectVariantData(child->Caption()));
            break;
        case TValNodeObjectClassDefList::Kind: add(new TValNodeClassDef(FProject, child->Caption())); break;
        default: break;
        }
    }
}

// Looks exactly one level up, so the result is null for a row that does not lie directly below a
// variant.
IKRObject* TEditControllerValidation::VariantObjectAbove(IQuorEditObject* item)
{
    auto* variant = dynamic_cast<TValNodeObjectVariant*>(NodeOf(GetParentObject(item)));
    return variant ? variant->GetObject() : nullptr;
}

// Tries the qualified name first and then the same name with the class part replaced by a star. If
// neither has an entry, the qualified name itself is the label; without a property manager it is
// the plain property name.
QString TEditControllerValidation::PropertyLabel(IKRObject* object, const QString& property)
{
    IQuorPropertyManager* manager = object ? object->AsPropertyManager() : nullptr;
    if (!manager)
        return property;
    const QString qualified = manager->GetQualifiedName(property);
    QString context;
    if (auto* xml = dynamic_cast<IQuorXMLDefined*>(object))
        context = xml->GetXMLClassName(true);
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    IQuorEditorContainerProvider* provider = app ? app->GetEditorContainerProvider() : nullptr;
    Hwinfo_ns::IQuorLanguageProvider* language = provider ? provider->GetLanguageProvider() : nullptr;
    if (!language)
        return qualified;
    // The database answers an unknown key with an empty text: that means "no entry" here too.
    auto lookup = [language](const QString& key) {
        // A text equal to the key counts as missing too, otherwise the second lookup would be
        // skipped.
        const QString text = language->TranslateWithWildcard(key, QString());
        return text.isEmpty() || text == key ? QString() : text;
    };
    QString text = lookup(qualified);
    // An empty class name would be found at position 0 and put a star in front of the name, so it
    // is treated as not found.
    const qsizetype at = context.isEmpty() ? -1 : qualified.indexOf(context);
    // With class "Button", "Button.Colour" is looked up as "*.Colour". The replacement works on a
    // copy because the unchanged name is still needed as the fallback.
    if (text.isEmpty() && at >= 0)
        text = lookup(QString(qualified).replace(at, context.size(), QStringLiteral("*")));
    return text.isEmpty() ? qualified : text;
}

QString TEditControllerValidation::CoverageText(TValidationBaseNode* item, IKRObject* object)
{
    IQuorPropertyManager* manager = object ? object->AsPropertyManager() : nullptr;
    IQuorProperty* property = manager ? manager->FindProperty(item->GetName(), false) : nullptr;
    const auto distinct = quint64(item->GetChildCount());
    const qint64 possible = GetPossibleValueCount(object, property);
    // Whole-number division drops the remainder: 3 of 8 gives 37. A count of zero or less gives 0
    // and avoids dividing by zero.
    const quint64 percent = possible > 0 ? distinct * 100 / quint64(possible) : 0;
    return QStringLiteral("%1 Diff. Settings in KeyFct (%2 possible, %3% Coverage)")
        .arg(distinct)
        .arg(possible)
        .arg(percent);
}

QString TEditControllerValidation::GetCellText(IQuorEditObject* object, int column)
{
    TValidationBaseNode* node = NodeOf(object);
    if (!node)
        return TEditControllerKRBOBase::GetCellText(object, column);
    const auto children = quint32(node->GetChildCount());
    switch (node->NodeKind) {
    case TValNodeObjectClassList::Kind:
        if (column == colValue)
            return QString::number(children);
        if (column == colCoverage)
            return QStringLiteral("%1 known Types").arg(children);
        return node->GetName();
    case TValNodeClassDef::Kind:
        if (column == colValue)
            return {};
        if (column == colCoverage)
            return QStringLiteral("%1 Config Variants").arg(children);
        return node->GetName();
    case TValNodeObjectVariant::Kind:
        if (column == colValue)
            return static_cast<TValNodeObjectVariant*>(node)->GetDumpText();
        if (column == colCoverage)
            return {};
        return node->GetName();
    case TValNodeObjectVariantItem::Kind: {
        // The item's node supplies only the property name; the object whose value is read belongs
        // to the variant row above it.
        IKRObject* variant = VariantObjectAbove(object);
        if (column == colValue) {
            IQuorPropertyManager* manager = variant ? variant->AsPropertyManager() : nullptr;
            return GetValidationValueText(variant, manager ? manager->FindProperty(node->GetName(), false) : nullptr);
        }
        if (column == colCoverage)
            return CoverageText(node, variant);
        return PropertyLabel(variant, node->GetName());
    }
    // The remaining kinds show their name and leave the value and coverage columns empty.
    default: return column == colValue || column == colCoverage ? QString() : node->GetName();
    }
}

int TEditControllerValidation::GetImageIndex(IQuorEditObject* object, int column)
{
    TValidationBaseNode* node = NodeOf(object);
    if (column != colKey || !node || node->NodeKind != TValNodeClassDef::Kind)
        return -1;
    const int variants = node->GetChildCount();
    // Index into the marks built by the constructor: no variants gives 3, one gives 1, five give
    // 2.
    return variants == 0 ? 3 : variants == 1 ? 1 : 2;
}
