#pragma once
// "Preferences": the network interface on which the server receives the
// devices' broadcasts (or automatic choice) and the address it sends
// broadcasts to. Every change goes to the server at once; in the options
// process the options are saved and sent when the form closes.
#include "TKestraOptionsForm.h"

#include "TAdapterList.h"

#include <memory>

class QComboBox;
class QLabel;
class QRadioButton;
class QTimer;

namespace Quornetlib_ns {
class TBindManager;
}

class TPreferncesForm : public TKestraOptionsForm
{
    Q_OBJECT

public:
    static constexpr int kUpdateIntervalMs = 3000;

    // adapters: the machine's adapter list (tests give their own; default the system's).
    explicit TPreferncesForm(TEnvironment environment = {}, Quornetlib_ns::TAdapterSource adapters = {},
                             QWidget *parent = nullptr);
    ~TPreferncesForm() override;

    void SetServer(IQuorCommunicationServer *server);
    void SetOptions(TKestraOptions *options);
    void FillLists();

    void CbxBCSend_IPAddrsChange(int index);
    void CbxBCRecv_IPAddrsChange(int index);
    void cbAutoFindClick();
    void cbManuallyClick();
    void UpdateFrameTimer();
    void CancelBtnClick();

    QComboBox *SendList() const { return m_send; }
    QComboBox *ReceiveList() const { return m_receive; }
    QRadioButton *AutoFind() const { return m_autoFind; }
    QRadioButton *Manually() const { return m_manually; }
    QString AutoSelectText() const;
    QWidget *Page() const { return m_page; }
    QTimer *UpdateTimer() const { return m_timer; }

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void AttachServer(IQuorCommunicationServer *server) override { SetServer(server); }

private:
    std::unique_ptr<Quornetlib_ns::TBindManager> m_bind;
    bool m_updating = false;
    QWidget *m_page = nullptr;
    QRadioButton *m_autoFind = nullptr;
    QRadioButton *m_manually = nullptr;
    QLabel *m_autoSelectResult = nullptr;
    QString m_autoSelectFull; // the label's whole text; it shows as much as fits, with an ellipsis
    void ShowAutoSelectResult();
    QComboBox *m_receive = nullptr;
    QComboBox *m_send = nullptr;
    QTimer *m_timer = nullptr;
};
