#pragma once

#include "engine/core/Ref.h"
#include "game/ui/hub/QHUBScrollArea.h"

#include <string>
#include <vector>

namespace game {

// The Library page: the player's lifetime numbers, a completion section headed by the overall percentage and
// a fun-facts section; rebuilt in place whenever something it counts changes while the hub is open.
class QLibraryView : public QHUBScrollArea {
public:
    using FloatGetter = float (*)();

    struct LibraryPair {
        std::string Label;
        FloatGetter ValueGetter = nullptr;
    };

    // Set on the scene object: both are the first two children of the content area, inactive.
    engine::Ref<engine::RectTransform> headerTemplate;
    engine::Ref<engine::RectTransform> itemTemplate;

    static float alienCount();
    static float hatCount();
    static float critterCount();
    static float treasureCount();
    static float goalCount();
    static const std::vector<LibraryPair>& stats();
    static const std::vector<LibraryPair>& funFacts();

    // The overall completion in whole percent, rounded half to even.
    static int CompletionPercent();
    // A single-precision value as the list shows it: up to seven significant digits, whole numbers bare.
    static std::string FormatValue(float value);

    void reinitializeAfterCompletionUpdate();

    void Start() override;
    void OnDestroy() override;
    void onTreasureUnlocked(Treasure treasure) override;
    void populateContent(engine::RectTransform* fromTile) override;
    int initialPosition() const override { return contentLength - 1; }
    float childMaxSize() const override { return 100; }
    Shop shop() const override { return Shop::Library; }

private:
    void onCharacterUnlocked(PlayableCharacter character);
    void onHatUnlocked(Hat hat);
    void section(const std::string& header, const std::vector<LibraryPair>& rows,
                 const std::vector<std::string>& headerParams);
};

// The TreasureTrove page's list of every mission with its completion.
class QMissionView : public QHUBScrollArea {
public:
    engine::Ref<engine::RectTransform> tempate;
    float _childMaxSize = 0;

    void populateContent(engine::RectTransform* fromTile) override;
    int initialPosition() const override { return 0; }
    float childMaxSize() const override { return _childMaxSize; }
    Shop shop() const override { return Shop::TreasureTrove; }
};

} // namespace game
