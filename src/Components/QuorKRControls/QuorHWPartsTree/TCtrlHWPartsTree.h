#pragma once
// The hardware-parts browser: a tree of part groups and parts read from named lists of the
// hardware database, each part with its name, its description and a rendered picture. It offers
// its parts to the unit edit controller as candidates, takes back the compatible ones and can
// hide all others; dragging a part out starts a unit drag object. Main thread only.
#include "TCtrlHWPartsTreeInit.h"
#include "THWPartsThumbnails.h"
#include "TPartIDModeID.h"
#include "TQuorEditControllerBlockObject.h"
#include "TQuorPartsBrowseViewInterf.h"

#include <QIcon>
#include <QImage>
#include <QString>

#include <memory>
#include <vector>

class QTimer;
class TCtrlHWPartData;
namespace Krd_ns {
class TQuorUnitPainter;
}
namespace Hwinfo_ns {
class IHWInfoDB;
class IHWPartInfo;
} // namespace Hwinfo_ns

class TCtrlHWPartsTree : public TQuorEditControllerBlockObject, public Krd_ns::TQuorPartsBrowseViewInterf
{
public:
    static constexpr uint32_t kControllerTypeID = 0x01120050;
    static constexpr TQuorEditControllerAction kActionDragOut = 54;
    static constexpr TQuorEditControllerAction kActionShowAll = 100;
    static constexpr TQuorEditControllerAction kActionShowCompatible = 101;
    static constexpr TQuorEditControllerAction kActionShowDescriptions = 102;
    static constexpr TQuorEditControllerAction kActionDropOnUnit = 103;
    static constexpr uint32_t kMsgNoCompatParts = 0x20005;
    static constexpr int kThumbnailWidth = 60;
    static constexpr int kThumbnailHeight = 120;
    static constexpr int kRowHeight = 18;
    static constexpr int kRowHeightWithDescription = 36;
    static constexpr int kRenderInterval = 100;
    // The browser's background, also the thumbnails' background and mask.
    static constexpr quint32 kBackgroundColor = 0xFFFFFFFF;

    TCtrlHWPartsTree(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TCtrlHWPartsTree() override;

    QString GetClassName() const override { return QStringLiteral("TCtrlHWPartsTree"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }

    // The view shows the pictures at their own size.
    void OnVisualizerChanged(IVisualizer* visualizer, int flag) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    int GetImageIndex(Bo_ns::IQuorEditObject* object, int column) override;
    void* GetImageList() override { return &FThumbnails; }
    void MeasureRowHeight(Bo_ns::IQuorEditObject* object, int& height) override;
    void DrawCell(Bo_ns::IQuorEditObject* object, uint32_t flatIndex, QPainter& canvas, int column,
                  const QString& text, const QRect& rect, bool& defaultDraw) override;
    bool IsObjectVisible(Bo_ns::IQuorEditObject* object) override;
    bool IsObjectSelectable(Bo_ns::IQuorEditObject*) override { return true; }
    void RegisterActions() override;
    bool CreateDragObject(QObject* control, TQuorEditCtrlDragObject*& object) override;
    void DoDragStart(TQuorEditCtrlDragObject* object) override;
    void DoEndDrag(TQuorEditCtrlDragObject* object, QObject* target) override;
    void OnDragDrop(TQuorEditCtrlDragObject* object) override;
    bool OnDragOver(TQuorEditCtrlDragObject* object) override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    void DoClearObjectList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* owner) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;

    // The parts browser of the unit edit controller.
    void SetCompatibleParts(const Krd_ns::TPartIDModeIDList& parts) override;
    Krd_ns::TPartIDModeIDList GetPartCandidates() override { return FCandidates; }
    void SetCallback(Krd_ns::TQuorPartsBrowseViewCBInterf*) override {}
    void ShowEditMessage(const QString&) override {}
    // A different text is stored and, unless switched off, the list rebuilt; true when it changed.
    bool SetFilterText(const QString& text) override;
    QString GetFilterText() override { return FFilterText; }
    const Krd_ns::TPartIDModeIDList& GetCompatibleParts() const { return FCompatible; }

    void SetCompatibleOnly(bool on);
    bool GetCompatibleOnly() const { return FCompatibleOnly; }
    void SetShowDescriptions(bool on);
    bool GetShowDescriptions() const { return FShowDescriptions; }
    // The thumbnail's index, or -1 after asking for it to be rendered.
    int GetPartImageIndex(quint32 partType);
    void RequestThumbnail(quint32 partType);
    // One tick of the render timer: renders the first waiting thumbnail.
    void RenderNextThumbnail();
    bool IsRenderTimerActive() const;
    const std::vector<QIcon>& Thumbnails() const { return FThumbnails; }
    Hwinfo_ns::IHWInfoDB* GetDataBase() const { return FHWDB; }
    // Small images by item status, drawn in a cell when set; not owned.
    void SetStatusImages(const std::vector<QIcon>* images) { FStatusImages = images; }

private:
    static TCtrlHWPartData* PartDataOf(Bo_ns::IQuorEditObject* object);
    void Refresh();

    THWPartsThumbnails FThumbnailData;
    QString FFilterText;
    Hwinfo_ns::IHWInfoDB* FHWDB = nullptr;
    Krd_ns::TPartIDModeIDList FCandidates;
    Krd_ns::TPartIDModeIDList FCompatible;
    std::vector<QIcon> FThumbnails;
    // The one picture a drag shows.
    std::vector<QIcon> FDragImage;
    const std::vector<QIcon>* FStatusImages = nullptr;
    QImage FRenderBitmap;
    std::unique_ptr<QTimer> FRenderTimer;
    std::unique_ptr<Krd_ns::TQuorUnitPainter> FPainter;
    bool FShowDescriptions = true;
    bool FCompatibleOnly = true;
};
