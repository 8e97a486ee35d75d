#pragma once
// A device's TFT scheme: the views of its TFT screens and the weekday names
// the screens show. The editors add and delete views through it; the TFT
// import hands it the views of another device. Main thread only.
#include <QtGlobal>

namespace Krd_ns {

class IKRObject;
class ITFTImportExportControl;
class ITFTView;
class TKRObjectVec;

class ITFTScheme
{
public:
    virtual ~ITFTScheme() = default;

    virtual IKRObject* AsKRO() = 0;
    virtual TKRObjectVec* GetViews() = 0;
    // The new view, or null when none could be made; one undo step "Add TFT View".
    virtual ITFTView* AddView() = 0;
    // Nothing without a view at the index; one undo step "Delete TFT View".
    virtual void DeleteView(quint32 index) = 0;
    virtual quint32 CountViewsOfType(quint32 viewType) = 0;
    virtual IKRObject* GetWeekdays() = 0;
    // The scheme's part of a TFT import in the control's current mode; always true.
    virtual bool ImportViews(ITFTScheme* source, ITFTImportExportControl* control) = 0;
};

} // namespace Krd_ns
