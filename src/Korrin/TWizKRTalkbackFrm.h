#pragma once
// The wizard's "Buses" page: the two talkback sources with their attenuation, and per bus of the
// device's first virtual mixer its stereo format, two talkback conditions, the limiter and its
// threshold, the clean-feed source and output selection and the membership of its signal in the
// two selector source lists. The controls of a row carry the row number as their tag; each row
// keeps the UID of the bus it shows, and its handlers write that bus through the wizard
// controller's bus actions. Main thread only.
#include "TKRWizardBase.h"

#include <QString>

#include <array>
#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TQuorPotCtrl;

namespace Bo_ns {
class IBlockObject;
}

namespace Krd_ns {
class IKRObject;
class ISumBus;
} // namespace Krd_ns

class TWizKRTalkbackFrm : public TKRWizardBase
{
    Q_OBJECT
public:
    static constexpr int kRowCount = 10;
    // Rows from here on have the clean-feed controls.
    static constexpr int kFirstCleanFeedControlRow = 4;
    static constexpr int kHighestThreshold = 20;
    static constexpr int kLowestThreshold = -30;
    static constexpr int kAttenuationOff = -101;
    static constexpr quint32 kCleanFeedBusKind = 3;
    static constexpr quint32 kSkippedBusKind = 2;

    explicit TWizKRTalkbackFrm(QWidget* owner = nullptr);
    ~TWizKRTalkbackFrm() override;

    void OnDisableFrame() override;
    void OnEnableFrame() override;

    // Row handlers; the sender's tag is the row.
    void ckbSetAudioFormat(QObject* sender);
    void quorTB1LogicChange(QObject* sender);
    void quorTB2LogicChange(QObject* sender);
    void ckbEnableBusLimiter(QObject* sender);
    void cbBusLimiterValueChange(QObject* sender);
    void cbCFSourceChange(QObject* sender);
    void ckbSelSourceBusClick(QObject* sender);
    void ckbSelSrcList1Click(QObject* sender);
    void ckbSelSrcList2Click(QObject* sender);
    void actnSetTB1ConditionExecute(QObject* sender);
    void actnSetTB2ConditionExecute(QObject* sender);
    // Page handlers.
    void actnSetTB1SourceExecute();
    void actnSetTB2SourceExecute();
    void quorTB1SrcLinkIDChange();
    void quorTB2SrcLinkIDChange();
    void TalkAttenuationChange();
    void TalkAttenuationGetValueStr(QString& text);

    // The rows' counts of the shown device: clean-feed rows, sum-bus rows and both.
    int CleanFeedRows() const { return m_cleanFeedRows; }
    int SumBusRows() const { return m_sumBusRows; }
    int Rows() const { return m_rows; }
    // The UID text of the bus a row shows; empty for none.
    QString RowBusUID(int row) const;
    // The live bus a row shows, as project object; none.
    Krd_ns::IKRObject* RowBus(int row);

    QWidget* PanelSources;
    QWidget* PanelHeader;
    TQuorAudioLink* quorTB1SrcLink;
    TQuorAudioLink* quorTB2SrcLink;
    QPushButton* btnTB1SrcSelect;
    QPushButton* btnTB2SrcSelect;
    TQuorPotCtrl* TalkAttenuation;
    QLabel* Label3;
    QLabel* Label11;
    QLabel* Label12;

private:
    void BuildLayout();
    void BuildRow(int row, QWidget* panel);
    void UpdateFrame();
    void UpdateBusRow(int row, Krd_ns::IKRObject* bus);
    void ShowColumnTitles(quint8 mode);
    void ShowTalkSource(TQuorAudioLink* link, const QString& property);
    void TalkSourceChanged(TQuorAudioLink* link, const QString& property);
    void BusLogicChanged(QObject* sender, const char* format, const QString& parameter);
    void SourceListClick(QObject* sender, const char* format, int list);
    void ShowConditionPopup(QObject* sender, const char* format, const QString& parameter);
    bool SetBusValue(int action, Krd_ns::IKRObject* bus, const QString& parameter, const QVariant& value);
    Krd_ns::TLogicID* ShownLogic(TQuorLogicLink* link, quint32 value);
    static int RowOf(const QObject* sender);
    template <class T> T* RowControl(const char* format, int row) const;

    int m_cleanFeedRows = 0;
    int m_sumBusRows = 0;
    int m_rows = 0;
    Krd_ns::IBaseDevice* m_pageDevice = nullptr;
    bool m_pageUpdating = false;
    // What each row shows: its bus's UID text, so a handler edits the bus the row shows.
    std::array<QString, kRowCount> m_rowBuses;
    // The values the fields show, the page's own copies.
    std::map<const QObject*, std::unique_ptr<Krd_ns::TLogicID>> m_shownLogic;
    std::map<const QObject*, std::unique_ptr<Krd_ns::TAudioID>> m_shownAudio;
};
