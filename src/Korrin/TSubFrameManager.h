#pragma once
// A row of pages inside a host frame: a tab bar along the top and one page below it at a time.
// The pages (frame class and caption) come from the owner's GetSubFrameList; the page of the
// selected tab is made through the frame registry when the tab changes, the page shown before
// goes first, and each new page is handed to the owner (ISubFrameContainer) to connect it to
// the owner's controllers. Pages are named "<name>_<class>_<n>" with one counter for the whole
// process, so repeated pages never clash. Main thread only.
#include "ListObject.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QTabBar;
class QWidget;
class TBaseFrame;

// The frame class of a page entry as the page lists carry it (one shared record per class). A
// page is made by its class name, so a host may list a page whose class this program does not
// build: its tab then shows an empty page area.
struct TSubFrameClass
{
    virtual ~TSubFrameClass() = default;
    QString Name;
    static TSubFrameClass* Of(const QMetaObject& frameClass);
    static TSubFrameClass* Of(const QString& className);
};

class TSubFrameManager : public QObject
{
    Q_OBJECT
public:
    TSubFrameManager(TBaseFrame* owner, const QString& name, QTabBar* tabControl, QWidget* host);
    ~TSubFrameManager() override;

    // Shows the page of the index; an index at or past the tab count shows page 0.
    void SwitchFrame(int index);
    // The owner is shown: the current page is made if needed, handed to the owner and enabled.
    void ShowCurrentPage();
    // The owner is left: the current page is disabled and kept.
    void DisableCurrentPage();

    TBaseFrame* CurrentPage() const { return m_currentPage; }
    int CurrentIndex() const { return m_currentIndex; }
    const Bo_ns::TObjectsList& Pages() const { return m_pages; }
    // Appends a page entry (what a host frame's GetSubFrameList does per page).
    static void AddPage(Bo_ns::TObjectsList& list, const QMetaObject& frameClass, const QString& caption);
    static void AddPage(Bo_ns::TObjectsList& list, const QString& className, const QString& caption);
    // The number the next page made in this process gets.
    static int32_t NextPageNumber();

protected:
    // The page fills its host whenever the host is resized.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TabChanged(int index);
    void ReleaseCurrentPage();
    void CreatePage(int index);

    QString m_name;
    Bo_ns::TObjectsList m_pages;
    TBaseFrame* m_owner;
    QPointer<QTabBar> m_tabControl;
    QPointer<QWidget> m_host;
    TBaseFrame* m_currentPage = nullptr;
    int32_t m_currentIndex = 0;
    bool m_switching = false;
};
