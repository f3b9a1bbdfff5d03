// The dialogs: the difficulty chooser's buttons, pop-in times and preselection, OK without touching; the
// terms panel's one-time accept and its links; the settings switches as stored.
#include "engine/log/Log.h"
#include "game/audio/SoundManager.h"
#include "game/core/Game.h"
#include "game/core/GameNotificationsManager.h"
#include "game/locale/LocaleManager.h"
#include "game/ui/panels/ButtonTurnOffMaker.h"
#include "game/ui/panels/ChooseDifficultyPanel.h"
#include "game/ui/panels/TermsPanel.h"
#include "tests/game/ui/PanelWorld.h"

namespace vantora_ui_test {
namespace {

// Set on the panel by the template and compared exactly, so a marker counts as lit only with this
// very colour.
const engine::Color kGold{1.f, 0.784f, 0.239f, 1.f};

// The button count is a parameter so that one test can build a template the panel refuses. Button
// and star are added in the same pass, so index i means the same difficulty in both arrays.
std::shared_ptr<engine::ObjectTemplate> DifficultyTemplate(int buttons) {
  std::unique_ptr<engine::GameObject> root(Node(nullptr, "ChooseDifficultyPanel"));
  auto* panel = root->AddComponent<ChooseDifficultyPanel>();
  panel->ActiveColor = kGold;
  engine::GameObject* bcgr = Node(root.get(), "Background", true);
  engine::GameObject* inner = Node(root.get(), "InnerPanel");
  panel->BcgrImage = bcgr->GetComponent<engine::UIImage>();
  panel->InnerPanel = inner->GetComponent<engine::RectTransform>();
  panel->CloseButton = Node(inner, "Close", true)->AddComponent<engine::Button>();
  panel->OkButton = Node(inner, "Ok", true)->AddComponent<engine::Button>();
  panel->DiffLabel = Node(inner, "DiffLabel")->AddComponent<engine::Text>();
  for (int i = 0; i < buttons; ++i) {
    engine::GameObject* b = Node(inner, "Diff" + std::to_string(i), true);
    // Starts at half size, so a button that has not popped yet can be told from one at full size.
    b->GetTransform().SetLocalScale(engine::Vec3(0.5f, 0.5f, 1.f));
    panel->Buttons.emplace_back(b->AddComponent<engine::Button>());
    panel->GoldenImages.emplace_back(Node(b, "Star", true)->GetComponent<engine::UIImage>());
  }
  return std::make_shared<engine::ObjectTemplate>(std::move(root));
}

// Adds a locale with the three difficulty names and a valid three-button template. The panels
// themselves are opened through the real manager, as the game opens them.
class DialogsTest : public PanelWorld {
 protected:
  void SetUp() override {
    PanelWorld::SetUp();
    locale = world.CreateObject("LocaleManager")->AddComponent<LocaleManager>();
    locale->CurrentLocaleDictionary = Lumakit::LocaleDictionary{{"SID_DIFF_0", "Easy"},
                                                                {"SID_DIFF_1", "Normal"},
                                                                {"SID_DIFF_2", "Hard"},
                                                                {"SID_NO_INTERNET", "No internet connection."}};
    templates["ChooseDifficultyPanel"] = DifficultyTemplate(3);
    Step();
  }
  // Empties the recorded choices, opens the dialog and finds it by its place under the safe area;
  // the result is null when it is not there. The lookup goes by name, so callers let an earlier
  // dialog fade out completely before they open the next.
  ChooseDifficultyPanel* OpenDifficulty(int best) {
    chosen.clear();
    ui->ShowChooseDifficultyPanel(best, [this](int d) { chosen.push_back(d); });
    engine::GameObject* o = world.FindByPath("Canvas/SafeArea/ChooseDifficultyPanel");
    return o ? o->GetComponent<ChooseDifficultyPanel>() : nullptr;
  }
  LocaleManager* locale = nullptr;
  std::vector<int> chosen;
};

struct DifficultyCase {
  // The best difficulty passed in, with the visible buttons, the preselected index and the label
  // that must follow from it.
  int best;
  bool active[3];
  int preselected;
  const char* label;
};

TEST_F(DialogsTest, ButtonsUpToOneAboveTheBestAndThatOnePreselected) {
  // The highest button offered is one above the best, capped at the last. Best 0 gives 1, so the
  // third button is hidden; best 1 gives 2; best 2 would give 3 and is held at 2.
  const DifficultyCase cases[] = {
      {0, {true, true, false}, 1, "Normal"},
      {1, {true, true, true}, 2, "Hard"},
      {2, {true, true, true}, 2, "Hard"},
  };
  for (const DifficultyCase& c : cases) {
    ChooseDifficultyPanel* panel = OpenDifficulty(c.best);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ChosenDiff, c.preselected) << "best " << c.best;
    EXPECT_EQ(panel->DiffLabel->GetText(), c.label) << "best " << c.best;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(panel->Buttons[i]->GetGameObject().ActiveSelf(), c.active[i]) << "best " << c.best << " button " << i;
      // Markers light up to and including the selected difficulty, the others turn transparent
      // white. With best 0 the first two are gold and the third is clear.
      const engine::Color want = i <= c.preselected ? kGold : engine::Color{1, 1, 1, 0};
      EXPECT_EQ(panel->GoldenImages[i]->color, want) << "best " << c.best << " marker " << i;
    }
    // OK without touching a difficulty reports the preselected one, then the dialog closes.
    panel->OkButton->onClick.Raise();
    EXPECT_EQ(chosen, std::vector<int>{c.preselected});
    EXPECT_TRUE(panel->Closing());
    // Lets the closing dialog disappear before the next case opens another of the same name in the
    // same world.
    StepSeconds(0.7f);
    EXPECT_FALSE(ui->IsSomePanelOpened());
  }
}

TEST_F(DialogsTest, ButtonsPopInOneAfterAnother) {
  ChooseDifficultyPanel* panel = OpenDifficulty(0);
  ASSERT_NE(panel, nullptr);
  // Looks the scale up on each call, since the checks below follow two overlapping animations step
  // by step.
  auto scaleOf = [&](int i) { return panel->Buttons[i]->GetTransform().LocalScale().x; };
  // Button i waits 0.2 + 0.2 i s, then grows to full size in 0.4 s.
  StepSeconds(0.19f);
  // Exact equality is right here: until its delay is over nothing has written to the scale, so it
  // is still the template's 0.5.
  EXPECT_EQ(scaleOf(0), 0.5f);
  StepSeconds(0.05f);
  EXPECT_GT(scaleOf(0), 0.5f);
  EXPECT_EQ(scaleOf(1), 0.5f);
  // The pop-ins overlap. Button 0 grows from 0.2 to 0.6 s and button 1 from 0.4 to 0.8 s, so at
  // 0.44 s both are on the way.
  StepSeconds(0.2f);  // 0.44 s
  EXPECT_GT(scaleOf(1), 0.5f);
  EXPECT_LT(scaleOf(0), 1.f);
  StepSeconds(0.18f);  // 0.62 s
  EXPECT_EQ(scaleOf(0), 1.f);
  EXPECT_LT(scaleOf(1), 1.f);
  // Button 2 would have started at 0.6 s. By 0.82 s it would be visibly larger than 0.5 if hidden
  // buttons were animated too.
  StepSeconds(0.2f);  // 0.82 s
  EXPECT_EQ(scaleOf(1), 1.f);
  EXPECT_EQ(scaleOf(2), 0.5f) << "the hidden button never pops";
}

TEST_F(DialogsTest, ChoosingThenOkReportsTheChoiceAndCloseReportsNothing) {
  ChooseDifficultyPanel* panel = OpenDifficulty(1);
  // Best 1 preselects 2, so picking 0 has to move the selection down: the label changes and marker
  // 1, gold until now, is cleared.
  panel->Buttons[0]->onClick.Raise();
  EXPECT_EQ(panel->DiffLabel->GetText(), "Easy");
  EXPECT_EQ(panel->GoldenImages[1]->color, (engine::Color{1, 1, 1, 0}));
  panel->OkButton->onClick.Raise();
  EXPECT_EQ(chosen, std::vector<int>{0});
  StepSeconds(0.7f);

  panel = OpenDifficulty(1);
  // Opening the dialog again emptied the list, so the check below sees only what this second
  // dialog reports, and closing must add nothing.
  panel->CloseButton->onClick.Raise();
  StepSeconds(0.7f);
  EXPECT_TRUE(chosen.empty());
  EXPECT_FALSE(ui->IsSomePanelOpened());
}

TEST_F(DialogsTest, WrongButtonCountLogsAndClosesWithoutReporting) {
  // Replaces the fixture's template with one that has two buttons. The manager still creates the
  // panel; it is the panel that notices the wrong count.
  templates["ChooseDifficultyPanel"] = DifficultyTemplate(2);
  auto sink = std::make_shared<engine::CapturingLogSink>();
  // The sink is attached only around the opening, when the count is checked. It is removed before
  // the first assertion, because a failed one leaves the test at once and would keep the sink in
  // the shared log for later tests.
  engine::Log::AddSink(sink);
  ChooseDifficultyPanel* panel = OpenDifficulty(0);
  engine::Log::RemoveSink(sink);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(sink->Contains("Wow, there should be 3 difficulty buttons!"));
  EXPECT_TRUE(panel->Closing());
  StepSeconds(0.7f);
  // Closing on a wrong count must not pass for a choice, so the callback stays unused even after
  // the fade.
  EXPECT_TRUE(chosen.empty());
  EXPECT_FALSE(ui->IsSomePanelOpened());
}

TEST_F(DialogsTest, NoInternetShowsItsLocalisedText) {
  // No template is set up for this box here; the text is looked up under SID_NO_INTERNET in the
  // fixture's dictionary.
  ui->ShowNoInternetPanel();
  engine::GameObject* o = world.FindByPath("Canvas/SafeArea/InfoPanel");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->GetComponent<InfoPanel>()->InfoLabel->GetText(), "No internet connection.");
  EXPECT_TRUE(o->GetComponent<InfoPanel>()->IsPopUp);
}

// Wires the two links and the accept button but no close button, so within the panel accepting is
// the only way out.
std::shared_ptr<engine::ObjectTemplate> TermsTemplate() {
  std::unique_ptr<engine::GameObject> root(Node(nullptr, "TermsPanel"));
  auto* panel = root->AddComponent<TermsPanel>();
  engine::GameObject* inner = Node(root.get(), "InnerPanel");
  panel->BcgrImage = Node(root.get(), "Background", true)->GetComponent<engine::UIImage>();
  panel->InnerPanel = inner->GetComponent<engine::RectTransform>();
  panel->TermsLinkButton = Node(inner, "Terms", true)->AddComponent<engine::Button>();
  panel->PolicyLinkButton = Node(inner, "Policy", true)->AddComponent<engine::Button>();
  panel->AcceptButton = Node(inner, "Accept", true)->AddComponent<engine::Button>();
  return std::make_shared<engine::ObjectTemplate>(std::move(root));
}

TEST_F(DialogsTest, TermsAcceptOnceOnTheMainCanvasAndLinksOpenThePrivacyPage) {
  templates["TermsPanel"] = TermsTemplate();
  int accepted = 0;
  ASSERT_TRUE(ui->ShowTermsPolicyPanel([&] { ++accepted; }));
  engine::GameObject* o = world.FindByPath("Canvas/TermsPanel");
  ASSERT_NE(o, nullptr) << "on the main canvas, not under the safe area";
  auto* panel = o->GetComponent<TermsPanel>();

  // The game is created after the panel is already open, so the links cannot rely on one found at
  // opening time; they have to reach it when pressed.
  world.CreateObject("ConfigManager")->AddComponent<ConfigManager>();  // before Game, as at start-up
  world.CreateObject("Game")->AddComponent<Game>();
  panel->TermsLinkButton->onClick.Raise();
  panel->PolicyLinkButton->onClick.Raise();
  // The count is asserted first because the next lines index the list. No pages are configured in
  // this world, so both links give the same address.
  ASSERT_EQ(application.opened.size(), 2u);
  EXPECT_EQ(application.opened[0], "https://tallowbrook.example/privpolicy/");
  EXPECT_EQ(application.opened[1], application.opened[0]);

  // The panel stays alive while it fades, so a second press can still arrive. It must not call the
  // callback again, and the count stays at 1.
  panel->AcceptButton->onClick.Raise();
  panel->AcceptButton->onClick.Raise();
  EXPECT_EQ(accepted, 1);
  EXPECT_TRUE(panel->Closing());
}

TEST_F(DialogsTest, TermsClosedAnotherWayDoNotAccept) {
  templates["TermsPanel"] = TermsTemplate();
  int accepted = 0;
  ASSERT_TRUE(ui->ShowTermsPolicyPanel([&] { ++accepted; }));
  // Closes from outside, past the accept button. Waiting out the fade shows that neither the start
  // nor the end of closing calls the accept callback.
  ui->CloseTopPanel();
  StepSeconds(0.7f);
  EXPECT_EQ(accepted, 0);
  EXPECT_FALSE(ui->IsSomePanelOpened());
}

// The settings page with its four switches wired as the template wires them.
std::shared_ptr<engine::ObjectTemplate> SwitchesTemplate() {
  std::unique_ptr<engine::GameObject> root(Node(nullptr, "SettingsPanel"));
  auto* panel = root->AddComponent<SettingsPanel>();
  // The order of the names fixes the positions in the array of looks: 0 sound, 1 music, 2
  // vibration, 3 reminders. The index column in the switch test relies on it.
  for (const char* name : {"Sound", "Music", "Vibration", "Reminders"}) {
    engine::GameObject* b = Node(root.get(), name, true);
    auto* look = b->AddComponent<ButtonTurnOffMaker>();
    // The outline and the two state objects are what the look changes between on and off, so all
    // three have to be wired for each switch.
    look->BaseImageOutline = b->AddComponent<engine::Outline>();
    look->OnState = Node(b, "On");
    look->OffState = Node(b, "Off");
    panel->ButtonTurnOffArray.emplace_back(look);
    engine::Button* button = b->AddComponent<engine::Button>();
    if (std::string(name) == "Sound") panel->SoundButton = button;
    if (std::string(name) == "Music") panel->MusicButton = button;
    if (std::string(name) == "Vibration") panel->VibrationButton = button;
    if (std::string(name) == "Reminders") panel->RemindersButton = button;
  }
  return std::make_shared<engine::ObjectTemplate>(std::move(root));
}

TEST_F(DialogsTest, SwitchesStoreTheirValuesAndTheLookFollowsAtOnce) {
  templates["SettingsPanel"] = SwitchesTemplate();
  // Created with no clips: the sound and music switches need the manager for their volumes, not
  // for anything to play.
  SoundManager::CreateInScene(world, {});
  // The reminders switch is the notifications manager's, on the game's object.
  world.CreateObject("ConfigManager")->AddComponent<ConfigManager>();  // before Game, as at start-up
  Game* game = world.CreateObject("Game")->AddComponent<Game>();
  game->Owner()->AddComponent<GameNotificationsManager>();
  Step();
  // The game's start-up applied the stored vibration choice (none here, so off); the switches start on.
  context->SetVibrationOn(true);
  ui->OpenSettingsPanel();
  StepSeconds(1.2f);
  engine::GameObject* o = world.FindByPath("Canvas/SafeArea/SettingsPanel");
  ASSERT_NE(o, nullptr);
  auto* page = o->GetComponent<SettingsPanel>();
  // Returns whether a switch looks off, and on the way checks that its parts agree: one of the two
  // state objects is active, not both or neither, and the outline has the colour belonging to it.
  auto looksOff = [&](int i) {
    ButtonTurnOffMaker* look = page->ButtonTurnOffArray[i].Get();
    EXPECT_NE(look->OnState->ActiveSelf(), look->OffState->ActiveSelf());
    EXPECT_EQ(look->BaseImageOutline->effectColor, look->OffState->ActiveSelf() ? look->OffColor : look->OnColor);
    return look->OffState->ActiveSelf();
  };
  ASSERT_TRUE(context->IsVibrationOn());
  // Confirms the starting look of all four, since each first press below is expected to turn its
  // switch off.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(looksOff(i)) << i;

  // One press and its result: the number stored under the key, the position in the array of looks,
  // and whether the switch then looks off.
  struct SwitchPress {
    engine::Button* button;
    const char* key;
    int stored;
    int look;
    bool off;
  };
  // Each switch is pressed twice, off and on again. The two volumes store 0 and 1, while vibration
  // and reminders store 1 for off and 2 for on, which leaves 0 free to differ from both.
  const SwitchPress steps[] = {
      {page->VibrationButton.Get(), "VIBRATION", 1, 2, true},
      {page->VibrationButton.Get(), "VIBRATION", 2, 2, false},
      {page->SoundButton.Get(), "SOUND_VOLUME", 0, 0, true},
      {page->SoundButton.Get(), "SOUND_VOLUME", 1, 0, false},
      {page->MusicButton.Get(), "BG_MUSIC_VOLUME", 0, 1, true},
      {page->MusicButton.Get(), "BG_MUSIC_VOLUME", 1, 1, false},
      {page->RemindersButton.Get(), "Reminders", 1, 3, true},
      {page->RemindersButton.Get(), "Reminders", 2, 3, false},
  };
  for (const SwitchPress& s : steps) {
    s.button->onClick.Raise();
    // The default of -1 is not a value any switch stores, so a key that was not written fails here
    // even where 0 is expected. Nothing is stepped after the press: value and look must both
    // change within the click.
    EXPECT_EQ(prefs.GetInt(s.key, -1), s.stored) << s.key;
    EXPECT_EQ(looksOff(s.look), s.off) << s.key;
  }
  // The stored number is not enough: after off and on again the running context must agree as
  // well.
  EXPECT_TRUE(context->IsVibrationOn());
}

// The address is the publisher site plus the privacy path. A site already ending in a slash must
// not get a second one, and one with another scheme must open nothing.
TEST(PrivacyPage, OnlyHttpAndHttpsSitesOpen) {
  struct Case {
    const char* site;
    const char* opened;  // "" when nothing may open
  };
  const Case cases[] = {{"https://tallowbrook.example", "https://tallowbrook.example/privpolicy/"},
                        {"http://localhost:8080/", "http://localhost:8080/privpolicy/"},
                        {"market://details?id=x", ""},
                        {"file:///etc", ""},
                        {"javascript:alert(1)", ""}};
  for (const Case& c : cases) {
    // Each case gets its own world and its own list of opened addresses, so nothing left by one
    // site can satisfy the next.
    engine::World world;
    FakeApplicationServices application;
    GameContext::Services services;
    services.application = &application;
    services.publisherSite = c.site;
    world.AddSystem<GameContext>(services);
    world.CreateObject("ConfigManager")->AddComponent<ConfigManager>();  // before Game, as at start-up
    Game* game = world.CreateObject("Game")->AddComponent<Game>();
    game->OpenTermsAndPrivacyUrl();
    // Looks at the first character of the expected address: when the string is empty the expected
    // list is empty too, so a refused site must record no call at all.
    EXPECT_EQ(application.opened, *c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{})
        << c.site;
  }
}

// The terms panel's two links open their own pages when both are set; unset, both open the privacy page.
TEST(TermsAndPrivacyPages, EachLinkOpensItsOwnPageOrThePrivacyPageByDefault) {
  // The two page settings and the full list of addresses that pressing both links must leave, in
  // that order.
  struct Case {
    const char* terms;
    const char* privacy;
    std::vector<std::string> opened;  // the terms link, then the privacy link
  };
  // An unset terms page falls back to the privacy page, and an unset privacy page to the one built
  // from the publisher site. A terms page that is set but refused does not fall back: in the last
  // case only the privacy link opens something.
  const Case cases[] = {
      {"", "", {"https://tallowbrook.example/privpolicy/", "https://tallowbrook.example/privpolicy/"}},
      {"https://t.example/terms/",
       "https://t.example/privacy/",
       {"https://t.example/terms/", "https://t.example/privacy/"}},
      {"", "https://t.example/privacy/", {"https://t.example/privacy/", "https://t.example/privacy/"}},
      {"file:///etc/passwd", "", {"https://tallowbrook.example/privpolicy/"}},  // not a web page: not opened
  };
  for (const Case& c : cases) {
    // Names the case in every failure message inside the loop, as the list comparison alone would
    // not say which settings were in use.
    SCOPED_TRACE(std::string(c.terms) + " | " + c.privacy);
    engine::World world;
    FakeApplicationServices application;
    GameContext::Services services;
    services.application = &application;
    services.termsOfUsePage = c.terms;
    services.privacyPolicyPage = c.privacy;
    world.AddSystem<GameContext>(services);
    world.CreateObject("ConfigManager")->AddComponent<ConfigManager>();  // before Game, as at start-up
    Game* game = world.CreateObject("Game")->AddComponent<Game>();
    game->OpenTermsOfUseUrl();
    game->OpenPrivacyPolicyUrl();
    // Comparing whole lists checks count and order together, so a link that opens twice or opens
    // the other's page is caught.
    EXPECT_EQ(application.opened, c.opened);
  }
}

}  // namespace
}  // namespace vantora_ui_test
