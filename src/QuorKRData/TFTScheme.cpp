/*
 * Holds a device's TFT views and weekday texts, stores them, and takes over views from another
 * scheme. ImportViews runs once per pass of the import control: in the import pass it builds new
 * views and copies their controls, otherwise it only lets the source controls report to the
 * control. Changes to the view list go through AddView and DeleteView, which save the list for
 * undo first.
 */
#include "TFTScheme.h"

#include "ITFTControl.h"
#include "KRObjectVec.h"
#include "KRWeekdays.h"
#include "TFTView.h"

#include "BlockFilter.h"
#include "BlockFilterRefSystem.h"
#include "BulkUpdate.h"
#include "IKRProject.h"
#include "ITFTImportExportControl.h"
#include "KRFlexKeyPosButtonRefs.h"
#include "PropertyDescShared.h"
#include "IUndoManager.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

const std::array<const char*, TTFTScheme::DayCount> TTFTScheme::DayNames{"sun", "mon", "tue", "wed",
                                                                         "thu", "fri", "sat"};
// Paired with DayNames by index in the constructor, so both arrays must keep the same order.
const std::array<const char*, TTFTScheme::DayCount> TTFTScheme::DayTexts{"Sun", "Mon", "Tue", "Wed",
                                                                         "Thu", "Fri", "Sat"};

TTFTScheme::TTFTScheme(IBlockObject* parent, quint32 id)
    : TKRObject(parent, id, false, 0),
      m_views(std::make_unique<TKRObjectVec>(&TTFTView::ClassID, this, ViewsID, u"TFTVIEW", 0)),
      m_weekdays(std::make_unique<TKRWeekdays>(this, WeekdaysID))
{
    SetClassInfo(&ClassID, TQuorVarParam());
    std::vector<TQuorPropertyInfoTypesEx> set;
    // The text objects have to exist before CreateProperties, because each day's property stores
    // its value directly in the matching m_days entry.
    for (int day = 0; day < DayCount; ++day) {
        m_days[size_t(day)] = std::make_unique<TBVarString2>(static_cast<IBlockObject*>(this), 3,
                                                             QString::fromLatin1(DayTexts[size_t(day)]));
        set.push_back({QString::fromLatin1(DayNames[size_t(day)]), ttyp(QStringLiteral("KR5_STRING3"), this,
                                                                         TQuorVarParam()),
                       tstor(static_cast<IQuorClass*>(m_days[size_t(day)].get())), taccDirect(), tpresDefault()});
    }
    CreateProperties(set.data(), int(set.size()), FIXED_PROP_GROUP);
}

TTFTScheme::~TTFTScheme()
{
    // The views' controls refer to the weekday texts' owner: views first.
    m_views.reset();
    m_weekdays.reset();
}

// One routine reads and writes, so the order of the calls is the file layout. With bffValuesOnly
// it stops after the values block and leaves out views and weekdays.
qint16 TTFTScheme::DoIOObject(TBlockFilter* filter)
{
    const bool reading = filter->GetMode() == bfmRead;
    TBlockFilter* values = filter;
    BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    // Written for readers that want to size their lists; the views read are what counts.
    quint32 count = m_views->Size();
    values->DoIOUInt32(u"ViewCount", count);
    EndIOBlock(values);
    if (filter->GetFlags() & bffValuesOnly)
        return filter->GetIOState();
    IBlockObject* views = m_views.get();
    filter->DoIONamedBO(u"&Views", views, ViewsID);
    // Writing puts the weekdays out unconditionally. Reading takes them only if the next block
    // carries their ID, so a file without that block still loads and the present weekdays stay.
    if (!reading || filter->PeekBlockID() == WeekdaysID) {
        IBlockObject* weekdays = m_weekdays.get();
        filter->DoIONamedBO(u"&KRWeekdays", weekdays, WeekdaysID);
    }
    return filter->GetIOState();
}

bool TTFTScheme::CanUpdateHWData(quint32, quint32)
{
    return true;
}

ITFTView* TTFTScheme::GetView(quint32 index)
{
    return index < m_views->Size() ? dynamic_cast<ITFTView*>(m_views->GetByIndex(index)) : nullptr;
}

ITFTView* TTFTScheme::AddView()
{
    // The list is saved before the insert, so the undo state does not contain the new view.
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(m_views.get(), QStringLiteral("Add TFT View"), QString(), QString());
    return dynamic_cast<ITFTView*>(m_views->InsertNew(quint32(-1)));
}

void TTFTScheme::DeleteView(quint32 index)
{
    // Checked ahead of the undo save, so an index out of range leaves no empty undo step.
    if (index >= m_views->Size())
        return;
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(m_views.get(), QStringLiteral("Delete TFT View"), QString(), QString());
    m_views->Delete(index);
}

// Compares the stored viewtype property; list elements that are not a TTFTView are not counted.
quint32 TTFTScheme::CountViewsOfType(quint32 viewType)
{
    quint32 count = 0;
    for (quint32 i = 0; i < m_views->Size(); ++i) {
        auto* view = dynamic_cast<TTFTView*>(m_views->GetByIndex(i));
        if (view && view->GetPropUInt32(QStringLiteral("viewtype")) == viewType)
            ++count;
    }
    return count;
}

IKRObject* TTFTScheme::GetWeekdays()
{
    return m_weekdays.get();
}

// Walks the source views and acts on the state the control holds for each one's ID. StateImport
// creates a view in the import pass and only examines the controls otherwise; StateKeep links to
// the view already here; other states get no result. A null source or control skips the loop, and
// the return value is still true.
bool TTFTScheme::ImportViews(ITFTScheme* source, ITFTImportExportControl* control)
{
    using C = ITFTImportExportControl;
    TBulkUpdate bulk(GetProject());
    if (IKRObject* weekdays = source ? source->GetWeekdays() : nullptr)
        m_weekdays->CopyFrom(weekdays->AsBO(), nullptr);
    TKRObjectVec* views = source ? source->GetViews() : nullptr;
    for (quint32 i = 0; views && control && i < views->Size(); ++i) {
        auto* from = dynamic_cast<TTFTView*>(views->GetByIndex(i));
        quint32 state = C::StateNone;
        // A view that was never entered in the control is skipped, so the elements must be filled
        // in before this call.
        if (!from || !control->GetElem(C::KindView, from->GetID(), state))
            continue;
        if (state == C::StateImport && control->GetMode() == C::ModeImport) {
            auto* made = dynamic_cast<TTFTView*>(AddView());
            if (!made)
                continue;
            // The view's own values go in before its controls, so the view type is set by the time
            // the controls are added.
            made->CopyViewValues(from);
            made->GetFlexKeyPosButtonRefs()->CopyFrom(from->GetFlexKeyPosButtonRefs(), nullptr);
            for (quint32 c = 0; c < from->GetControls()->Size(); ++c) {
                ITFTControl* original = from->GetControl(c);
                if (!original)
                    continue;
                if (ITFTControl* copy = made->AddControl(original->GetElemType(), original->GetRect(2), nullptr))
                    copy->ImportFrom(original, control);
            }
            // Recording the new view lets references to the old ID be resolved: a source view with
            // ID 3 may have become one with another ID here.
            control->SetResult(C::KindView, from->GetID(), C::StateImport, made);
        } else if (state == C::StateImport) {
            // There is no target view in this pass, so each source control is handed itself as the
            // source and the control object collects what it reports.
            for (quint32 c = 0; c < from->GetControls()->Size(); ++c)
                if (ITFTControl* original = from->GetControl(c))
                    original->ImportFrom(original, control);
            control->SetResult(C::KindView, from->GetID(), C::StateImport, nullptr);
        } else if (state == C::StateKeep) {
            // The kept view is found by the same sibling ID in this scheme; the result is null if
            // no such view exists here.
            auto* own = dynamic_cast<TTFTView*>(m_views->GetByID(from->GetID()));
            control->SetResult(C::KindView, from->GetID(), C::StateKeep, own);
        }
    }
    if (IKRProject* project = GetProject())
        TBlockFilterRefSystem(0x10, 1).Write(u"Project", project->AsKRO()->AsBO());
    return true;
}

} // namespace Krd_ns
