/*
 * Covers two separate things: the tutorial popup over an open hub, and the registry that finds a
 * UI template by critter or character. The popup tests start from a settled hub, while the
 * registry tests build bare objects without a scene. Both are used through static functions, so
 * the tests pin down what a caller gets back when the popup is busy, or when a template is absent,
 * doubled or has no registry.
 */
#include "HubFixture.h"

#include "engine/ui/Selectable.h"
#include "game/feedback/QSkeletonEquipmentAttacherShop.h"
#include "game/ui/hub/QCritterId.h"
#include "game/ui/hub/QUITemplates.h"

namespace {

using game::Critter;
using game::PlayableCharacter;
using game::QHubTutorialOverlay;
using game::QUITemplates;
using hub_test::HubTest;

class HubPopupTest : public HubTest {
protected:
    // The opening is waited out here, so the popup is idle and accepts the first spawn of each
    // test.
    void SetUp() override {
        HubTest::SetUp();
        OpenHub();
        Settle();
    }
    static QHubTutorialOverlay& Popup() { return *QHubTutorialOverlay::Instance; }
};

TEST_F(HubPopupTest, ADoubleTapConfirmsOnceWithOneSoundAndASecondSpawnWaitsForTheClose) {
    int confirmed = 0;
    ASSERT_TRUE(QHubTutorialOverlay::SpawnHubTutorialOverlay("Tutorial/tutorialTreasureTime", "", "", [&] { ++confirmed; },
                                                             true));
    // Refused while the first popup is open, and the refused call must not replace the first
    // callback, which is still expected to run below.
    EXPECT_FALSE(QHubTutorialOverlay::SpawnHubTutorialOverlay("Tutorial/tutorialTreasureTime", "", "", {}, true));
    StepRealSeconds(0.3f);
    // The difference is compared and not the total, so earlier sounds do not matter.
    const int soundsBefore = Starts("button_forward");
    engine::Button& ok = *Popup().confirm;
    // Both presses arrive in the same frame, before anything is stepped, so the first must shut
    // out the second at once and cannot leave that to the closing animation.
    ok.onClick.Invoke();
    ok.onClick.Invoke();
    Step();
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(Starts("button_forward"), soundsBefore + 1);
    EXPECT_FALSE(QHubTutorialOverlay::SpawnHubTutorialOverlay("Tutorial/tutorialTreasureTime", "", "", {}, true))
        << "still closing";
    StepRealSeconds(0.4f);
    EXPECT_FALSE(Shown(&Popup()));
    // The refusal ends with the closing: the same call that failed a moment ago is accepted again.
    EXPECT_TRUE(QHubTutorialOverlay::SpawnHubTutorialOverlay("Tutorial/tutorialTreasureTime", "", "", {}, true));
}

TEST_F(HubPopupTest, TheBackKeyConfirmsAndThePictureFollowsEachSpawn) {
    int confirmed = 0;
    ASSERT_TRUE(QHubTutorialOverlay::SpawnHubTutorialOverlay("a", "b", "", [&] { ++confirmed; }, false));
    // The picture is off after this spawn and on after the next one, so each spawn has to set it
    // anew and not keep what the last one left.
    EXPECT_FALSE(Popup().optionalTutorialImage->enabled());
    EXPECT_EQ(Popup().header->text(), "a");
    Step();
    PressBack();
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(LeavingFor("Title")) << "the hub leaves the press to the popup";
    StepRealSeconds(0.4f);
    ASSERT_TRUE(QHubTutorialOverlay::SpawnHubTutorialOverlay("a", "b", "TitaniumHammer", {}, false));
    EXPECT_TRUE(Popup().optionalTutorialImage->enabled());
    EXPECT_EQ(Popup().optionalTutorialImage->sprite(), "TitaniumHammer");
}

class TemplatesTest : public support::HeadlessTest {
protected:
    // The registry is meant to go by the value in the component; the object name just makes a
    // template recognisable.
    engine::GameObject& CritterTemplate(Critter critter) {
        engine::GameObject& object = Make(std::string("Critter ") + std::string(game::ToString(critter)));
        object.AddComponent<game::QCritterId>().Critter = critter;
        return object;
    }
    engine::GameObject& CharacterTemplate(PlayableCharacter character) {
        engine::GameObject& object = Make(std::string("Character ") + std::string(game::ToString(character)));
        engine::GameObject& preview = Make("Preview", &object.transform());
        // The component that carries the character sits on an inactive child, so the registry has
        // to search inactive children to learn whose template this is.
        preview.SetActive(false);
        preview.AddComponent<game::QSkeletonEquipmentAttacherShop>().character = character;
        return object;
    }
    QUITemplates& Registry(std::vector<engine::GameObject*> characters, std::vector<engine::GameObject*> critters) {
        engine::GameObject& object = Make("Templates");
        // Kept inactive while the lists are filled, so the registry wakes with complete lists when
        // it is switched on. Added to an active object, it would wake with empty ones.
        object.SetActive(false);
        auto& registry = object.AddComponent<QUITemplates>();
        for (auto* c : characters) {
            registry.characterTemplates.emplace_back(c);
        }
        for (auto* c : critters) {
            registry.critterTemplates.emplace_back(c);
        }
        object.SetActive(true);
        return registry;
    }
};

TEST_F(TemplatesTest, TemplatesListedInAnyOrderAreFoundByTheirOwnValue) {
    std::vector<engine::GameObject*> critters;
    // Built from the highest value down, so a template's place in the list disagrees with its
    // value. The loop stops at 1, and looking up None must find nothing.
    for (int c = game::CritterCount - 1; c >= 1; --c) {
        critters.push_back(&CritterTemplate(static_cast<Critter>(c)));
    }
    std::vector<engine::GameObject*> characters;
    for (int c = game::PlayableCharacterCount - 1; c >= 0; --c) {
        characters.push_back(&CharacterTemplate(static_cast<PlayableCharacter>(c)));
    }
    QUITemplates& registry = Registry(characters, critters);
    EXPECT_EQ(QUITemplates::GetCritter(Critter::DidoDaz), critters.back()) << "listed last, found first";
    EXPECT_EQ(QUITemplates::GetCritter(Critter::Aggrobear), critters.front());
    EXPECT_EQ(QUITemplates::GetCritter(Critter::None), nullptr);
    EXPECT_EQ(QUITemplates::GetCharacter(PlayableCharacter::Tuskar), characters.back());
    EXPECT_EQ(QUITemplates::GetCharacter(PlayableCharacter::DashelIceSkater), characters.front());
    EXPECT_EQ(registry.critterTemplates.front().Get(), critters.back()) << "the list itself is sorted";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(TemplatesTest, AValueWithoutATemplateOrWithTwoGetsNoneAndOneLogLine) {
    // Mantis is listed twice, Blocky once and InkEye not at all. InkEye must give null even though
    // other templates stand in the list, which a lookup by place or by nearest value would get
    // wrong.
    QUITemplates& registry = Registry({}, {&CritterTemplate(Critter::Mantis), &CritterTemplate(Critter::Mantis),
                                           &CritterTemplate(Critter::Blocky)});
    (void)registry;
    EXPECT_EQ(QUITemplates::GetCritter(Critter::Mantis), nullptr) << "two templates: neither is trusted";
    EXPECT_EQ(QUITemplates::GetCritter(Critter::InkEye), nullptr) << "no neighbour's template";
    EXPECT_NE(QUITemplates::GetCritter(Critter::Blocky), nullptr);
    EXPECT_EQ(QUITemplates::GetCharacter(PlayableCharacter::Vorn), nullptr);
    // The log names the value and how many templates claimed it.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Mantis (2)"));
}

// No registry is created here, so the static lookups have no instance to ask and must answer with
// null.
TEST_F(TemplatesTest, WithoutARegistryNothingIsFound) {
    EXPECT_EQ(QUITemplates::GetCritter(Critter::Mantis), nullptr);
    EXPECT_EQ(QUITemplates::GetCharacter(PlayableCharacter::Tuskar), nullptr);
}

} // namespace
