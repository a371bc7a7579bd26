// The engine's own component types, registered into every world's type registry.

#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) {
    (void)registry;
}

}  // namespace engine
