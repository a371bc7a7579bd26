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
#include <optional>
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
    /// At most this many bytes of pixels are kept in the caches of sized sprites, sprites at their
    /// own size, particle dots and texts; the least recently drawn go first, before a new entry
    /// is made (entries drawn in the current frame always stay). Entries not drawn for 120 frames
    /// go in any case.
    static constexpr size_t kCacheBudgetBytes = size_t{8} << 20;
    /// The budget for the game screen of the last Draw: kCacheBudgetBytes up to a 540 x 960
    /// screen, growing with the screen's pixels beyond it (a screen of twice the width and height
    /// draws every picture at four times the pixels, so it needs four times the room to hold one
    /// frame's pictures).
    size_t CacheBudget() const;

    /// Draws through `renderer` (not owned).
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// The 9:16 rectangle of an output of this size where the game is drawn.
    static SDL_Rect Letterbox(int outputWidth, int outputHeight);
    /// Sets the world's screen size from the output and brings the output up to date with the
    /// world (no present). The frame is first listed as draw commands; when they equal the last
    /// frame's the output is left as it is and this returns false. Otherwise only the part that
    /// changed is drawn again (software renderers keep their pixels), the leading commands that
    /// stayed the same for a while come from one cached picture, and it returns true.
    bool Draw(World& world);
    /// Whether the last Draw changed the picture and everything that changed was drawn by sprites
    /// paced by their owners (SpriteRenderer::pacedByOwner): such a change alone need not keep a
    /// window drawing at its full frame rate. False when it drew everything again.
    bool OnlyPacedChanged() const { return onlyPacedChanged_; }
    /// Paints the whole output at once with the main camera's background colour in the letterbox
    /// (black bars around it), as a launch screen while the first frame is made (no present); the
    /// next Draw draws everything again.
    void FillBackground(World& world);
    /// The next Draw draws everything again (the output's pixels were lost or changed outside).
    void Invalidate() { invalid_ = true; }
    /// The world changed scene: the cached picture of the leading layers and the pictures the last
    /// frame did not draw go now, before the new scene's pictures are made beside them.
    void SceneChanged();
    /// The letterbox of the last Draw.
    SDL_Rect Viewport() const { return viewport_; }
    /// Reads the output's pixels and writes them as a PNG file; false (with an error line) on failure.
    bool SavePng(const std::string& path);
    SDL_Renderer* Renderer() const { return renderer_; }
    /// Bytes of pixels held in the bounded caches (see kCacheBudgetBytes).
    size_t CachedBytes() const { return cachedBytes_; }
    /// The most bytes the bounded caches held at any moment, within frames included.
    size_t PeakCachedBytes() const { return peakCachedBytes_; }
    /// Pictures made for the bounded caches since this renderer was made (each a rasterisation).
    size_t PicturesMade() const { return picturesMade_; }
    /// Draw commands of the last frame, and how many of them came from the cached picture.
    size_t CommandCount() const { return prev_.cmds.size(); }
    size_t CachedCommandCount() const { return cacheLen_; }

    /// How a text of a canvas is drawn: its font size in screen pixels (below the asked size
    /// when it shrinks to fit) and the size of the drawn block of lines, in screen pixels.
    struct TextLayout {
        int px = 0;
        int width = 0, height = 0;
    };
    /// The layout of `text` as the next Draw draws it (nothing when it draws nothing).
    std::optional<TextLayout> LayoutOf(Text& text);

  private:
    struct TextEntry {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int w = 0, h = 0, outlinePx = 0;
        int64_t lastUsed = 0;
        size_t bytes = 0;
    };
    struct TextureEntry {
        std::weak_ptr<Sprite> sprite;
        SDL_Texture* texture = nullptr;
        int64_t lastUsed = 0;
        uint8_t bakedAlpha = 255;  // sized sprites: the opacity baked into the pixels
        bool opaque = false;       // every pixel fully opaque: drawn without blending
        size_t bytes = 0;
    };
    using SizeKey = std::tuple<const Sprite*, int, int, uint32_t>;
    /// A texture to draw and how (its modulation and blending are set from here at each draw).
    struct Tex {
        SDL_Texture* texture = nullptr;
        uint8_t alphaMod = 255;
        bool opaque = false;
    };
    /// One draw call of a frame, in the viewport's pixels.
    struct Cmd {
        enum class Kind : uint8_t { Copy, CopyF, CopyEx, Fill, FillF, Geometry };
        Kind kind = Kind::Copy;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        uint8_t r = 255, g = 255, b = 255, a = 255;  // colour and alpha modulation, or fill colour
        SDL_Texture* texture = nullptr;
        SDL_Rect rect{0, 0, 0, 0};      // Copy, CopyEx, Fill
        SDL_Rect src{0, 0, 0, 0};       // Copy: the part of the texture drawn (none: all of it)
        SDL_FRect frect{0, 0, 0, 0};    // CopyF, FillF
        double angle = 0;               // CopyEx
        uint32_t first = 0, count = 0;  // Geometry: vertices in the frame's list
        uint32_t indexFirst = 0, indexCount = 0;
        bool paced = false;  // drawn for a sprite paced by its owner
    };
    struct FrameList {
        std::vector<Cmd> cmds;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        void Clear() {
            cmds.clear();
            vertices.clear();
            indices.clear();
        }
    };

    /// The sprite's texture at its own size.
    Tex TextureOf(const std::shared_ptr<Sprite>& sprite);
    /// The sprite rasterised at w x h screen pixels with a tint baked in (drawn without scaling or
    /// colour modulation: sharp and fast in the software renderer), or no texture when this frame
    /// has made enough new ones already. A sprite whose opacity changes (a fade) is kept once at
    /// full opacity and drawn with alpha modulation, not made again for every step.
    Tex SizedTexture(const std::shared_ptr<Sprite>& sprite, int w, int h, Color tint);
    /// Rasterises a sized picture with the tint's colour and `bakedAlpha`, drawn at `alphaMod`.
    Tex MakeSizedTexture(const std::shared_ptr<Sprite>& sprite, int w, int h, uint32_t tintKey,
                         uint8_t bakedAlpha, uint8_t alphaMod);
    /// A soft round dot of w x w pixels (particles without a texture).
    SDL_Texture* DotTexture(int w);
    /// A texture of RGBA pixels (converted in place to the output's layout).
    SDL_Texture* MakeTexture(std::vector<uint32_t>& rgba, int w, int h);
    /// A texture of the bounded caches is destroyed: the pictures kept cannot be trusted.
    void Destroyed(SDL_Texture* texture, size_t bytes);
    /// Lists a sprite drawn into a screen rectangle: at its exact size when it can, else scaled;
    /// false when the sprite has no pixels to draw.
    bool Blit(const std::shared_ptr<Sprite>& sprite, const SDL_FRect& dst, Color tint);
    void DropUnused();
    /// The oldest frame of last use an entry may have and stay, so that what stays fits the
    /// budget with `room` bytes free (entries of the current frame always stay); the lowest
    /// value when everything fits.
    int64_t OldestToKeep(size_t room) const;
    /// Destroys the entries last drawn before frame `before` (and, with spriteGone, those whose
    /// sprite is gone).
    void Evict(int64_t before, bool spriteGone);
    /// Before a new entry of `bytes` is made: the least recently drawn go until it fits the budget,
    /// so a scene change does not hold the old scene's pictures beside the new ones.
    void MakeRoom(size_t bytes);
    /// Counts a new entry's bytes.
    void Keep(size_t bytes);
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
    /// The font size a text is drawn at: fontSize at `scale`, or for a shrink-to-fit text the
    /// largest size down to minFontSize whose block fits `box` (kept per text and box).
    int FittedPx(Text& text, float scale, const std::string& file, const SDL_FRect& box);
    /// The text's glyph textures at `px`, made on first use (nullptr when nothing can be drawn).
    TextEntry* PreparedText(Text& text, const std::string& file, int px, int wrap);
    SDL_FRect CanvasToScreen(float x, float y, float w, float h, float scale) const;

    // The frame's commands: listing, comparing, drawing.
    void PushCopy(const Tex& t, const SDL_Rect& dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                  SDL_BlendMode blend);
    void PushCopyF(const Tex& t, const SDL_FRect& dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                   SDL_BlendMode blend);
    void PushFill(const SDL_FRect& dst, SDL_Color c);
    /// Appends a copy command of `kind` with everything but its destination set.
    Cmd& PushCopyCommand(Cmd::Kind kind, const Tex& t, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                         SDL_BlendMode blend);
    static bool Same(const FrameList& a, size_t i, const FrameList& b, size_t j);
    /// The pixels a command can touch, in the viewport.
    static SDL_Rect Bounds(const FrameList& f, size_t i);
    /// Whether the command paints every pixel of a w x h viewport with no blending.
    static bool CoversOpaque(const Cmd& c, int w, int h);
    void Run(const FrameList& f, size_t i);
    /// The last command before `end`, from `begin` on, that hides everything before it.
    size_t FirstVisible(const FrameList& f, size_t begin, size_t end) const;
    /// Draws the leading `count` commands of the new frame into the cached picture.
    void BuildCache(size_t count);
    /// Adds a changed rectangle to the frame's parts to draw again (within the viewport).
    void AddDirty(SDL_Rect r);
    void DropCache();

    SDL_Renderer* renderer_;
    SDL_Rect viewport_{0, 0, 0, 0};
    int width_ = 0, height_ = 0;  // the game screen
    int outputW_ = 0, outputH_ = 0;
    Vec2 camera_;
    float pixelsPerUnit_ = 1;
    // A held button draws itself and its children a little smaller, about its centre (canvas units).
    float pressScale_ = 1;
    Vec2 pressCentre_;
    int64_t frame_ = 0;
    bool software_ = false;
    bool invalid_ = true;
    bool onlyPacedChanged_ = false;
    bool lostTexture_ = false;  // a texture was destroyed while listing this frame
    int newSizesThisFrame_ = 0;
    size_t cachedBytes_ = 0;
    size_t peakCachedBytes_ = 0;
    size_t picturesMade_ = 0;
    std::unordered_map<const Sprite*, TextureEntry> textures_;
    std::map<SizeKey, TextureEntry> sized_;
    std::map<int, TextureEntry> dots_;
    struct FontEntry {
        TTF_Font* font = nullptr;  // nullptr: it could not be opened
        int64_t lastUsed = 0;
    };
    std::map<std::string, FontEntry> fonts_;
    std::unordered_map<std::string, TextEntry> texts_;
    std::unordered_map<std::string, int> fitted_;
    std::map<std::string, bool> reported_;
    bool ttfStarted_ = false;

    FrameList next_, prev_;
    std::vector<SDL_Rect> dirty_;   // the parts of the viewport this frame draws again
    std::vector<SDL_Rect> bounds_;  // the pixels each command can touch, when drawn in parts
    // ages_[i]: frames in a row in which the first i + 1 commands stayed the same.
    std::vector<int> ages_;
    SDL_Texture* cache_ = nullptr;  // the picture of the first cacheLen_ commands of prev_
    size_t cacheLen_ = 0;
    int cacheW_ = 0, cacheH_ = 0;
    int64_t cacheBuiltFrame_ = -1000;
};

}  // namespace engine
