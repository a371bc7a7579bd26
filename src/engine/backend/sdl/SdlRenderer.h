#pragma once
// SdlRenderer: draws a world through an SDL_Renderer. The output is letterboxed: the game's
// portrait screen (9:16, the shape of the 1080 x 1920 canvas reference) is the largest such
// rectangle that fits the output, centred, with black bars around it; Screen::Width/Height are
// set to its size in pixels. Order: the main camera's background; sprites and particles in the
// world by sorting order, then z, then creation; then the screen-space canvases by sorting order,
// each element after its parent (images with their fills, texts through SDL2_ttf); last, world
// sprites and particles of sorting order kOverUi or more (effects that burst over the HUD).
//
// With a software renderer (SDL_CreateSoftwareRenderer, or SDL_RENDERER_SOFTWARE) the pictures
// are the same on every machine and video driver; screenshot tests use it.

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class World;
class Sprite;
class Image;
class Text;
class SceneObject;
class ParticleSystem;
class SpriteRenderer;

class SdlRenderer {
  public:
    /// World sprites and particles of this sorting order or more draw after the canvases.
    static constexpr int kOverUi = 1000;

    /// Draws through `renderer` (not owned).
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// The 9:16 rectangle of an output of this size where the game is drawn.
    static SDL_Rect Letterbox(int outputWidth, int outputHeight);
    /// Sets the world's screen size from the output, clears it and draws the world (no present).
    void Draw(World& world);
    /// The letterbox of the last Draw.
    SDL_Rect Viewport() const { return viewport_; }
    /// Reads the output's pixels and writes them as a PNG file; false (with an error line) on failure.
    bool SavePng(const std::string& path);
    SDL_Renderer* Renderer() const { return renderer_; }

  private:
    struct TextEntry {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int w = 0, h = 0, outlinePx = 0;
        int64_t lastUsed = 0;
    };
    struct TextureEntry {
        std::weak_ptr<Sprite> sprite;
        SDL_Texture* texture = nullptr;
        int64_t lastUsed = 0;
        uint8_t bakedAlpha = 255;  // sized sprites: the opacity baked into the pixels
    };
    using SizeKey = std::tuple<const Sprite*, int, int, uint32_t>;

    /// The sprite's texture at its own size.
    SDL_Texture* TextureOf(const std::shared_ptr<Sprite>& sprite);
    /// The sprite rasterised at w x h screen pixels with a tint baked in (drawn without scaling or
    /// colour modulation: sharp and fast in the software renderer), or nullptr when this frame
    /// has made enough new ones already. A sprite whose opacity changes (a fade) is kept once at
    /// full opacity and drawn with alpha modulation, not made again for every step.
    SDL_Texture* SizedTexture(const std::shared_ptr<Sprite>& sprite, int w, int h, Color tint);
    /// Rasterises a sized picture with the tint's colour and `bakedAlpha`, drawn at `alphaMod`.
    SDL_Texture* MakeSizedTexture(const std::shared_ptr<Sprite>& sprite, int w, int h, uint32_t tintKey,
                                  uint8_t bakedAlpha, uint8_t alphaMod);
    /// A soft round dot of w x w pixels (particles without a texture).
    SDL_Texture* DotTexture(int w);
    SDL_Texture* MakeTexture(const std::vector<uint32_t>& rgba, int w, int h);
    /// Draws a sprite into a screen rectangle: at its exact size when it can, else scaled.
    void Blit(const std::shared_ptr<Sprite>& sprite, const SDL_FRect& dst, Color tint);
    void DropUnused();
    TTF_Font* FontOf(const std::string& file, int px, bool bold);
    /// The world's sprites and particles below kOverUi, or (overUi) those at kOverUi and above.
    void DrawWorld(World& world, bool overUi);
    void DrawSprite(SpriteRenderer& sr);
    void DrawParticles(ParticleSystem& ps);
    void DrawCanvasTree(SceneObject& o, float scale);
    /// The object's own images and texts, then its children's trees.
    void DrawCanvasChildren(SceneObject& o, float scale);
    void DrawImage(Image& image, float scale);
    void DrawText(Text& text, float scale);
    SDL_FRect CanvasToScreen(float x, float y, float w, float h, float scale) const;

    SDL_Renderer* renderer_;
    SDL_Rect viewport_{0, 0, 0, 0};
    int width_ = 0, height_ = 0;  // the game screen
    Vec2 camera_;
    float pixelsPerUnit_ = 1;
    // A held button draws itself and its children a little smaller, about its centre (canvas units).
    float pressScale_ = 1;
    Vec2 pressCentre_;
    int64_t frame_ = 0;
    bool software_ = false;
    int newSizesThisFrame_ = 0;
    std::unordered_map<const Sprite*, TextureEntry> textures_;
    std::map<SizeKey, TextureEntry> sized_;
    std::map<int, TextureEntry> dots_;
    std::map<std::string, TTF_Font*> fonts_;
    std::unordered_map<std::string, TextEntry> texts_;
    std::map<std::string, bool> reported_;
    bool ttfStarted_ = false;
};

}  // namespace engine
