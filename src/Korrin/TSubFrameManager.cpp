/*
 * Fills a tab bar from the owner's page list and keeps at most one page alive in the host. The
 * constructor makes no page; the first SwitchFrame or ShowCurrentPage does. Tab clicks and direct
 * calls both end in SwitchFrame, which releases the old page, creates the new one while the host
 * is hidden, then hands it to the owner and enables it. The page counter is shared by all managers
 * of the process.
 */
#include "TSubFrameManager.h"

#include <QEvent>

#include "ISubFrameContainer.h"
#include "KRGuardedScope.h"
#include "TBaseFrame.h"
#include "TFrameRegistry.h"

#include <QMetaObject>
#include <QScopedValueRollback>
#include <QTabBar>

#include <map>
#include <memory>

#include <utility>

namespace {
int32_t g_pageCounter = 0;

// The host is visible again however the change ends.
struct THiddenDuringChange
{
    QWidget* host;
    bool wasVisible;
    // Not hidden on purpose: a host inside a window not shown yet counts as visible.
    explicit THiddenDuringChange(QWidget* h)
        : host(h), wasVisible(h && !(h->isHidden() && h->testAttribute(Qt::WA_WState_ExplicitShowHide)))
    {
        if (host)
            host->hide();
    }
    ~THiddenDuringChange()
    {
        if (host && wasVisible)
            host->show();
    }
};
} // namespace

TSubFrameManager::TSubFrameManager(TBaseFrame* owner, const QString& name, QTabBar* tabControl, QWidget* host)
    : m_name(name), m_pages(nullptr, QStringLiteral("SFMSubFrms")), m_owner(owner), m_tabControl(tabControl),
      m_host(host)
{
    if (m_host) {
        m_host->setAttribute(Qt::WA_OpaquePaintEvent); // drawn in one pass while pages change
        // So the page covers all of it: what the page leaves bare is never painted.
        m_host->installEventFilter(this);
    }
    if (m_owner)
        m_owner->GetSubFrameList(m_pages);
    if (m_tabControl) {
        // Removing and adding tabs moves the bar's current index. The signals stay blocked until
        // the bar is filled, and the connection is made last, so filling it starts no page.
        const QSignalBlocker quiet(m_tabControl);
        while (m_tabControl->count() > 0)
            m_tabControl->removeTab(0);
        for (const Bo_ns::TListObject& page : m_pages)
            m_tabControl->addTab(page.Caption());
        connect(m_tabControl, &QTabBar::currentChanged, this, &TSubFrameManager::TabChanged);
    }
}

TSubFrameManager::~TSubFrameManager()
{
    if (m_host)
        m_host->removeEventFilter(this);
    ReleaseCurrentPage();
}

// Only looks on: the base call returns false, so the host still handles its own resize.
bool TSubFrameManager::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host.data() && event->type() == QEvent::Resize && m_currentPage)
        m_currentPage->setGeometry(m_host->rect());
    return QObject::eventFilter(watched, event);
}

TSubFrameClass* TSubFrameClass::Of(const QMetaObject& frameClass)
{
    return Of(QString::fromLatin1(frameClass.className()));
}

TSubFrameClass* TSubFrameClass::Of(const QString& className)
{
    // Records are never erased, and the map holds them by pointer, so the raw pointers kept in
    // page lists stay valid as more classes are added. The same name gives the same record.
    static std::map<QString, std::unique_ptr<TSubFrameClass>> classes;
    std::unique_ptr<TSubFrameClass>& entry = classes[className];
    if (!entry) {
        entry = std::make_unique<TSubFrameClass>();
        entry->Name = className;
    }
    return entry.get();
}

void TSubFrameManager::AddPage(Bo_ns::TObjectsList& list, const QMetaObject& frameClass, const QString& caption)
{
    list.Add(Bo_ns::TListObject(TSubFrameClass::Of(frameClass), 0, caption));
}

void TSubFrameManager::AddPage(Bo_ns::TObjectsList& list, const QString& className, const QString& caption)
{
    list.Add(Bo_ns::TListObject(TSubFrameClass::Of(className), 0, caption));
}

int32_t TSubFrameManager::NextPageNumber()
{
    return g_pageCounter;
}

void TSubFrameManager::TabChanged(int index)
{
    // setCurrentIndex in SwitchFrame emits currentChanged before it returns; without this test the
    // switch would start again inside itself.
    if (m_switching)
        return;
    // The tab bar's change comes from the event loop: nothing may escape into it.
    RunGuardedScope(m_owner, "SubFrameManager", "TSubFrameManager::TabControlChange", __LINE__,
                    "SwitchFrame(TabControl->TabIndex)", [&] { SwitchFrame(index); });
}

void TSubFrameManager::SwitchFrame(int index)
{
    const int tabs = m_tabControl ? m_tabControl->count() : m_pages.Size();
    if (index < 0 || index >= tabs)
        index = 0;
    // Choosing the current tab again keeps its page and only repeats the hand-over and enabling
    // below. If the last creation failed there is no page, so the same index tries again.
    if (index != m_currentIndex || !m_currentPage) {
        THiddenDuringChange hidden(m_host);
        if (m_tabControl) {
            // The flag covers the tab bar call alone and is reset before the pages are changed.
            const QScopedValueRollback<bool> inSwitch(m_switching, true);
            m_tabControl->setCurrentIndex(index);
        }
        m_currentIndex = index;
        ReleaseCurrentPage();
        CreatePage(index);
    }
    // The host is already shown again here, because the guard ended with the block above.
    if (m_currentPage) {
        if (auto* container = dynamic_cast<ISubFrameContainer*>(m_owner))
            container->InitSubFrame(m_currentPage);
        m_currentPage->EnableFrame();
    }
}

void TSubFrameManager::ShowCurrentPage()
{
    SwitchFrame(m_currentIndex);
}

void TSubFrameManager::DisableCurrentPage()
{
    if (m_currentPage)
        m_currentPage->DisableFrame();
}

void TSubFrameManager::ReleaseCurrentPage()
{
    // The member is cleared before the page is torn down, so a resize or a nested call during the
    // teardown finds no current page.
    TBaseFrame* page = std::exchange(m_currentPage, nullptr);
    if (!page)
        return;
    if (auto* container = dynamic_cast<ISubFrameContainer*>(page))
        container->ReleaseSubFrame(page);
    else
        page->DisableFrame();
    TBaseFrame::Destroy(page);
}

void TSubFrameManager::CreatePage(int index)
{
    if (index < 0 || index >= m_pages.Size())
        return;
    const TSubFrameClass* entry = m_pages[index].GetObject<TSubFrameClass>();
    // A missing entry gives an empty name, which skips the registry but still uses up a number.
    const QString className = entry ? entry->Name : QString();
    // Counted for every attempt, so a failed page never gives its number to the next one.
    const int32_t number = g_pageCounter++;
    TBaseFrame* page = className.isEmpty() ? nullptr : TFrameRegistry::Create(className, m_host);
    if (!page)
        return;
    // With the name "Main", the class "TFoo" and the counter at 4, the page is called
    // "Main_TFoo_4" and the next attempt gets 5.
    page->setObjectName(QStringLiteral("%1_%2_%3").arg(m_name, className).arg(number));
    if (m_host) {
        page->setParent(m_host);
        page->setGeometry(m_host->rect());
    }
    m_currentPage = page;
    page->show();
}
