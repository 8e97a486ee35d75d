#pragma once
// The main window started on the seed database with its start project, the messages it shows
// recorded and answered from a queue, a fixed user for the diary's entries, and the picture of a
// window saved for a person to look at.
#include "WindowScreenshot.h"
#include "HistoryItem.h"
#include "Korrin5.h"
#include "TQuorInfoFormatter.h"
#include "KRProject.h"
#include "KRProjectManager.h"
#include "TKR5App.h"
#include "TKRMainForm.h"
#include "TQuorMessagePresenter.h"
#include "TempRegistry.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

class ProjectViewsFixture : public ::testing::Test
{
protected:
    struct TShown
    {
        uint32_t id;
        QString text;
        QString letters;
    };

    void SetUp() override
    {
        Krd_ns::THistoryUserSource users;
        users.SystemName = [](QString& name, quint32&) {
            name = QStringLiteral("Tester");
            return true;
        };
        Krd_ns::THistoryItem::SetUserSource(users);
        m_oldPresenter = Quorinfo_ns::MessagePresenter();
        Quorinfo_ns::TQuorMessagePresenter presenter = m_oldPresenter;
        presenter.ShowForm = [this](int, const QString& text, uint32_t id, const QString& letters) {
            shown.push_back({id, text, letters});
            if (answers.empty())
                return 1;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        };
        Quorinfo_ns::SetMessagePresenter(presenter);
        // The program's texts, as its entry registers them.
        Quorinfo_ns::QuorInfo().RegisterMessages(KorrinUserMessages().data(), int(KorrinUserMessages().size()));
        form = std::make_unique<TKRMainForm>();
        form->StartKorrin();
        app = form->GetKR5App();
        manager = app->GetProjManager();
        // What the start showed (the server it could not install here) is not the test's.
        shown.clear();
    }
    void TearDown() override
    {
        form->StopKorrin();
        form.reset();
        Quorinfo_ns::SetMessagePresenter(m_oldPresenter);
        Krd_ns::THistoryItem::SetUserSource({});
    }

    Krd_ns::TKRProject* Project() const { return manager->GetActive(); }

    // For the screenshots: one fixed font for every window.
    static void UseFixedFont()
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        QApplication::setFont(font);
    }
    static void Save(QWidget* window, const char* name) { SaveWindowScreenshot(window, name); }

    TempRegistry registry;
    std::unique_ptr<TKRMainForm> form;
    TKR5App* app = nullptr;
    Krd_ns::TKRProjectManager* manager = nullptr;
    std::vector<TShown> shown;
    std::deque<int> answers;

private:
    Quorinfo_ns::TQuorMessagePresenter m_oldPresenter;
};
