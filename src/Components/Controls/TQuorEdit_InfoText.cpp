/*
 * Shows a read-only text beside the label, taken from one of two sources. IsNameInList decides
 * which: a name found among the listed properties is kept as a property to read, another one as
 * the ID of a translated text. DoBeginUpdate creates the text label once, and each DoUpdate
 * fetches the text again and sizes the label and panel. The Width option is noted in ReadOptions
 * and its value read during DoUpdate.
 */
#include "TQuorEdit_InfoText.h"

#include "IQuorEditorContainerProvider.h"
#include "TControlOptions.h"
#include "TQuorPanel.h"

#include "TQuorEditControllerBase.h"

#include "IQuorLanguageProvider.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyManager.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>

// Visible reports the panel's own hidden flag, so it can say YES while a parent is hidden. A null
// panel gives NO for both Visible and Enabled.
QString EditorPanelStateText(bool created, const QWidget* panel)
{
    const auto yesNo = [](bool value) { return value ? QStringLiteral("YES") : QStringLiteral("NO"); };
    return QStringLiteral(", GUI-Init(%1) Visible(%2) Enabled(%3)")
        .arg(yesNo(created), yesNo(panel && !panel->isHidden()), yesNo(panel && panel->isEnabled()));
}

TQuorEdit_InfoText::~TQuorEdit_InfoText() = default;

TQuorEditorBase* TQuorEdit_InfoText::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                    TQuorEditControllerBase* dataSource, const QString& propertyName)
{
    return new TQuorEdit_InfoText(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_InfoText::GetClassDoc()
{
    static const TQuorClassDocInfo doc = MakeEditorClassDoc(
        QStringLiteral("InfoText"),
        QStringLiteral("Ist ein Label welches den Text aus einer globalen Text Datenbank bezieht."),
        {{QStringLiteral("StringID"),
          QStringLiteral("Mit dieser ID kann der [Text] (@ref _strings_en_XML) aus der globalen Datenbank erzeugt "
                         "werden. "),
          {}}},
        QStringLiteral("Unterstüte Options"),
        {{QStringLiteral("PickProperty"), QStringLiteral("Siehe ..."), {}},
         {QStringLiteral("Width"), QStringLiteral("Definiert die Länge des Textfeldes in Pixeln"), {}}});
    return &doc;
}

// Refuses every name without a data source. An unlisted name is accepted as a text ID unless it is
// empty, without checking that a text exists for it.
bool TQuorEdit_InfoText::IsNameInList(const QString& name, const Bo_ns::TObjectsList& list)
{
    if (!FDataSource)
        return false;
    if (list.ContainsCaption(name)) {
        FTextProperty = name;
        return true;
    }
    FTextID = name;
    return !name.isEmpty();
}

void TQuorEdit_InfoText::DoBeginUpdate()
{
    if (FTextLabel)
        return;
    GetLabel();
    FTextLabel = new QLabel(GetPanel());
    FTextLabel->setWordWrap(true);
    FTextLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FTextLabel->show();
}

void TQuorEdit_InfoText::DoUpdate()
{
    QLabel* label = GetLabel();
    if (!FTextLabel)
        return;
    // The text starts 20 pixels after the label but not left of 150, which lines up editors with
    // short labels: a label at x 10 and 60 wide gives 90, raised to 150, one 200 wide gives 230.
    // An empty label of width 0 takes no room, and the text starts at its x.
    const int left = label->width() != 0 ? std::max(label->x() + label->width() + 20, 150) : label->x();
    // The option is read only if the definition gives it; otherwise kDefaultWidth applies.
    const int width = FWidthGiven ? int(GetOptions()->GetPropUInt32(QStringLiteral("Width"))) : kDefaultWidth;
    if (!FTextID.isEmpty()) {
        IQuorEditorContainerProvider* provider = GetProvider();
        Hwinfo_ns::IQuorLanguageProvider* language = provider ? provider->GetLanguageProvider() : nullptr;
        // Without a provider or language the ID itself is shown, so the place does not stay blank.
        FTextLabel->setText(language ? language->TranslateWithWildcard(FTextID, QString()) : FTextID);
        // Five lines of the label's font.
        const int lines = 5 * std::abs(QFontMetrics(FTextLabel->font()).height());
        FTextLabel->setGeometry(left, label->y(), width, lines);
    } else if (!FTextProperty.isEmpty()) {
        // With no manager for the selection, the label keeps its previous text and place. This
        // branch sets x, y and width but leaves the height as it was.
        Bo_ns::IQuorPropertyManager* manager = GetSelectedPropertyManager();
        if (manager) {
            FTextLabel->setGeometry(left, label->y(), width, FTextLabel->height());
            FTextLabel->setText(manager->GetPropertyText(FTextProperty, nullptr, QString()));
        }
    }
    // The text label was set to the label's y, so this sum is its lower edge and the panel ends
    // right there.
    if (FPanel)
        FPanel->resize(FPanel->width(), label->y() + FTextLabel->height());
}

void TQuorEdit_InfoText::DoClear()
{
    if (FLabel)
        FLabel->clear();
    if (FTextLabel)
        FTextLabel->clear();
}

QString TQuorEdit_InfoText::GetInfoText()
{
    return TQuorEditorBase::GetInfoText() + EditorPanelStateText(FLayoutState & lsControlsCreated, FPanel);
}

bool TQuorEdit_InfoText::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(EditorKinds::InfoText);
    return true;
}

void TQuorEdit_InfoText::RegisterOptions()
{
    // Forgets the width of an earlier definition; ReadOptions sets the flag again if the new list
    // names the option.
    FWidthGiven = false;
    TQuorEditorBase::RegisterOptions();
    if (FDefinition)
        DeclareOption(QStringLiteral("Width"), Bo_ns::ttypInt32());
}

void TQuorEdit_InfoText::ReadOptions(const Bo_ns::TObjectsList& list)
{
    FWidthGiven = list.ContainsCaption(QStringLiteral("Width"));
}

bool TQuorEdit_InfoText::SetDefaultSize()
{
    return UpdateContentSize(FTextLabel, 0, 0);
}
