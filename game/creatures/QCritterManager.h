#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "game/player/PlayerTypes.h"
#include "game/progression/CatalogueTypes.h"

#include <map>
#include <memory>
#include <vector>

namespace game {

class QCritter;

// The gameplay scene's keeper of critters: which types are still to be found, the wild critter of a world,
// the followers of the equipped slots, block falls under wild critters, and hiding and showing the
// followers with a flash around portals, elevator rides and revives.
class QCritterManager : public engine::Component {
public:
    // One critter template and the type its critter is.
    struct CritterTemplate {
        Critter CritterType = Critter::None;
        std::shared_ptr<const engine::Template> source;
    };

    static inline engine::Ref<QCritterManager> Instance;

    // Set on the scene object, one per critter type.
    std::vector<CritterTemplate> critterTemplates;
    // The wild critters alive.
    std::vector<engine::Ref<QCritter>> critters;
    // The types a wild critter may be, fixed when the manager is created.
    std::vector<Critter> availableCritters;
    // The running id handed to every new critter.
    int critterCount = 0;

    // The live followers, in the order they were made.
    const std::vector<engine::Ref<QCritter>>& CritterFollowers() const { return followers_; }

    // The positions (in declaration order of Critter) of the types not found yet; without the CritterCodex
    // the critters locked on start count as found.
    static std::vector<int> RemainingCritters();
    // Whether the world being generated gets a wild critter; makes at most one draw of the shared generator.
    static bool CanSpawnWildCritter();

    // A wild critter of an available type on the cell; none without types or a template.
    QCritter* SpawnCritterAt(int x, int y);
    // A follower of that type for the equipped slot (0 to 2); none without a manager or a template.
    static QCritter* SpawnCritterFollowerAt(int x, int y, MoveDirection facing, Critter critter, int followerSlot);
    // The following critter of that type, or none.
    QCritter* GetCritter(Critter critter) const;
    // Tells the wild critters still loose that the block at the cell fell away.
    void HandleCritterFallAt(int x, int y);
    // Hides the followers one after another with a flash; the seconds the caller waits for.
    float HideCrittersWithFlash();
    // Puts every follower on the player's cell and shows it again with a small flash, one after another.
    static void MoveAndShowCrittersWithFlash();
    // The flash over one critter: large and at normal speed, or small and twice as fast. The flash shown,
    // which goes back to its pool by itself; none without a pool.
    engine::GameObject* CritterFlash(QCritter& critter, bool doSmallFast);
    // Removes a wild critter.
    void ReleaseCritter(QCritter* critter);
    // Removes a follower, announcing it first.
    void ReleaseCritterFollower(QCritter* critter);
    void ReleaseAllCritters();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    const CritterTemplate* chooseCritterTemplate(Critter forceCritter);
    QCritter* makeCritter(const CritterTemplate& source);
    void showCrittersWithFlash();
    // Stops the hide or show steps still waiting for that follower.
    void cancelPendingFlash(const QCritter* follower);
    // The follower's flash after `at` seconds and, `after` later, its object shown or hidden.
    void scheduleFlash(const engine::Ref<QCritter>& follower, float at, float after, bool show);
    static engine::Routine startWhenPlayerExists(engine::Ref<QCritter> critter);

    std::vector<engine::Ref<QCritter>> followers_;
    std::map<const QCritter*, std::vector<engine::RoutineHandle>> pendingFlash_;
};

} // namespace game
