#pragma once

namespace kz2 {

// Each recipe family adds its own rows to the registry; prepareFactory calls them all.
void addSceneUtilityRows();
void addPlatformRows();
void addAttachmentRows();
void addMonsterRows();
void addSportsRows();
void addBasketballRows();
void addBlackHoleRows();
void addPirateRows();
void addPlumberRows();
void addRainyRows();
void addAviatorRows();
void addBoosterRows();
void addCollectibleRows();
void addMiniCopterRows();
void addHeadphonesRows();
void addSleepyRows();
void addBunnyRows();
void addStoneageRows();
void addSpaceRows();
void addDesertRows();
void addMinerRows();
void addTeleporterRows();
void addLumberRows();
void addFiremanRows();
void addMechRows();
void addClimberRows();
void addDecorationRows();
void addThemeRows();
void addRaceRows();
void addDiverRows();

} // namespace kz2
