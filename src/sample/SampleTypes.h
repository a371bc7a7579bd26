#pragma once
// Registration of the sample scene's types (namespace SampleGame).

namespace engine {
class TypeRegistry;
}

/// Registers the sample scene's components as "SampleGame.<Class>".
void RegisterSampleTypes(engine::TypeRegistry& registry);
