/*
 * Fills a scrolling list with items and checks where they are placed, how they are recycled, which
 * ones are told they are in view and when selection is reported. The fixture builds the scroll
 * area, its content and an item template, and the tests then set layout fields and handlers before
 * asking for an amount of items. That request does the work: it takes items from the pool or
 * clones the template, positions them and calls the handlers. Item rectangles are in content space
 * with the origin at the top left, so tops run negative going down.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTestHelpers.h"
#include "engine/ui/RawImage.h"
#include "game/ui/UIListView.h"
#include "game/ui/UIRTImage.h"
#include "support/TestEnv.h"

namespace {

using namespace eng;
using game::UIListView;
using game::UIListViewType;

class UIListViewTest : public dbtest::EngineTest {
 protected:
  // Builds a list whose visible area has the size area and whose template has the size item.
  // Spacing, offset and handlers keep their defaults, so a test has to set them before its first
  // SetItemAmount for them to count in that fill.
  UIListView* Make(UIListViewType type, Vec2 area, Vec2 item) {
    auto* canvas = uitest::MakeCanvas();
    auto* lv = uitest::MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, area);
    lv->GetGameObject()->AddComponent<Image>();
    // Anchor and pivot are both the top left corner, so moving the content to a positive y scrolls
    // further down the list.
    auto* content = uitest::MakeRect(lv->GetGameObject(), {0, 1}, {0, 1}, {0, 0}, area, {0, 1});
    auto* sr = lv->GetGameObject()->AddComponent<ScrollRect>();
    sr->Content = Ref<RectTransform>(content);
    auto* tpl = uitest::MakeRect(lv->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, item);
    tpl->GetGameObject()->SetName("Item");
    tpl->GetGameObject()->AddComponent<game::UIListViewItem>();
    // The test passes the list no references to the scroll rect, the content or the template; the
    // list finds them itself. That is why they are built before it is added.
    auto* list = lv->GetGameObject()->AddComponent<UIListView>();
    list->ViewType = type;
    return list;
  }
  uitest::ScreenScope _screen{1080, 1920};
};

// One layout and the rectangles it must give. Offset shifts along the scrolling axis: down the y
// axis for Vertical, along x for Horizontal.
struct LayoutCase {
  UIListViewType Type;
  Vec2 Area, Item, Spacing;
  float Offset;
  int Count;
  std::vector<std::pair<int, int>> LeftTop;  // expected per item
};

TEST_F(UIListViewTest, ItemRectanglesOfEachLayoutWithSpacingAndOffset) {
  // In the first row each item lies 100 + 5 below the last, starting at the offset: -10, -115,
  // -220. In the second each lies 100 + 10 further right: 20, 130, 240. The first grid shows that
  // an exact fit still counts, as three items of 100 fill a width of 300 and the fourth wraps.
  const LayoutCase cases[] = {
      {UIListViewType::Vertical, {300, 500}, {300, 100}, {0, 5}, -10, 3, {{0, -10}, {0, -115}, {0, -220}}},
      {UIListViewType::Horizontal, {500, 100}, {100, 100}, {10, 0}, 20, 3, {{20, 0}, {130, 0}, {240, 0}}},
      // 300 wide: three per row without spacing, two with 10 (a third would end at 320).
      {UIListViewType::VerticalGrid, {300, 500}, {100, 100}, {0, 0}, 0, 4, {{0, 0}, {100, 0}, {200, 0}, {0, -100}}},
      {UIListViewType::VerticalGrid, {300, 500}, {100, 100}, {10, 10}, 0, 3, {{0, 0}, {110, 0}, {0, -110}}},
      // Columns of two in a 250 high area; the new column starts at 0, not at the offset.
      {UIListViewType::HorizontalGrid, {500, 250}, {100, 100}, {5, 5}, 0, 3, {{0, 0}, {0, -105}, {105, 0}}},
  };
  for (const auto& c : cases) {
    UIListView* list = Make(c.Type, c.Area, c.Item);
    list->ItemSpacing = c.Spacing;
    list->ItemLayoutOffset = c.Offset;
    list->SetItemAmount(c.Count);
    ASSERT_EQ(list->GetItemAmount(), c.Count);
    for (int i = 0; i < c.Count; ++i) {
      const auto& r = list->GetItem(i)->Rect();
      EXPECT_EQ(std::make_pair(r.Left, r.Top), c.LeftTop[i]) << "type " << static_cast<int>(c.Type) << " item " << i;
      EXPECT_EQ(r.Width, static_cast<int>(c.Item.x));
      // The y axis points up, so the bottom is the smaller number.
      EXPECT_EQ(r.Bottom, r.Top - r.Height);
      EXPECT_EQ(list->GetItem(i)->GetGameObject()->Name(), "Item_" + std::to_string(i));
      EXPECT_EQ(list->GetItem(i)->GetComponent<RectTransform>()->AnchoredPosition(),
                Vec2(static_cast<float>(r.Left), static_cast<float>(r.Top)));
    }
    // An index outside the range on either side gives null, so callers can probe without checking
    // the amount first.
    EXPECT_EQ(list->GetItem(-1), nullptr);
    EXPECT_EQ(list->GetItem(c.Count), nullptr);
    // Each case builds its own canvas and list. Clearing the world keeps them from piling up, and
    // it ends the life of the list pointer used above.
    dbtest::ResetWorld();
  }
}

TEST_F(UIListViewTest, RefillsReuseItemsFromThePool) {
  UIListView* list = Make(UIListViewType::Vertical, {300, 500}, {300, 100});
  int enabled = 0;
  list->ItemEnableHandler = [&](game::UIListViewItem*) { ++enabled; };
  list->SetItemAmount(5);
  // Remembers the first five items by address, so that later fills can be told apart as reused or
  // newly cloned.
  std::set<game::UIListViewItem*> first;
  for (auto* it : list->LiveItems()) first.insert(it);
  // Shrinking keeps the surplus: three of the five items are deactivated and moved to the pool,
  // not destroyed.
  list->SetItemAmount(2);
  EXPECT_EQ(list->LiveItems().size(), 2u);
  ASSERT_EQ(list->PooledItems().size(), 3u);
  for (auto* it : list->PooledItems()) {
    EXPECT_FALSE(it->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(first.count(it));
  }
  list->SetItemAmount(7);
  int reused = 0;
  for (auto* it : list->LiveItems()) reused += static_cast<int>(first.count(it));
  EXPECT_EQ(reused, 5);  // only two new clones
  // The handler runs for each item on each fill, also for items that were already live. A handler
  // therefore has to cope with being called again on the same item.
  EXPECT_EQ(enabled, 5 + 2 + 7);
  // A negative amount counts as zero.
  list->SetItemAmount(-3);
  EXPECT_EQ(list->GetItemAmount(), 0);
  LogCapture log;
  // One size for two items is refused: the error is logged and the list stays at its former
  // amount, here zero.
  list->SetItemAmount(2, {Vec2(1, 1)});
  EXPECT_TRUE(log.ContainsError("List element amount is not equal to the count of elementsSize!!!"));
  EXPECT_EQ(list->GetItemAmount(), 0);
  // Per-item sizes count only along the scrolling axis.
  list->SetItemAmount(2, {Vec2(50, 40), Vec2(60, 70)});
  // The first item is 40 high, so the second starts at -40. Its width stays at the template's 300
  // although its size asked for 60.
  EXPECT_EQ(list->GetItem(1)->Rect().Top, -40);
  EXPECT_EQ(list->GetItem(1)->Rect().Height, 70);
  EXPECT_EQ(list->GetItem(1)->Rect().Width, 300);
}

TEST_F(UIListViewTest, ItemsHearWhenTheyScrollIntoView) {
  UIListView* list = Make(UIListViewType::Vertical, {300, 250}, {300, 100});
  // Each item shows a 3D preview that renders only while the item is in view.
  auto* tpl = list->GetGameObject()->GetTransform()->Find("Item")->GetGameObject();
  // The preview is added to the template before the first fill, so every clone carries its own.
  auto* preview = uitest::MakeRect(tpl, {0, 0}, {0, 0}, {40, 40}, {64, 64});
  preview->GetGameObject()->AddComponent<RawImage>();
  preview->GetGameObject()->AddComponent<game::UIRTImage>();
  std::vector<int> appeared;
  list->ItemEnableHandler = [&](game::UIListViewItem* it) {
    it->GetGameObject()->GetComponentInChildren<game::UIRTImage>(true)->SetModelAddr("NoSuchModel");
    // Set from the enable handler, which therefore has to run before the list reports visibility.
    // The items expected right after SetItemAmount depend on that order.
    it->OnAppearHandler = [&](game::UIListViewItem* self) { appeared.push_back(self->Index); };
  };
  // Reads whether the preview stage of an item is active. The true argument includes inactive
  // children in the search.
  auto stageOn = [&](int i) {
    return list->GetItem(i)->GetGameObject()->GetComponentInChildren<game::UIRTImage>(true)->StageRoot()->ActiveSelf();
  };
  list->SetItemAmount(6);
  EXPECT_EQ(appeared, (std::vector<int>{0, 1, 2}));  // 0..250 shows items 0, 1 and part of 2
  dbtest::StepFrames(1);
  EXPECT_TRUE(list->ScrollRectCom->Enabled());  // content taller than the area
  appeared.clear();
  // The view now covers 320 to 570. Item 2 ends at 300 and is out, while item 3 (300 to 400) and
  // item 5 (500 to 600) are partly inside and count as visible.
  list->ContentRectTransform->SetAnchoredPosition({0, 320});
  dbtest::StepFrames(1);
  EXPECT_EQ(appeared, (std::vector<int>{3, 4, 5}));
  // The scroll value is the distance moved divided by the distance available, content height less
  // area height: 320 / 350, about 0.914.
  EXPECT_NEAR(list->ScrollValue.y, 320.f / (600 - 250), 1e-4f);
  EXPECT_FALSE(list->IsRectVisible(list->GetItem(0)->Rect()));
  EXPECT_FALSE(stageOn(0));
  EXPECT_TRUE(stageOn(4));
  list->ContentRectTransform->SetAnchoredPosition({0, 0});
  dbtest::StepFrames(1);
  EXPECT_TRUE(stageOn(0));
  EXPECT_FALSE(stageOn(4));
}

TEST_F(UIListViewTest, ShortContentTurnsScrollingOffOnceAtRest) {
  UIListView* list = Make(UIListViewType::Vertical, {300, 500}, {300, 100});
  list->SetItemAmount(2);
  // Two items are 200 high in an area of 500, so there is nothing to scroll. The content is still
  // 40 away from rest, though, and turning scrolling off now would leave it stuck there.
  list->ContentRectTransform->SetAnchoredPosition({0, 40});
  list->ScrollRectCom->SetEnabled(true);
  list->CheckScroll();
  EXPECT_TRUE(list->ScrollRectCom->Enabled());  // displaced: left to settle
  list->ContentRectTransform->SetAnchoredPosition({0, 0});
  list->CheckScroll();
  EXPECT_FALSE(list->ScrollRectCom->Enabled());
}

TEST_F(UIListViewTest, SelectionReportsOnlyChangesUnlessAlwaysDispatching) {
  UIListView* list = Make(UIListViewType::Vertical, {300, 500}, {300, 100});
  list->SetItemAmount(3);
  int reports = 0;
  game::UIListViewItem* lastCur = nullptr;
  game::UIListViewItem* lastPrev = nullptr;
  list->SelectedChangedHandler = [&](game::UIListViewItem* c, game::UIListViewItem* p) {
    ++reports;
    lastCur = c;
    lastPrev = p;
  };
  list->SelectItem(1, true);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(lastCur, list->GetItem(1));
  // The first selection has no predecessor, so handlers must accept null for the previous item.
  EXPECT_EQ(lastPrev, nullptr);
  list->SelectItem(1, true);
  EXPECT_EQ(reports, 1);
  // With false as second argument the selection changes without a report, yet the current and last
  // index are both updated.
  list->SelectItem(2, false);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(list->GetSelectedIndex(), 2);
  EXPECT_EQ(list->GetLastSelectedIndex(), 1);
  list->IsAlwaysDispatchSelectedChangeEvent = true;
  // Selecting the same item again now reports, even with false. Both handler arguments are then
  // the same item.
  list->SelectItem(2, false);
  EXPECT_EQ(reports, 2);
  EXPECT_EQ(lastCur, lastPrev);
}

}  // namespace
