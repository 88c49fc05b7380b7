/*
 * Checks the start scene's page list, first alone for its slots, names and tab labels, then inside
 * a built scene. The second test lets the start routine finish and rebinds the manager to counting
 * wrappers around a new list, keeping the scene's own views and animators. Tab presses then go
 * from the button through the manager to the wrappers, whose counters tell which pages heard that
 * they came or went.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "screens/start/StartPages.h"
#include "tests/screens/start/StartSceneFixture.h"

namespace {

using Page = TvConstants::StartSceneViewState;

// Wraps a registered page and counts what the scene's manager tells it.
class CountingPage : public StartPage {
public:
    // Takes over the wrapped page. Calls other than Shown and Hidden go straight to it, so the
    // manager meets the real slot, name and tab behaviour.
    explicit CountingPage(std::unique_ptr<StartPage> inner) : inner_(std::move(inner)) {}
    Page Slot() const override { return inner_->Slot(); }
    const char* Name() const override { return inner_->Name(); }
    std::string TabLabel() const override { return inner_->TabLabel(); }
    loom::Image* DrawTabIcon(loom::SceneObject* holder, loom::Color ink, StartSceneColorSchemeChanger* colors) override {
        return inner_->DrawTabIcon(holder, ink, colors);
    }
    void TabPressed(StartSceneButtonManager& manager) override { inner_->TabPressed(manager); }
    loom::Animator* Build(const StartPageContext& context) override { return inner_->Build(context); }
    // Counted but not passed on, so the inner page's own reaction to being shown or hidden does
    // not run here.
    void Shown() override { ++shown; }
    void Hidden() override { ++hidden; }
    int shown = 0;
    int hidden = 0;

private:
    std::unique_ptr<StartPage> inner_;
};

TEST(StartPages, TheListHoldsEachSlotOnceInTabOrder) {
    const auto pages = StartPages::Registered();
    ASSERT_EQ(static_cast<int>(pages.size()), StartSceneButtonManager::kPages);
    std::set<std::string> names;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Slots count from 1 and the list from 0, so the page at index 0 must have slot 1.
        EXPECT_EQ(static_cast<int>(pages[i]->Slot()), static_cast<int>(i) + 1) << pages[i]->Name();
        EXPECT_TRUE(names.insert(pages[i]->Name()).second) << pages[i]->Name();
        EXPECT_FALSE(pages[i]->TabLabel().empty()) << pages[i]->Name();
    }
}

class StartPagesRun : public StartSceneFixture {};

TEST_F(StartPagesRun, EveryPageGetsItsSlotAndTabAndHearsWhenItComesAndGoes) {
    ReturningPlayer();
    DailyDay(3, false);
    StartSceneButtonManager* manager = Build();
    for (const auto& page : StartPages::Registered()) {
        const std::string name = page->Name();
        EXPECT_NE(Find("Pages/" + name + "View/Content"), nullptr) << name;
        EXPECT_NE(Find("Tabs/" + name), nullptr) << name;
        EXPECT_EQ(manager->PageAt(page->Slot())->Name(), name);
    }
    ASSERT_TRUE(RunUntilStarted());
    ASSERT_EQ(manager->CurrentViewState(), Page::Home);

    // The same pages, counted, behind the scene's own views.
    StartSceneButtonManager::PagerRefs refs;
    std::vector<CountingPage*> counted;
    for (auto& page : StartPages::Registered()) {
        auto wrapped = std::make_unique<CountingPage>(std::move(page));
        // Taken before the move below empties wrapped; ownership goes on with refs to the manager.
        counted.push_back(wrapped.get());
        refs.pages.push_back(std::move(wrapped));
    }
    for (auto& view : manager->_viewsRT) refs.views.push_back(view.Get());
    for (auto& animator : manager->_viewAnimators) refs.animators.push_back(animator.Get());
    manager->BindPager(std::move(refs));
    const auto at = [&](Page p) { return counted[static_cast<std::size_t>(p) - 1]; };

    // Presses of the tab buttons reach the pages through the manager.
    Find("Tabs/Kitchen")->GetComponent<loom::Button>()->Press();
    Run(0.6);
    EXPECT_EQ(manager->CurrentViewState(), Page::Kitchen);
    EXPECT_EQ(at(Page::Home)->hidden, 1);
    EXPECT_EQ(at(Page::Kitchen)->shown, 1);
    Find("Tabs/Kitchen")->GetComponent<loom::Button>()->Press();  // the page shown: nothing
    Find("Tabs/Missions")->GetComponent<loom::Button>()->Press();
    Run(0.6);
    EXPECT_EQ(at(Page::Kitchen)->shown, 1);
    EXPECT_EQ(at(Page::Kitchen)->hidden, 1);
    EXPECT_EQ(at(Page::Missions)->shown, 1);
    // The way from Home to Kitchen to Missions does not touch Daily, so it must hear nothing.
    EXPECT_EQ(at(Page::Daily)->shown + at(Page::Daily)->hidden, 0);
}

}  // namespace
