#pragma once
// Registration of the sample scene's types (namespace SampleGame).

#include "engine/reflect/TypeRegistry.h"

/// Registers the sample scene's components as "SampleGame.<Class>".
void RegisterSampleTypes(engine::TypeRegistry& registry);
