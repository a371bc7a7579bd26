// The engine's own component types, registered into every world's type registry.

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

// Ties each engine component class to the name that scene and template files give in a component's
// "type" key. The scene loader looks that name up in the world's registry and refuses a file whose
// name is not there, so a string changed here breaks the files that still use it. Instantiate
// likewise logs an error and leaves out a component without a registered type.
void RegisterEngineTypes(TypeRegistry& registry) {
    registry.Add<SpriteRenderer>("SpriteRenderer");
    registry.Add<Camera>("Camera");
    registry.Add<RectTransform>("RectTransform");
    registry.Add<Canvas>("Canvas");
    registry.Add<Graphic>("Graphic");
    registry.Add<Image>("Image");
    registry.Add<Text>("Text");
    registry.Add<Button>("Button");
    registry.Add<Slider>("Slider");
    registry.Add<InputField>("InputField");
    registry.Add<CanvasGroup>("CanvasGroup");
    registry.Add<AudioSource>("AudioSource");
    registry.Add<Collider2D>("Collider2D");
    registry.Add<BoxCollider2D>("BoxCollider2D");
    registry.Add<CircleCollider2D>("CircleCollider2D");
    registry.Add<Rigidbody2D>("Rigidbody2D");
}

}  // namespace engine
