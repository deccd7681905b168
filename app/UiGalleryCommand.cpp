// `duckbrawl ui-gallery [--overlay loading|tip] [--safe-area TOP,BOTTOM]`:
// one screen with every UI control, a list view of each layout, the buff
// icons, rich texts, a tip, a burst of floating numbers and fly-to-counter
// coins, so the look can be judged by eye or by screenshot
// (--headless --frames 60 --screenshot FILE). --overlay loading shows the
// loading overlay on top; --safe-area simulates a phone's notch.
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/HudService.h"
#include "game/ui/UIButton.h"
#include "game/ui/UICommon.h"
#include "game/ui/UIFlyElementController.h"
#include "game/ui/UIFlyElementSys.h"
#include "game/ui/UIListView.h"
#include "game/ui/UISafeArea.h"
#include "game/ui/UIWndBase.h"

namespace app {
namespace {

using namespace eng;

// Base of all the layout helpers. The anchors are fractions of the parent, from its bottom left
// corner. Where amin and amax are equal, size is the node's real size; where they differ, size is
// added to the stretch between them, so a negative size shrinks the node. A null parent gives a
// root object.
GameObject* Node(const std::string& name, GameObject* parent, Vec2 amin, Vec2 amax, Vec2 pos, Vec2 size,
                 Vec2 pivot = {0.5f, 0.5f}) {
  GameObject* go = GameObject::Create(name, parent ? parent->GetTransform() : nullptr);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchors(amin, amax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return go;
}

// Top-centre anchored node: pos is from the top edge, y down.
GameObject* Top(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
  // The y is negated because anchored positions grow upwards. With the pivot in the middle, pos is
  // the node's centre: the header at 90 with height 130 reaches from 25 to 155 below the edge.
  return Node(name, parent, {0.5f, 1}, {0.5f, 1}, {pos.x, -pos.y}, size);
}

// Stretches over the whole parent. The inset is per side, so it counts twice in the size: {10, 8}
// inside a 220 by 110 button leaves 200 by 94.
GameObject* Fill(const std::string& name, GameObject* parent, Vec2 inset = {0, 0}) {
  return Node(name, parent, {0, 0}, {1, 1}, {0, 0}, -inset * 2.f);
}

// Sliced suits panels and buttons that are stretched to odd sizes. Icons pass false, and so do the
// filled bars, which then set their own Type.
Image* AddImage(GameObject* go, const std::string& sprite, Color c = Color::White(), bool sliced = true) {
  auto* img = go->AddComponent<Image>();
  img->SpritePath = sprite;
  img->Tint = c;
  img->Type = sliced ? ImageType::Sliced : ImageType::Simple;
  return img;
}

Text* AddText(GameObject* go, const std::string& s, int size, TextAnchor a = TextAnchor::MiddleCenter,
              Color c = Color::White()) {
  auto* t = go->AddComponent<Text>();
  t->SetText(s);
  t->FontSize = size;
  t->Alignment = a;
  t->Tint = c;
  // Captions must not catch the pointer, or a press on a button's text would land on the text and
  // not on the button under it.
  t->RaycastTarget = false;
  return t;
}

// Nothing checks whether the parse succeeded, so h has to be a well-formed literal such as
// "#5a3d8a".
Color Hex(const char* h) {
  Color c;
  Color::FromHex(h, c);
  return c;
}

// pos is the centre of the box while the text starts at its left side, so x depends on the width:
// -420 with width 200 and -330 with width 380 both begin at -520. Longer text runs on past the box
// instead of wrapping.
void Label(GameObject* parent, const std::string& s, Vec2 pos, Vec2 size, int fontSize = 34) {
  auto* t = AddText(Top("Label", parent, pos, size), s, fontSize, TextAnchor::MiddleLeft, Hex("#5a3d8a"));
  t->HorizontalOverflow = HorizontalWrapMode::Overflow;
}

// Returns the button's own node, not the caption, so that a caller can reach its UIButton, as the
// one for the disabled button does.
GameObject* Button(GameObject* parent, const std::string& text, const std::string& sprite, Vec2 pos, Vec2 size) {
  GameObject* b = Top("Btn_" + text, parent, pos, size);
  AddImage(b, sprite);
  b->AddComponent<game::UIButton>();
  auto* t = AddText(Fill("Text", b, {10, 8}), text, 44, TextAnchor::MiddleCenter);
  t->Outline = true;
  t->OutlineColor = Color(0.3f, 0.18f, 0.05f, 0.85f);
  t->OutlineDistance = 2.5f;
  return b;
}

// Parallel tables: entry k of the first names the icon, entry k of the second its caption. The
// list items and the icon row index them with a fixed 8, so a new buff needs an entry in both, at
// the same place, and a change of those counts.
const char* C_BuffNames[] = {"AddAtk", "AddMoveSpeed", "AddMaxHp", "HealHp", "AddAttackSpeed", "GotCoin", "SuckBlood", "Crit"};
const char* C_BuffTexts[] = {"攻击+", "移速+", "生命+", "回血", "攻速+", "金币+", "吸血", "暴击"};

// A list view of one layout, with a template item (panel, icon, caption).
game::UIListView* ListOf(GameObject* parent, game::UIListViewType type, Vec2 pos, Vec2 area, Vec2 item, int count,
                         Vec2 spacing) {
  GameObject* lv = Top("List", parent, pos, area);
  lv->GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
  AddImage(lv, "Sprites/Panel", Hex("#e9e1ff"));
  // Clips the items that are scrolled out of the area.
  lv->AddComponent<RectMask>();
  auto* sr = lv->AddComponent<ScrollRect>();
  // Anchor and pivot both sit in the top left corner, so when the content changes size it extends
  // right and down and its first item stays put.
  GameObject* content = Node("Content", lv, {0, 1}, {0, 1}, {0, 0}, area, {0, 1});
  sr->Content = Ref<RectTransform>(content->GetComponent<RectTransform>());
  sr->Movement = MovementType::Elastic;
  GameObject* tpl = Node("Item", lv, {0, 1}, {0, 1}, {0, 0}, item, {0, 1});
  tpl->AddComponent<game::UIListViewItem>();
  AddImage(Fill("Bg", tpl, {4, 4}), "Sprites/ButtonBlue");
  // The icon is a square of 0.55 of the item's height, 60.5 for an item 110 high, and is raised by
  // 10 to make room for the caption below it.
  auto* icon = AddImage(Node("Icon", tpl, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {item.y * 0.55f, item.y * 0.55f}),
                        "Sprites/Coin", Color::White(), false);
  icon->PreserveAspect = true;
  // A strip along the item's bottom edge: full width, 40 high, its centre 22 up, so it covers 2 to
  // 42.
  auto* cap = AddText(Node("Caption", tpl, {0, 0}, {1, 0}, {0, 22}, {0, 40}), "", 26);
  cap->Outline = true;
  cap->OutlineColor = Color(0.05f, 0.1f, 0.3f, 0.9f);
  cap->OutlineDistance = 2;
  // Added last, once the scroll rect, the content and the template item exist; no field here hands
  // them over.
  auto* list = lv->AddComponent<game::UIListView>();
  list->ViewType = type;
  list->ItemSpacing = spacing;
  // Fills an item from its index, wrapping round the eight buffs: index 9 gives k = 1, so the
  // caption reads "移速+10" beside the AddMoveSpeed icon. The children are looked up by the names
  // given above, so renaming "Caption" or "Icon" there would leave the items unfilled without an
  // error.
  list->ItemEnableHandler = [](game::UIListViewItem* it) {
    int k = it->Index % 8;
    if (auto* t = it->GetGameObject()->GetTransform()->Find("Caption"))
      t->GetGameObject()->GetComponent<Text>()->SetText(std::string(C_BuffTexts[k]) + std::to_string(it->Index + 1));
    if (auto* t = it->GetGameObject()->GetTransform()->Find("Icon"))
      t->GetGameObject()->GetComponent<Image>()->SetSpritePath(std::string("BuffIcons/") + C_BuffNames[k]);
  };
  // Comes after the handler is set, so that items brought up by the count already have something
  // to fill them.
  list->SetItemAmount(count);
  return list;
}

// Drives the timed parts of the gallery: the tip, the number bursts, the coins.
class GalleryDirector : public Component {
 public:
  Ref<game::HudService> Hud;
  Ref<RectTransform> CoinFrom;
  Ref<Slider> Volume;
  Ref<Image> Radial;
  std::string Overlay;
  // The show is timed by updates, not seconds, so a headless run gives the same sequence at any
  // speed. Sixty frames are enough to reach the tip at 35, the coins at 48 and the last number at
  // 56.
  int Frame = 0;
  void Update() override {
    ++Frame;
    float t = static_cast<float>(Time::UnscaledTime());
    // The sine is first moved into 0 to 1, so the fill swings between 0.15 and 0.95, about once
    // every 4.2 seconds.
    if (Radial) Radial->FillAmount = 0.15f + 0.8f * (0.5f + 0.5f * std::sin(t * 1.5f));
    if (Frame == 2 && Overlay == "loading")
      if (auto* c = game::UICommon::Instance()) c->ShowLoading(0.5f, "正在加载!");
    // Shown in every run that gets this far, whatever Overlay holds.
    if (Frame == 35)
      if (auto* c = game::UICommon::Instance()) c->ShowTip("金币不足!");
    if (Frame == 48 && CoinFrom) {
      Vec3 w[4];
      CoinFrom->GetWorldCorners(w);
      // Corners 0 and 2 lie diagonally across from each other, so half their sum is the centre of
      // the rectangle.
      game::UIFlyElementSys::Instance()->PlayFlyCoinEffect((w[0] + w[2]) * 0.5f);
    }
    // Fires on frames 4, 8 and so on up to 56, so i runs from 1 to 14. Both the row and the kind
    // come from i % 4, which keeps each kind in a row of its own. Frame 8 gives i = 2: x = -3.6 +
    // 1.1 = -2.5, y = -1.5 + 2.4 = 0.9, and a player damage of 32.
    if (Hud && Frame % 4 == 0 && Frame <= 56) {
      int i = Frame / 4;
      Vec3 p(-3.6f + 0.55f * static_cast<float>(i % 14), -1.5f + 1.2f * static_cast<float>(i % 4), 0);
      if (i % 4 == 0) Hud->ShowSuckBloodFloatDigit(p, 5 + i, 1.5f);
      else if (i % 4 == 1) Hud->ShowNPCDamageFloatDigit(p, 120 + i * 7, true, 1.5f);
      else if (i % 4 == 2) Hud->ShowPlayerDamageFloatDigit(p, 30 + i, false, 1.5f);
      else Hud->ShowNPCDamageFloatDigit(p, 40 + i * 3, false, 1.5f);
    }
  }
};

// The fight's own number templates (their font draws the crit and life-steal marks).
GameObject* DigitTemplate(GameObject* parent, const char* path) {
  GameObject* go = Resources::Instantiate(path, parent->GetTransform());
  // The template itself must not show; it stays switched off under the Hud node. A template that
  // could not be loaded comes back as null.
  if (go) go->SetActive(false);
  return go;
}

void Build(const AppOptions& o) {
  auto* camGo = GameObject::Create("GalleryCamera");
  camGo->SetTag("MainCamera");
  camGo->GetTransform()->SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<Camera>();
  cam->BackgroundColor = Hex("#8fd3ff");

  GameObject* root = GameObject::Create("UIGallery");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>();
  auto* scaler = root->AddComponent<CanvasScaler>();
  // All positions and sizes below are in units of this 1080 by 1920 page, not in window pixels.
  scaler->ReferenceResolution = {1080, 1920};
  root->AddComponent<game::UIWndBase>();
  // Hangs from the root and not from the safe node, so its colour also covers the strips that the
  // safe area leaves free.
  AddImage(Fill("Backdrop", root), "", Hex("#b9e6ff"), false)->RaycastTarget = false;

  // Everything after the backdrop is placed under this node, directly or through the panel, and so
  // moves together when the safe area changes.
  GameObject* safe = Fill("Safe", root);
  safe->AddComponent<game::UISafeArea>();

  GameObject* head = Top("Header", safe, {0, 90}, {1000, 130});
  AddImage(head, "Sprites/Header");
  auto* ht = AddText(Fill("Text", head), "界面控件一览", 64);
  ht->Outline = true;
  ht->OutlineColor = Color(0.55f, 0.25f, 0.0f, 1);
  ht->OutlineDistance = 3;

  // Spans 220 to 1860 of the page height. The controls inside are measured from the panel's own
  // top edge, so moving the panel moves them all.
  GameObject* panel = Top("Panel", safe, {0, 1040}, {1020, 1640});
  AddImage(panel, "Sprites/Panel");

  // Buttons: the squeeze, a logically disabled one.
  Label(panel, "按钮", {-420, 50}, {200, 50});
  Button(panel, "开始", "Sprites/ButtonYellow", {-350, 130}, {220, 110});
  Button(panel, "升级", "Sprites/ButtonGreen", {-110, 130}, {220, 110});
  Button(panel, "设置", "Sprites/ButtonBlue", {130, 130}, {220, 110});
  GameObject* off = Button(panel, "已满级", "Sprites/ButtonGrey", {370, 130}, {220, 110});
  off->GetComponent<game::UIButton>()->SetIsLogicEnable(false);

  // Rich texts of the game.
  Label(panel, "富文本", {-420, 215}, {200, 50});
  // Between them the lines use capitalised and lower-case tags, named and hex colours, and a size
  // nested in a colour.
  const char* rich[] = {"第<Color=White>3/5</Color>波    剩<Color=White>12/30</Color>",
                        "奖励金币<Color=#fea005><size=46>150</size></Color>   历史最高记录<Color=#ffe44b>88</Color>个鸭",
                        "打过第<color=yellow>10</color>波后自动解锁永久拥有（可试用）"};
  for (int i = 0; i < 3; ++i) {
    GameObject* line = Top("Rich", panel, {0, 270.f + 62.f * static_cast<float>(i)}, {960, 60});
    AddImage(line, "Sprites/TipBg", Color(0.2f, 0.15f, 0.35f, 0.85f));
    auto* t = AddText(Fill("Text", line, {20, 2}), rich[i], 40, TextAnchor::MiddleLeft, Hex("#ffd9a0"));
    // The text may shrink from 40 down to 20 to fit the 920 by 56 that the inset leaves of the
    // line.
    t->BestFit = true;
    t->MinSize = 20;
    t->MaxSize = 40;
  }

  // Toggle, slider, input field.
  Label(panel, "开关 / 滑条 / 输入", {-330, 470}, {380, 50});
  GameObject* tg = Top("Toggle", panel, {-430, 540}, {70, 70});
  AddImage(tg, "Sprites/ToggleBox", Color::White(), false);
  auto* check = AddImage(Fill("Check", tg, {6, 6}), "Sprites/Checkmark", Color::White(), false);
  // Lets a tap on the tick go through to the toggle box beneath it.
  check->RaycastTarget = false;
  tg->AddComponent<Toggle>()->Checkmark = Ref<Graphic>(check);
  AddText(Top("ToggleText", panel, {-330, 540}, {120, 60}), "震动", 36, TextAnchor::MiddleLeft, Hex("#5a3d8a"));
  GameObject* sl = Top("Slider", panel, {-20, 540}, {300, 44});
  AddImage(sl, "Sprites/BarBg");
  GameObject* fillArea = Fill("FillArea", sl, {6, 6});
  // Fill and handle sit in the inset area, 288 by 32, and are placed by anchors: the fill
  // stretches from 0 to 0.6 of the width, and the handle is pinned at 0.6, 56 wide and 26 taller
  // than the area.
  GameObject* fill = Node("Fill", fillArea, {0, 0}, {0.6f, 1}, {0, 0}, {0, 0});
  AddImage(fill, "Sprites/BarFill", Hex("#3ccf5a"))->RaycastTarget = false;
  GameObject* handle = Node("Handle", fillArea, {0.6f, 0}, {0.6f, 1}, {0, 0}, {56, 26});
  AddImage(handle, "Sprites/Circle", Hex("#ffffff"), false)->RaycastTarget = false;
  auto* slider = sl->AddComponent<Slider>();
  slider->FillRect = Ref<RectTransform>(fill->GetComponent<RectTransform>());
  slider->HandleRect = Ref<RectTransform>(handle->GetComponent<RectTransform>());
  // Follows the two rects, so the slider already has them when the value arrives; 0.6 agrees with
  // the anchors set by hand above.
  slider->SetValue(0.6f);
  GameObject* inGo = Top("Input", panel, {320, 540}, {320, 76});
  AddImage(inGo, "Sprites/Panel", Hex("#f3efff"));
  auto* inText = AddText(Fill("Text", inGo, {18, 6}), "", 34, TextAnchor::MiddleLeft, Hex("#333344"));
  inText->HorizontalOverflow = HorizontalWrapMode::Overflow;
  // Uses the same inset as the typed text, so the hint stands exactly where the input will appear.
  auto* ph = AddText(Fill("Placeholder", inGo, {18, 6}), "请输入昵称", 34, TextAnchor::MiddleLeft, Hex("#a8a0c0"));
  auto* input = inGo->AddComponent<InputField>();
  input->TextComponent = Ref<Text>(inText);
  input->Placeholder = Ref<Graphic>(ph);
  input->CharacterLimit = 12;

  // Filled images: bars and a radial timer.
  Label(panel, "填充", {-420, 625}, {200, 50});
  GameObject* hpBg = Top("HpBg", panel, {-230, 690}, {440, 48});
  AddImage(hpBg, "Sprites/BarBg");
  auto* hp = AddImage(Fill("Hp", hpBg, {6, 6}), "Sprites/BarFill", Hex("#ff4d6d"), false);
  hp->Type = ImageType::Filled;
  hp->FillAmount = 0.7f;
  GameObject* vBg = Top("VBar", panel, {90, 700}, {48, 130});
  AddImage(vBg, "Sprites/BarBg");
  auto* vbar = AddImage(Fill("V", vBg, {6, 6}), "", Hex("#ffc21c"), false);
  vbar->Type = ImageType::Filled;
  vbar->Method = FillMethod::Vertical;
  vbar->FillAmount = 0.5f;
  GameObject* radialGo = Top("Radial", panel, {230, 700}, {130, 130});
  AddImage(radialGo, "Sprites/Circle", Color(0.2f, 0.15f, 0.35f, 0.4f), false);
  auto* radial = AddImage(Fill("R", radialGo), "Sprites/Coin", Color::White(), false);
  radial->Type = ImageType::Filled;
  radial->Method = FillMethod::Radial360;
  radial->FillOrigin = 2;
  // Only a starting value: the director overwrites it on each update.
  radial->FillAmount = 0.65f;
  auto* hand = AddImage(Top("Hand", panel, {390, 700}, {120, 120}), "Sprites/Hand", Color::White(), false);
  hand->RaycastTarget = false;

  // Buff icons.
  Label(panel, "增益图标", {-380, 790}, {280, 50});
  // Eight icons 125 apart, centred on the panel from -437.5 to 437.5; at 112 wide they leave gaps
  // of 13.
  for (int i = 0; i < 8; ++i)
    AddImage(Top("Buff", panel, {-437.5f + 125.f * static_cast<float>(i), 865}, {112, 112}),
             std::string("BuffIcons/") + C_BuffNames[i], Color::White(), false);

  // The four list layouts.
  Label(panel, "列表：竖排 / 横排 / 竖向网格 / 横向网格", {-150, 950}, {700, 50});
  // Each list holds more than its window can show, so there is something to scroll: here 12 items
  // of 110 with gaps of 8 need 1408 against a height of 380.
  ListOf(panel, game::UIListViewType::Vertical, {-380, 1180}, {220, 380}, {200, 110}, 12, {0, 8});
  ListOf(panel, game::UIListViewType::VerticalGrid, {-20, 1180}, {460, 380}, {140, 120}, 14, {8, 8});
  ListOf(panel, game::UIListViewType::Horizontal, {330, 1080}, {300, 170}, {130, 160}, 10, {8, 0});
  // Two rows of 95 with a gap of 6 take 196 of the 200 high window; 16 items then need eight
  // columns, 842 wide against 300.
  ListOf(panel, game::UIListViewType::HorizontalGrid, {330, 1285}, {300, 200}, {100, 95}, 16, {6, 6});

  // Coin counter, fly-to-counter coins and the HUD numbers.
  GameObject* bar = Top("CoinBar", safe, {330, 250}, {300, 80});
  AddImage(bar, "Sprites/Pill", Color(0.2f, 0.15f, 0.35f, 0.8f));
  // Pinned to the bar's left end, flush with it: the centre is 40 in and the icon 80 wide. It is
  // also where the coins land.
  GameObject* counter = Node("Icon", bar, {0, 0.5f}, {0, 0.5f}, {40, 0}, {80, 80});
  AddImage(counter, "Sprites/Coin", Color::White(), false);
  AddText(Fill("Count", bar, {20, 0}), "12800", 40, TextAnchor::MiddleRight, Hex("#ffe44b"));
  GameObject* fly = Fill("Fly", safe);
  GameObject* coinTpl = Node("Coin", fly, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {70, 70});
  AddImage(coinTpl, "Sprites/Coin", Color::White(), false)->RaycastTarget = false;
  auto* flyCtl = fly->AddComponent<game::UIFlyElementController>();
  // Coin template, landing place and canvas have to be wired up before frame 48, when the director
  // sets the coins off.
  flyCtl->_coinTemplateGo = Ref<GameObject>(coinTpl);
  flyCtl->_endPosTrans = Ref<RectTransform>(counter->GetComponent<RectTransform>());
  flyCtl->_canvas = Ref<Canvas>(root->GetComponent<Canvas>());

  GameObject* hudGo = Fill("Hud", safe);
  GameObject* numbers = Fill("Numbers", hudGo);
  auto* hud = hudGo->AddComponent<game::HudService>();
  // The numbers get a layer of their own, apart from the switched-off templates, which are
  // children of the Hud node itself.
  hud->NumberRootRTf = Ref<RectTransform>(numbers->GetComponent<RectTransform>());
  hud->NPCDamageDigitTemplate = Ref<GameObject>(DigitTemplate(hudGo, "Hud/NPCDamageDigit"));
  hud->NPCDamageCritDigitTemplate = Ref<GameObject>(DigitTemplate(hudGo, "Hud/NPCDamageCritDigit"));
  hud->PlayerDamageDigitTemplate = Ref<GameObject>(DigitTemplate(hudGo, "Hud/PlayerDamageDigit"));
  hud->PlayerDamageCritDigitTemplate = Ref<GameObject>(DigitTemplate(hudGo, "Hud/PlayerDamageCritDigit"));
  hud->SuckBloodDigitTemplate = Ref<GameObject>(DigitTemplate(hudGo, "Hud/SuckBloodDigit"));

  // Comes at the end because it refers to controls from all over the page, which must exist by
  // now.
  auto* director = root->AddComponent<GalleryDirector>();
  director->Hud = Ref<game::HudService>(hud);
  // The coins start from the middle of the title bar and fly to the counter's icon.
  director->CoinFrom = Ref<RectTransform>(head->GetComponent<RectTransform>());
  director->Volume = Ref<Slider>(slider);
  director->Radial = Ref<Image>(radial);
  director->Overlay = o.Value("--overlay");
  game::UICommon::Instance();
}

int RunGallery(const AppOptions& o) {
  std::string safe = o.Value("--safe-area");
  // Set before the engine starts and before Build adds the UISafeArea, so that a reader at either
  // point sees it. The 1 replaces a value already in the environment; without the option an
  // inherited value stays as it is.
  if (!safe.empty()) setenv("DB_SAFE_AREA_SIM", safe.c_str(), 1);
  if (!StartEngine(o)) return 1;
  // At this rate the director's frame 35 falls at about 0.6 seconds and frame 48 at 0.8.
  Application::SetTargetFrameRate(60);
  Build(o);
  Engine::Run(o.Frames, o.Seconds);
  StopEngine(o);
  return 0;
}

[[maybe_unused]] const bool S_UiGalleryCommandRegistered = [] {
  // Runs during static initialisation, before main, so the command is known when the arguments are
  // read; the bool exists only to carry the call. The listed options are the ones read back above,
  // --overlay in Build and --safe-area in RunGallery, so a new option has to be added in both
  // places.
  AddCommand("ui-gallery", {"--overlay", "--safe-area"}, RunGallery,
             "ui-gallery [--overlay loading] [--safe-area TOP,BOTTOM] [--headless --frames N --screenshot FILE]");
  return true;
}();

}  // namespace
}  // namespace app
