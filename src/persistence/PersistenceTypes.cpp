/*
 * Adds the persistence component types to the given registry, each paired with the string it is
 * registered under.
 */
#include "persistence/PersistenceTypes.h"

#include "engine/reflect/TypeRegistry.h"

#include "persistence/BotaoLevel.h"
#include "persistence/ButtonSettings.h"
#include "persistence/DataManager.h"
#include "persistence/LevelMana.h"
#include "persistence/LevelManager.h"
#include "persistence/ONDEESTOU.h"

void RegisterPersistenceTypes(engine::TypeRegistry& registry) {
    registry.Add<LevelManager>("LevelManager");
    registry.Add<BotaoLevel>("BotaoLevel");
    registry.Add<ButtonSettings>("ButtonSettings");
    registry.Add<LevelMana>("LevelMana");
    // This name spells the namespace with dots, unlike the C++ type, and has to match the name
    // scenes use.
    registry.Add<LevelManagement::Data::DataManager>("LevelManagement.Data.DataManager");
    registry.Add<ONDEESTOU>("ONDEESTOU");
}
