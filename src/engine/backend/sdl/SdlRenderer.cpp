/*
 * Draws the world by listing a frame as commands and painting what differs from the list of the
 * frame before. Draw collects sprites, particles and canvases into next_, compares it with prev_
 * and runs the commands again, starting from a cached picture of the long-unchanged leading ones
 * where there is one; the software renderer repaints just the changed rectangles. Textures are
 * made on demand, stamped with frame_ when used and evicted by age and byte budget. Commands hold
 * raw texture pointers, so a texture destroyed during listing that prev_ may name raises
 * lostTexture_, which forces a full repaint.
 */
#include "engine/backend/sdl/SdlRenderer.h"

#ifndef __EMSCRIPTEN__
#include <SDL_image.h>
#endif
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteArt.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Width divided by height, so the screen is portrait: Letterbox divides a width by it to get the
// height and multiplies a height by it to get the width.
constexpr float kAspect = 9.0f / 16.0f;

// The screen's colour: the main camera's background, or a dark blue where there is none.
Color ScreenBackground() {
    if (const Camera* cam = Camera::Main()) return cam->backgroundColor;
    return {0.1f, 0.1f, 0.15f, 1};
}

// Clamps before scaling, since a colour above 1 would not fit in eight bits: 0.5 gives
// lround(127.5) = 128, and 1.2 gives 255.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    // SDL_ttf is started here only if it was not running yet. ttfStarted_ records that, so the
    // destructor stops it only when this object started it.
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0)
            Log::Error(std::string("Text: SDL_ttf did not start: ") + TTF_GetError());
        else
            ttfStarted_ = true;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // Later choices hang on this flag: repainting in parts, drawing particles upright and the
    // pixel format of the cached picture.
    if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Fonts are closed before TTF_Quit, as they may not be closed after SDL_ttf has shut down.
// renderer_ is not destroyed here and must still exist at this point, because SDL frees a
// renderer's textures together with it.
SdlRenderer::~SdlRenderer() {
    DropCache();
    for (auto& [key, e] : texts_) {
        // Either texture may be null: a text that failed to render keeps its entry.
        if (e.fill) SDL_DestroyTexture(e.fill);
        if (e.outline) SDL_DestroyTexture(e.outline);
    }
    for (auto& [key, e] : textures_) SDL_DestroyTexture(e.texture);
    for (auto& [key, e] : sized_) SDL_DestroyTexture(e.texture);
    for (auto& [key, e] : dots_) SDL_DestroyTexture(e.texture);
    for (auto& [key, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
    if (ttfStarted_) TTF_Quit();
}

// The largest 9:16 rectangle centred in w by h. For 1920 x 1080 the full width would need a height
// of 3413, so the height stays 1080, the width becomes lround(607.5) = 608 and x is (1920 - 608) /
// 2 = 656.
SDL_Rect SdlRenderer::Letterbox(int w, int h) {
    int vw = w, vh = static_cast<int>(std::lround(w / kAspect));
    if (vh > h) {
        vh = h;
        vw = static_cast<int>(std::lround(h * kAspect));
    }
    return {(w - vw) / 2, (h - vh) / 2, vw, vh};
}

// Textures -----------------------------------------------------------------------------------------

SDL_Texture* SdlRenderer::MakeTexture(std::vector<uint32_t>& rgba, int w, int h) {
    // The output surfaces are ARGB8888: the same layout lets SDL blend without conversion. The
    // pixels are converted where they are, so a picture is never held three times at once.
    for (uint32_t& p : rgba) p = (p >> 8) | (p << 24);
    // Each pixel has now been rotated in place: 0x11223344, with alpha 0x44, has become
    // 0x44112233. The caller's vector no longer holds RGBA after this call, so whether it is
    // opaque must be checked before.
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, rgba.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

namespace {
// Reads alpha from the low byte, so it works only on pixels still in RGBA order, before
// MakeTexture has converted them.
bool AllOpaque(const std::vector<uint32_t>& rgba) {
    return std::all_of(rgba.begin(), rgba.end(), [](uint32_t p) { return (p & 0xFFu) == 0xFFu; });
}
}  // namespace

// For a texture replaced while a frame is being listed. A new texture may get the freed one's
// address, so an equal pointer in the last frame's list no longer proves an equal picture; the
// flag makes Draw repaint everything. The min keeps the unsigned total from wrapping below zero.
void SdlRenderer::Destroyed(SDL_Texture* texture, size_t bytes) {
    SDL_DestroyTexture(texture);
    cachedBytes_ -= std::min(cachedBytes_, bytes);
    lostTexture_ = true;
}

SdlRenderer::Tex SdlRenderer::TextureOf(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite || sprite->width <= 0 || sprite->height <= 0) return {};
    auto it = textures_.find(sprite.get());
    if (it != textures_.end()) {
        // The map is keyed by the sprite's address, which a new sprite may get after the old one
        // dies. The weak pointer tells the two apart: once it has expired, the entry is dropped
        // and the picture made again.
        if (!it->second.sprite.expired()) {
            it->second.lastUsed = frame_;
            return {it->second.texture, 255, it->second.opaque};
        }
        Destroyed(it->second.texture, it->second.bytes);
        textures_.erase(it);
    }
    const size_t count = static_cast<size_t>(sprite->width) * sprite->height;
    // Four bytes a pixel, so a 256 x 256 sprite asks for 262144. Room is made before the new
    // texture exists, so the eviction cannot touch it.
    MakeRoom(count * 4);
    // A sprite described as data is rasterised for the texture only: its pixels are not kept twice.
    std::vector<uint32_t> pixels;
    if (sprite->pixels.empty() && sprite->rasteriseAt)
        sprite->rasteriseAt(sprite->width, sprite->height, pixels);
    if (pixels.empty()) pixels = sprite->Pixels();
    // The upload reads width times height pixels from this buffer, so any other size is refused
    // and the caller gets an empty Tex.
    if (pixels.size() != count) return {};
    const bool opaque = AllOpaque(pixels);
    SDL_Texture* t = MakeTexture(pixels, sprite->width, sprite->height);
    if (!t) return {};
    TextureEntry e{sprite, t, frame_, 255, opaque, count * 4};
    Keep(e.bytes);
    textures_[sprite.get()] = e;
    return {t, 255, e.opaque};
}

SdlRenderer::Tex SdlRenderer::SizedTexture(const std::shared_ptr<Sprite>& sprite, int w, int h, Color tint) {
    // An empty result, here for a bad size or more than 2048 pixels a side, makes Blit scale the
    // full-size texture instead.
    if (!sprite || w <= 0 || h <= 0 || w > 2048 || h > 2048) return {};
    // The colour picks the picture; the opacity is baked in while it stays the same (a plain copy,
    // the software renderer's fast path). Once another opacity is asked for (a fade), the picture
    // is made again at full opacity and drawn with alpha modulation from then on, instead of
    // making and keeping one picture for every step of the fade.
    const uint8_t alpha = Byte(tint.a);
    const uint32_t tintKey = (static_cast<uint32_t>(Byte(tint.r)) << 24) |
                             (static_cast<uint32_t>(Byte(tint.g)) << 16) |
                             (static_cast<uint32_t>(Byte(tint.b)) << 8) | 0xFFu;
    // The low byte of tintKey is fixed at 0xFF, so opacity is not part of the key and all
    // opacities of one colour share an entry.
    const SizeKey key{sprite.get(), w, h, tintKey};
    auto it = sized_.find(key);
    if (it != sized_.end()) {
        TextureEntry& e = it->second;
        // A picture serves if it was baked at the wanted opacity, or at 255 and can be modulated.
        // Baked at 128 and asked for at 100, it is remade at 255 and drawn with modulation 100;
        // the next step of the fade, 90, reuses it with modulation 90.
        if (!e.sprite.expired() && (e.bakedAlpha == alpha || e.bakedAlpha == 255)) {
            e.lastUsed = frame_;
            const uint8_t mod = e.bakedAlpha == alpha ? 255 : alpha;
            // Blending can be skipped only when the pixels are solid and no modulation makes them
            // translucent.
            return {e.texture, mod, e.opaque && mod == 255};
        }
        // An expired entry belonged to another sprite at the same address, which is no fade: the
        // new picture gets its opacity baked in as on a first use.
        const bool fading = !e.sprite.expired();
        Destroyed(e.texture, e.bytes);
        sized_.erase(it);
        if (fading) return MakeSizedTexture(sprite, w, h, tintKey, 255, alpha);
    }
    return MakeSizedTexture(sprite, w, h, tintKey, alpha, 255);
}

SdlRenderer::Tex SdlRenderer::MakeSizedTexture(const std::shared_ptr<Sprite>& sprite, int w, int h,
                                               uint32_t tintKey, uint8_t bakedAlpha, uint8_t alphaMod) {
    // Taken before the next line puts the baked opacity into the low byte, so that it equals the
    // key SizedTexture looks up.
    const SizeKey key{sprite.get(), w, h, tintKey};
    tintKey = (tintKey & 0xFFFFFF00u) | bakedAlpha;
    // A sprite whose size keeps changing (a pulse) is drawn scaled instead of filling the cache.
    if (newSizesThisFrame_ >= 48) return {};
    // Counted before the picture is made, so a failed attempt uses up one of the frame's 48 too.
    // DropUnused, which Draw calls whether or not it painted, sets the count back to zero.
    ++newSizesThisFrame_;
    MakeRoom(static_cast<size_t>(w) * h * 4);
    std::vector<uint32_t> px;
    // A sprite with a rasteriser is drawn afresh at the target size; the others have their stored
    // pixels resampled.
    if (sprite->rasteriseAt) {
        sprite->rasteriseAt(w, h, px);
    } else {
        const auto& src = sprite->Pixels();
        if (src.size() != static_cast<size_t>(sprite->width) * sprite->height) return {};
        px.resize(static_cast<size_t>(w) * h);
        // Integer division picks the source row and column: a sprite 4 wide drawn 8 wide takes
        // columns 0 0 1 1 2 2 3 3. As x stays below w, the source column stays below the sprite's
        // width.
        for (int y = 0; y < h; ++y)  // nearest sample: pixel art made in code
            for (int x = 0; x < w; ++x)
                px[static_cast<size_t>(y) * w + x] =
                    src[static_cast<size_t>(y * sprite->height / h) * sprite->width + x * sprite->width / w];
    }
    // White at full opacity would change nothing, so the pass is skipped. Otherwise each channel
    // is scaled: red 200 under a tint of 128 becomes 200 * 128 / 255 = 100.
    if (tintKey != 0xFFFFFFFFu) {
        const uint32_t tr = tintKey >> 24, tg = (tintKey >> 16) & 0xFF, tb = (tintKey >> 8) & 0xFF,
                       ta = tintKey & 0xFF;
        for (uint32_t& p : px) {
            const uint32_t r = (p >> 24) * tr / 255, g = ((p >> 16) & 0xFF) * tg / 255,
                           b = ((p >> 8) & 0xFF) * tb / 255, a = (p & 0xFF) * ta / 255;
            p = (r << 24) | (g << 16) | (b << 8) | a;
        }
    }
    // Checked after the tint, since a baked opacity turns a solid sprite translucent, and before
    // MakeTexture reorders the bytes.
    const bool opaque = AllOpaque(px);
    SDL_Texture* t = MakeTexture(px, w, h);
    if (!t) return {};
    TextureEntry e{sprite, t, frame_, bakedAlpha, opaque, px.size() * 4};
    Keep(e.bytes);
    sized_[key] = e;
    return {t, alphaMod, e.opaque && alphaMod == 255};
}

// A soft white dot for particles without a texture, kept once per size in pixels. Sizes above 256
// share the picture made for 256, which the copy then stretches to its destination.
SDL_Texture* SdlRenderer::DotTexture(int n) {
    n = std::clamp(n, 1, 256);
    if (auto it = dots_.find(n); it != dots_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    MakeRoom(static_cast<size_t>(n) * n * 4);
    std::vector<uint32_t> px(static_cast<size_t>(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // d is 0 at the centre and 1 at the rim, measured from pixel centres. The opacity
            // falls from 1 to 0 along a smooth curve: halfway out, a = 0.5 gives 0.25 * 2 = 0.5,
            // and three quarters out, a = 0.25 gives about 0.16. The corners lie beyond the rim
            // and clamp to 0.
            const float d = std::hypot(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f) / (n / 2.0f);
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            px[static_cast<size_t>(y) * n + x] = 0xFFFFFF00u | Byte(a * a * (3 - 2 * a));
        }
    SDL_Texture* t = MakeTexture(px, n, n);
    if (t) {
        // No sprite stands behind a dot, so its weak pointer counts as expired from the start.
        // That is why Evict sweeps dots_ without looking for dead sprites.
        dots_[n] = {{}, t, frame_, 255, false, px.size() * 4};
        Keep(px.size() * 4);
    }
    return t;
}

bool SdlRenderer::Blit(const std::shared_ptr<Sprite>& sprite, const SDL_FRect& dst, Color tint) {
    // Whole pixels let the sized picture be copied one to one. If there is none, the full-size
    // texture is scaled into the unrounded rectangle with the tint as modulation. False means that
    // neither could be had.
    const SDL_Rect r{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                     static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
    // Too small to show counts as drawn, so DrawImage does not put a plain fill in its place.
    if (r.w <= 0 || r.h <= 0) return true;
    if (const Tex t = SizedTexture(sprite, r.w, r.h, tint); t.texture) {
        // The colour is already in the picture, so modulating with it again would darken it twice;
        // only the opacity may still need it.
        PushCopy(t, r, 255, 255, 255, t.alphaMod, t.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    } else if (const Tex n = TextureOf(sprite); n.texture) {
        const uint8_t a = Byte(tint.a);
        PushCopyF(n, dst, Byte(tint.r), Byte(tint.g), Byte(tint.b), a,
                  n.opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    } else {
        return false;
    }
    return true;
}

int64_t SdlRenderer::OldestToKeep(size_t room) const {
    // Newest first: the entries that fit the budget (with `room` left) stay.
    std::vector<std::pair<int64_t, size_t>> uses;
    uses.reserve(texts_.size() + sized_.size() + dots_.size() + textures_.size());
    for (auto& [k, e] : texts_) uses.emplace_back(e.lastUsed, e.bytes);
    for (auto& [k, e] : sized_) uses.emplace_back(e.lastUsed, e.bytes);
    for (auto& [k, e] : dots_) uses.emplace_back(e.lastUsed, e.bytes);
    for (auto& [k, e] : textures_) uses.emplace_back(e.lastUsed, e.bytes);
    // Pairs compare by frame first, so the most recently used entries come first.
    std::sort(uses.begin(), uses.end(), std::greater<>());
    // The room asked for comes off the budget, stopping at zero because the sizes are unsigned.
    const size_t budget = CacheBudget() - std::min(room, CacheBudget());
    size_t kept = 0;
    for (const auto& [used, bytes] : uses) {
        // Entries used in the current frame stay whatever they cost. With frame_ 10, a budget of
        // 70 and entries of 40 (frame 9), 20 (frame 8) and 30 (frame 7), the third would make 90,
        // so 8 is returned and what was last used before frame 8 goes. Entries of the cut-off
        // frame go together, even those already counted.
        if (used < frame_ && kept + bytes > budget) return used + 1;
        kept += bytes;
    }
    // The lowest value means that everything fits: no entry is older than it.
    return std::numeric_limits<int64_t>::min();
}

void SdlRenderer::Evict(int64_t before, bool spriteGone) {
    // An entry the last frame drew may be named by its commands, kept for comparison: that frame
    // cannot be trusted any more (see Destroyed).
    auto destroy = [&](SDL_Texture* texture, int64_t used) {
        if (!texture) return;
        // While a frame is being listed, frame_ is already its number, so textures named by the
        // list before carry frame_ - 1, or frame_ if they were used again.
        if (used >= frame_ - 1) lostTexture_ = true;
        SDL_DestroyTexture(texture);
    };
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.lastUsed < before) {
            destroy(it->second.fill, it->second.lastUsed);
            destroy(it->second.outline, it->second.lastUsed);
            // A text's entry has one byte count for its fill and outline together, so it is
            // subtracted once.
            cachedBytes_ -= std::min(cachedBytes_, it->second.bytes);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    // Shared by the maps whose entries hold a single texture. With `gone` set, an entry whose
    // sprite has died goes too, however recently it was drawn.
    auto sweep = [&](auto& map, bool gone) {
        for (auto it = map.begin(); it != map.end();) {
            if (it->second.lastUsed < before || (gone && it->second.sprite.expired())) {
                destroy(it->second.texture, it->second.lastUsed);
                cachedBytes_ -= std::min(cachedBytes_, it->second.bytes);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(sized_, spriteGone);
    sweep(dots_, false);
    sweep(textures_, spriteGone);
}

// Grows with the area of the game screen, since pictures made at screen size grow with it: 1080 x
// 1920 has four times the pixels of 540 x 960 and gets four times kCacheBudgetBytes. Smaller
// screens keep the base amount.
size_t SdlRenderer::CacheBudget() const {
    constexpr double kBaseScreen = 540.0 * 960.0;
    const double screen = static_cast<double>(width_) * static_cast<double>(height_);
    return screen <= kBaseScreen
               ? kCacheBudgetBytes
               : static_cast<size_t>(static_cast<double>(kCacheBudgetBytes) * screen / kBaseScreen);
}

// Books a new entry. The bytes given must equal the count stored in the entry, because that is
// what is subtracted when it goes.
void SdlRenderer::Keep(size_t bytes) {
    ++picturesMade_;
    cachedBytes_ += bytes;
    peakCachedBytes_ = std::max(peakCachedBytes_, cachedBytes_);
}

// Evicts the least recently used entries until the newcomer fits, but nothing used in the current
// frame, so the cache may exceed its budget while a single frame needs more than that.
void SdlRenderer::MakeRoom(size_t bytes) {
    if (cachedBytes_ + bytes <= CacheBudget()) return;
    const int64_t before = OldestToKeep(bytes);
    if (before != std::numeric_limits<int64_t>::min()) Evict(before, false);
}

void SdlRenderer::DropUnused() {
    newSizesThisFrame_ = 0;
    // Entries not drawn for two seconds go; past the budget, the least recently drawn go first.
    const bool overBudget = cachedBytes_ > CacheBudget();
    // Ages are checked every 60th frame, so within the budget an unused entry goes 121 to 180
    // frames after its last use. Over the budget the sweep runs at once.
    if (frame_ % 60 != 0 && !overBudget) return;
    int64_t before = frame_ - 120;
    // The later limit wins, as everything before it goes: at frame 500 the age limit is 380, and a
    // budget cut at 450 replaces it. If everything fits, OldestToKeep returns the lowest value and
    // the age limit stands.
    if (overBudget) before = std::max(before, OldestToKeep(0));
    // After the frame is drawn and kept as the last one: only what it did not draw goes.
    Evict(before, true);
    // Fonts are needed only to make text pictures: one not used for as long is closed (every size
    // a shrinking text tries opens one). One that could not be opened stays noted.
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (it->second.font && it->second.lastUsed < frame_ - 120) {
            TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

// Opens each combination of file, size and weight once, under keys such as "a.ttf|24|b". A failure
// is stored as null, so that size is not tried again each frame, and reported_ keeps the message
// to one per file. The cache owns the font: DropUnused closes it when it has gone unused, so
// callers ask again instead of keeping the pointer.
TTF_Font* SdlRenderer::FontOf(const std::string& file, int px, bool bold) {
    const std::string key = file + "|" + std::to_string(px) + (bold ? "|b" : "");
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font;
    }
    TTF_Font* f = TTF_OpenFont(file.c_str(), px);
    if (!f) {
        if (!reported_[file]) {
            reported_[file] = true;
            Log::Error("Text: cannot open the font '" + file + "' (" + TTF_GetError() +
                       "); install fonts-dejavu-core. Texts in it are not drawn");
        }
    } else if (bold) {
        // SDL_ttf thickens the regular face itself, so callers ask for bold only when the font is
        // not a bold one already.
        TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
    fonts_[key] = {f, frame_};
    return f;
}

// Frame --------------------------------------------------------------------------------------------

namespace {
// Commands that stayed the same for this many frames may go into the cached picture; it is made
// again at most this often when what it holds changes.
constexpr int kStableFrames = 20;
constexpr int64_t kCacheRebuildFrames = 10;
// A cached picture is worth its copy only when it saves at least this many commands.
constexpr size_t kMinCached = 4;
// Changed parts are drawn apart unless joining two adds at most this many pixels; at most this
// many parts a frame.
constexpr int64_t kDirtySlack = 64 * 64;
constexpr size_t kMaxDirtyParts = 8;

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool SameFRect(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
// An empty rectangle adds nothing, so gathering can start from {0, 0, 0, 0} without pulling in the
// top left corner.
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}
}  // namespace

void SdlRenderer::FillBackground(World& world) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const SDL_Rect box = Letterbox(ow, oh);
    World* previous = World::CurrentOrNull();
    // ScreenBackground is not given a world, so this one is made current around the call and the
    // previous one put back.
    world.MakeCurrent();
    const Color bg = ScreenBackground();
    if (previous) previous->MakeCurrent();
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderFillRect(renderer_, &box);
    // The output no longer shows what prev_ describes, so the next Draw may not paint just the
    // differences.
    invalid_ = true;
}

// Returns false when the new list equals the last one and nothing was painted, true after
// painting. frame_ advances either way, because the ages of textures, fonts and the cached picture
// are counted in it.
bool SdlRenderer::Draw(World& world) {
    ++frame_;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    viewport_ = Letterbox(ow, oh);
    width_ = viewport_.w;
    height_ = viewport_.h;
    World* previous = World::CurrentOrNull();
    world.MakeCurrent();
    Screen::SetSize(width_, height_);
    // After a change of size the old pixels and rectangles mean nothing, so everything is painted
    // again, bars included.
    if (ow != outputW_ || oh != outputH_) {
        invalid_ = true;
        outputW_ = ow;
        outputH_ = oh;
    }

    // List the frame.
    next_.Clear();
    // Cleared before the listing, as making textures below may set it, and read right after.
    lostTexture_ = false;
    const Color bg = ScreenBackground();
    // The list starts with an opaque fill of the whole game screen, so a repaint from the
    // beginning leaves nothing of the old picture showing through.
    Cmd clear;
    clear.kind = Cmd::Kind::Fill;
    clear.blend = SDL_BLENDMODE_NONE;  // opaque: no blending needed
    clear.r = Byte(bg.r);
    clear.g = Byte(bg.g);
    clear.b = Byte(bg.b);
    clear.rect = {0, 0, width_, height_};
    next_.cmds.push_back(clear);

    // Commands are painted in the order they are listed: the world's items below kOverUi, then the
    // canvases, then the items at or above it.
    DrawWorld(world, false);
    std::vector<Canvas*> canvases;
    // A canvas nested in another is reached through its root's tree; collecting it here too would
    // draw it twice.
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (c->Enabled() && c->RootCanvas() == c) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->CreationOrder() < b->CreationOrder();
    });
    for (Canvas* c : canvases) DrawCanvasTree(c->Object(), c->ScaleFactor());
    DrawWorld(world, true);
    if (lostTexture_) invalid_ = true;

    // Compare it with the last frame.
    const size_t n = next_.cmds.size(), m = prev_.cmds.size();
    // Length of the equal run at the front. With an old list A B C D and a new one A X C D, common
    // is 1 and the tail found further down is 2, which leaves B and X as the change.
    size_t common = 0;
    while (common < n && common < m && Same(next_, common, prev_, common)) ++common;
    // Painting in parts relies on the last frame's pixels still being there. SDL does not promise
    // that in general after a frame is presented, so only the software renderer does it.
    const bool full = invalid_ || !software_;
    if (!invalid_ && common == n && n == m) {
        onlyPacedChanged_ = false;
        ages_.resize(n);
        // Nothing changed, so every command grows a frame older. The cap keeps the count from
        // overflowing in a long still scene.
        for (int& a : ages_) a = std::min(a + 1, 1 << 20);
        DropUnused();
        if (previous) previous->MakeCurrent();
        return false;
    }
    // What changed: the commands between the same leading and trailing runs, as they were and as
    // they are.
    size_t tail = 0;
    while (tail < n - common && tail < m - common && Same(next_, n - 1 - tail, prev_, m - 1 - tail)) ++tail;
    // Whether only paced sprites' commands differ: pairwise when as many commands changed as
    // were there, else every command of both runs.
    onlyPacedChanged_ = !invalid_;
    if (n == m) {
        for (size_t i = common; i < n - tail && onlyPacedChanged_; ++i)
            onlyPacedChanged_ = Same(next_, i, prev_, i) || (next_.cmds[i].paced && prev_.cmds[i].paced);
    } else {
        for (size_t i = common; i < n - tail && onlyPacedChanged_; ++i)
            onlyPacedChanged_ = next_.cmds[i].paced;
        for (size_t i = common; i < m - tail && onlyPacedChanged_; ++i)
            onlyPacedChanged_ = prev_.cmds[i].paced;
    }
    // With nothing to rely on, every age restarts at 0, and the check of cacheLen_ below drops the
    // cached picture.
    if (invalid_) common = 0;
    ages_.resize(n);
    // A change resets its own command and all that follow, even equal ones, because the cached
    // picture can hold only an unbroken run from the start of the list.
    for (size_t i = 0; i < n; ++i) ages_[i] = i < common ? std::min(ages_[i] + 1, 1 << 20) : 0;

    // The parts of the viewport that changed: the bounds of the changed commands, as they were
    // and as they are, gathered into a few rectangles (changes far apart, such as labels rising
    // over both ends of the board, are drawn again apart rather than with all between them).
    const SDL_Rect all{0, 0, width_, height_};
    dirty_.clear();
    if (full) {
        dirty_.push_back(all);
    } else {
        for (size_t i = common; i < n - tail; ++i) AddDirty(Bounds(next_, i));
        // The old places count as well: where a sprite has moved away, what lay beneath it must be
        // painted again.
        for (size_t i = common; i < m - tail; ++i) AddDirty(Bounds(prev_, i));
    }

    // The cached picture: dropped when what it holds changed or the viewport did; made (again)
    // from the commands that stayed the same for a while.
    if (cache_ && (cacheLen_ > common || cacheW_ != width_ || cacheH_ != height_)) DropCache();
    size_t stable = 0;
    while (stable < n && ages_[stable] >= kStableFrames) ++stable;
    // An existing picture is made again only for more than kMinCached further commands: one
    // holding 10 is replaced once 15 are stable.
    if (stable >= kMinCached && stable > cacheLen_ + (cacheLen_ ? kMinCached : 0) &&
        frame_ - cacheBuiltFrame_ >= kCacheRebuildFrames)
        BuildCache(stable);

    // Draw.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (full && (viewport_.w != ow || viewport_.h != oh)) {
        // Only the bars around the letterbox: the game screen is painted over in full.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        // Top, bottom, left and right. With the viewport {656, 0, 608, 1080} in 1920 x 1080 the
        // first two are empty and the others are 656 wide.
        const SDL_Rect bars[] = {
            {0, 0, ow, viewport_.y},
            {0, viewport_.y + viewport_.h, ow, oh - viewport_.y - viewport_.h},
            {0, viewport_.y, viewport_.x, viewport_.h},
            {viewport_.x + viewport_.w, viewport_.y, ow - viewport_.x - viewport_.w, viewport_.h}};
        for (const SDL_Rect& r : bars)
            if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);
    }
    SDL_RenderSetViewport(renderer_, &viewport_);
    // What lies beneath the last opaque command covering the screen cannot be seen, so painting
    // starts there. If that command comes later than the first one after the cached run, the
    // cached picture is hidden too and is not copied.
    size_t from = FirstVisible(next_, cacheLen_, n);
    const bool fromCache = cache_ && from == cacheLen_;
    if (!cache_) from = FirstVisible(next_, 0, n);
    // Bounds serve to pick the commands for each part. With a single part they are not needed:
    // every command from the start point runs and the clip rectangle cuts it.
    if (dirty_.size() > 1) {
        bounds_.resize(n);
        for (size_t i = from; i < n; ++i) bounds_[i] = Bounds(next_, i);
    }
    for (const SDL_Rect& dirty : dirty_) {
        // Each part is painted afresh from an opaque start (the cached picture or a command that
        // covers the screen), with the commands that reach into it.
        if (!full) SDL_RenderSetClipRect(renderer_, &dirty);
        if (fromCache) {
            SDL_SetTextureBlendMode(cache_, SDL_BLENDMODE_NONE);
            // Copies the whole picture by name, but in a partial repaint the clip rectangle limits
            // it to the dirty part.
            SDL_RenderCopy(renderer_, cache_, nullptr, &all);
        }
        for (size_t i = from; i < n; ++i)
            if (dirty_.size() == 1 || SDL_HasIntersection(&bounds_[i], &dirty)) Run(next_, i);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    invalid_ = false;
    // The painted list becomes the one to compare with, and the old one's storage is reused.
    // DropUnused comes after this, as the textures had to last until their commands had run.
    std::swap(prev_, next_);
    DropUnused();
    if (previous) previous->MakeCurrent();
    return true;
}

void SdlRenderer::AddDirty(SDL_Rect r) {
    const SDL_Rect all{0, 0, width_, height_};
    // Cut to the screen first, so something moving outside it causes no painting.
    if (!SDL_IntersectRect(&r, &all, &r)) return;
    auto area = [](const SDL_Rect& a) { return static_cast<int64_t>(a.w) * a.h; };
    // Joined with every part it overlaps or lies close to (their union adds little area).
    for (size_t k = 0; k < dirty_.size();) {
        const SDL_Rect joined = Union(dirty_[k], r);
        // Two 100 x 100 parts side by side with a gap of 20 have a union of 22000 pixels, less
        // than 20000 + 4096, and are joined; with a gap of 60 it is 26000 and they stay apart.
        if (area(joined) <= area(dirty_[k]) + area(r) + kDirtySlack) {
            r = joined;
            dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(k));
            // The joined rectangle is larger and may now reach parts already passed, so the search
            // starts over. It ends because each join removes a part.
            k = 0;
        } else {
            ++k;
        }
    }
    dirty_.push_back(r);
    if (dirty_.size() > kMaxDirtyParts) {  // too scattered: one rectangle around them all
        SDL_Rect u{0, 0, 0, 0};
        for (const SDL_Rect& d : dirty_) u = Union(u, d);
        dirty_.assign(1, u);
    }
}

void SdlRenderer::SceneChanged() {
    // The cached picture was painted from the old scene's commands. A new one is made once enough
    // commands have been stable again.
    DropCache();
    Evict(frame_, false);  // the last frame's list names only what it drew: that stays
}

// With cacheLen_ back at 0, Draw starts from the list itself. The picture's size is not part of
// cachedBytes_, so nothing is subtracted.
void SdlRenderer::DropCache() {
    if (cache_) SDL_DestroyTexture(cache_);
    cache_ = nullptr;
    cacheLen_ = 0;
}

// Paints the first `count` commands of next_ into a texture of the viewport's size. When that
// cannot be done there is simply no cached picture, and Draw runs all the commands instead.
void SdlRenderer::BuildCache(size_t count) {
    if (!SDL_RenderTargetSupported(renderer_)) return;
    if (!cache_ || cacheW_ != width_ || cacheH_ != height_) {
        DropCache();
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) {
            const Uint32 f = SDL_GetWindowPixelFormat(window);
            if (f != SDL_PIXELFORMAT_UNKNOWN && software_) format = f;  // copies without conversion
        }
        cache_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width_, height_);
        if (!cache_) return;
        cacheW_ = width_;
        cacheH_ = height_;
    }
    if (SDL_SetRenderTarget(renderer_, cache_) != 0) {
        DropCache();
        return;
    }
    // The commands' coordinates start at the game screen's corner, and so does this texture, so no
    // letterbox offset applies here. Draw sets the output's viewport afterwards.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The texture needs no clearing: the opening fill of the list covers it, so FirstVisible finds
    // an opaque command to start from.
    for (size_t i = FirstVisible(next_, 0, count); i < count; ++i) Run(next_, i);
    // Back to the output; without this the rest of the frame would be painted into the cached
    // picture.
    SDL_SetRenderTarget(renderer_, nullptr);
    cacheLen_ = count;
    cacheBuiltFrame_ = frame_;
}

// Searches backwards, so of several covering commands the last one wins. Without any, painting
// starts at `begin`.
size_t SdlRenderer::FirstVisible(const FrameList& f, size_t begin, size_t end) const {
    for (size_t i = end; i > begin; --i)
        if (CoversOpaque(f.cmds[i - 1], width_, height_)) return i - 1;
    return begin;
}

bool SdlRenderer::CoversOpaque(const Cmd& c, int w, int h) {
    // The blend mode stands for opacity here: commands are listed without blending only when their
    // pixels are solid at full opacity. Fills from PushFill blend, so they do not count as
    // covering even when their colour is solid.
    if (c.blend != SDL_BLENDMODE_NONE) return false;
    switch (c.kind) {
        case Cmd::Kind::Copy:
        case Cmd::Kind::Fill:
            return c.rect.x <= 0 && c.rect.y <= 0 && c.rect.x + c.rect.w >= w && c.rect.y + c.rect.h >= h;
        case Cmd::Kind::CopyF:
        case Cmd::Kind::FillF:
            return c.frect.x <= 0 && c.frect.y <= 0 && c.frect.x + c.frect.w >= w &&
                   c.frect.y + c.frect.h >= h;
        // Turned pictures and polygons are taken as not covering, which at worst paints something
        // hidden.
        default:
            return false;
    }
}

// Textures are compared by pointer, not by pixels, which holds because a texture's pixels are not
// changed once it is in a list. `paced` is left out, as it changes nothing on the screen.
bool SdlRenderer::Same(const FrameList& fa, size_t i, const FrameList& fb, size_t j) {
    const Cmd& a = fa.cmds[i];
    const Cmd& b = fb.cmds[j];
    if (a.kind != b.kind || a.blend != b.blend || a.texture != b.texture || a.r != b.r || a.g != b.g ||
        a.b != b.b || a.a != b.a)
        return false;
    switch (a.kind) {
        case Cmd::Kind::Copy:
            return SameRect(a.rect, b.rect) && SameRect(a.src, b.src);
        case Cmd::Kind::Fill:
            return SameRect(a.rect, b.rect);
        case Cmd::Kind::CopyEx:
            return SameRect(a.rect, b.rect) && a.angle == b.angle;
        case Cmd::Kind::CopyF:
        case Cmd::Kind::FillF:
            return SameFRect(a.frect, b.frect);
        case Cmd::Kind::Geometry: {
            // first and indexFirst are positions in each list's own arrays. They shift when an
            // earlier polygon gains or loses a corner, so the contents are compared and the
            // positions are not.
            if (a.count != b.count || a.indexCount != b.indexCount) return false;
            for (uint32_t k = 0; k < a.count; ++k) {
                const SDL_Vertex& va = fa.vertices[a.first + k];
                const SDL_Vertex& vb = fb.vertices[b.first + k];
                if (va.position.x != vb.position.x || va.position.y != vb.position.y ||
                    va.tex_coord.x != vb.tex_coord.x || va.tex_coord.y != vb.tex_coord.y ||
                    va.color.r != vb.color.r || va.color.g != vb.color.g || va.color.b != vb.color.b ||
                    va.color.a != vb.color.a)
                    return false;
            }
            return std::equal(fa.indices.begin() + a.indexFirst,
                              fa.indices.begin() + a.indexFirst + a.indexCount,
                              fb.indices.begin() + b.indexFirst);
        }
    }
    return false;
}

SDL_Rect SdlRenderer::Bounds(const FrameList& f, size_t i) {
    const Cmd& c = f.cmds[i];
    // Rounds outwards and adds a pixel on each side: 10.3 to 20.6 becomes 9 to 22. Bounds that are
    // too large cost a little painting, while bounds too small would leave remains of the old
    // picture.
    auto outer = [](float x0, float y0, float x1, float y1) {
        const int l = static_cast<int>(std::floor(x0)) - 1, t = static_cast<int>(std::floor(y0)) - 1;
        const int r = static_cast<int>(std::ceil(x1)) + 1, b = static_cast<int>(std::ceil(y1)) + 1;
        return SDL_Rect{l, t, r - l, b - t};
    };
    switch (c.kind) {
        case Cmd::Kind::Copy:
        case Cmd::Kind::Fill:
            return c.rect;
        case Cmd::Kind::CopyEx: {
            // Turned about its centre: within the circle through its corners.
            const float cx = c.rect.x + c.rect.w / 2.0f, cy = c.rect.y + c.rect.h / 2.0f;
            // A 30 x 40 picture has half sides 15 and 20 and so a radius of 25, which holds it at
            // any angle.
            const float rad = std::hypot(c.rect.w / 2.0f, c.rect.h / 2.0f);
            return outer(cx - rad, cy - rad, cx + rad, cy + rad);
        }
        case Cmd::Kind::CopyF:
        case Cmd::Kind::FillF:
            return outer(c.frect.x, c.frect.y, c.frect.x + c.frect.w, c.frect.y + c.frect.h);
        case Cmd::Kind::Geometry: {
            if (c.count == 0) return {0, 0, 0, 0};
            // Starts inside out, so the first corner sets all four limits.
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (uint32_t k = 0; k < c.count; ++k) {
                const SDL_FPoint p = f.vertices[c.first + k].position;
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
            return outer(x0, y0, x1, y1);
        }
    }
    return {0, 0, 0, 0};
}

void SdlRenderer::Run(const FrameList& f, size_t i) {
    const Cmd& c = f.cmds[i];
    // SDL keeps blend mode and modulation on the texture, and several commands may share one with
    // different values, so they are set before each use.
    if (c.texture) {
        SDL_SetTextureBlendMode(c.texture, c.blend);
        SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(c.texture, c.a);
    }
    switch (c.kind) {
        case Cmd::Kind::Copy:
            // An empty src stands for the whole texture; DrawSprite sets one for a sprite cut by
            // its clip area.
            SDL_RenderCopy(renderer_, c.texture, c.src.w > 0 ? &c.src : nullptr, &c.rect);
            break;
        case Cmd::Kind::CopyF:
            SDL_RenderCopyF(renderer_, c.texture, nullptr, &c.frect);
            break;
        case Cmd::Kind::CopyEx:
            // The null centre turns the picture about the middle of its rectangle, which Bounds
            // relies on.
            SDL_RenderCopyEx(renderer_, c.texture, nullptr, &c.rect, c.angle, nullptr, SDL_FLIP_NONE);
            break;
        case Cmd::Kind::Fill:
        case Cmd::Kind::FillF:
            SDL_SetRenderDrawBlendMode(renderer_, c.blend);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            if (c.kind == Cmd::Kind::Fill)
                SDL_RenderFillRect(renderer_, &c.rect);
            else
                SDL_RenderFillRectF(renderer_, &c.frect);
            break;
        case Cmd::Kind::Geometry:
            SDL_SetRenderDrawBlendMode(renderer_, c.blend);
            // The vertex pointer is moved to the command's first corner, so its indices count from
            // 0 whatever was listed before it.
            SDL_RenderGeometry(renderer_, c.texture, f.vertices.data() + c.first, static_cast<int>(c.count),
                               f.indices.data() + c.indexFirst, static_cast<int>(c.indexCount));
            break;
    }
}

// The returned reference points into next_.cmds, so it must be used before another command is
// pushed.
SdlRenderer::Cmd& SdlRenderer::PushCopyCommand(Cmd::Kind kind, const Tex& t, uint8_t r, uint8_t g, uint8_t b,
                                               uint8_t a, SDL_BlendMode blend) {
    Cmd& c = next_.cmds.emplace_back();
    c.kind = kind;
    c.texture = t.texture;
    c.r = r;
    c.g = g;
    c.b = b;
    c.a = a;
    c.blend = blend;
    return c;
}

void SdlRenderer::PushCopy(const Tex& t, const SDL_Rect& dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                           SDL_BlendMode blend) {
    PushCopyCommand(Cmd::Kind::Copy, t, r, g, b, a, blend).rect = dst;
}

void SdlRenderer::PushCopyF(const Tex& t, const SDL_FRect& dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                            SDL_BlendMode blend) {
    PushCopyCommand(Cmd::Kind::CopyF, t, r, g, b, a, blend).frect = dst;
}

void SdlRenderer::PushFill(const SDL_FRect& dst, SDL_Color col) {
    Cmd c;
    c.kind = Cmd::Kind::FillF;
    c.frect = dst;
    c.r = col.r;
    c.g = col.g;
    c.b = col.b;
    c.a = col.a;
    c.blend = SDL_BLENDMODE_BLEND;
    next_.cmds.push_back(c);
}

void SdlRenderer::DrawWorld(World& world, bool overUi) {
    const Camera* cam = Camera::Main();
    const float ortho = cam ? std::max(cam->orthographicSize, 0.01f) : 5.0f;
    // orthographicSize is half the visible height in world units: a screen 960 high with size 5
    // gives 96 pixels a unit. Its lower limit of 0.01 keeps this from dividing by zero.
    pixelsPerUnit_ = static_cast<float>(height_) / (2 * ortho);
    camera_ = cam ? cam->Object().Position().XY() : Vec2{0, 0};

    struct Item {
        int order;
        float z;
        uint64_t creation;
        SpriteRenderer* sprite;
        ParticleSystem* particles;
    };
    std::vector<Item> items;
    for (SpriteRenderer* sr : world.FindObjectsOfType<SpriteRenderer>())
        if (sr->Enabled() && sr->color.a > 0 && (sr->sortingOrder >= kOverUi) == overUi)
            items.push_back({sr->sortingOrder, sr->Object().Position().z, sr->CreationOrder(), sr, nullptr});
    for (ParticleSystem* ps : world.FindObjectsOfType<ParticleSystem>())
        if (ps->Enabled() && ps->ParticleCount() > 0 && (ps->sortingOrder >= kOverUi) == overUi)
            items.push_back({ps->sortingOrder, ps->Object().Position().z, ps->CreationOrder(), nullptr, ps});
    // Larger order and then larger z are painted later, so they lie on top. Creation order settles
    // ties, since std::sort promises none among equals and two items trading places would look
    // like a change in every frame.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z < b.z;
        return a.creation < b.creation;
    });
    for (const Item& i : items) {
        if (i.sprite) {
            const size_t first = next_.cmds.size();
            DrawSprite(*i.sprite);
            // A sprite may have pushed no command at all, so the mark goes on whatever was added
            // since `first`.
            if (i.sprite->pacedByOwner)
                for (size_t c = first; c < next_.cmds.size(); ++c) next_.cmds[c].paced = true;
        }
        if (i.particles) DrawParticles(*i.particles);
    }
}

void SdlRenderer::DrawSprite(SpriteRenderer& sr) {
    const Vec2 size = sr.DrawSize();
    const Vec2 pivot = sr.sprite ? sr.sprite->pivot : Vec2{0.5f, 0.5f};
    const Vec3 p = sr.Object().Position();
    const float w = size.x * pixelsPerUnit_, h = size.y * pixelsPerUnit_;
    // The camera's position falls on the middle of the screen, and y is flipped. At 96 pixels a
    // unit on 540 x 960 with the camera at the origin, (1, 2) lands on (366, 288).
    const float cx = width_ * 0.5f + (p.x - camera_.x) * pixelsPerUnit_;
    const float cy = height_ * 0.5f - (p.y - camera_.y) * pixelsPerUnit_;
    // The pivot is a fraction counted from the bottom left corner: (0.5, 0) sets the middle of the
    // sprite's bottom edge on its position, so the top is a full height above.
    SDL_FRect dst{cx - w * pivot.x, cy - h * (1 - pivot.y), w, h};
    if (dst.x > width_ || dst.y > height_ || dst.x + dst.w < 0 || dst.y + dst.h < 0) return;
    if (sr.Clipped()) {
        // The clip area in whole pixels of the game screen: only the part of the sprite inside
        // it is drawn (a piece of its texture), nothing when it lies wholly outside.
        const int left =
            static_cast<int>(std::lround(width_ * 0.5f + (sr.clipMin.x - camera_.x) * pixelsPerUnit_));
        const int right =
            static_cast<int>(std::lround(width_ * 0.5f + (sr.clipMax.x - camera_.x) * pixelsPerUnit_));
        // The clip area's larger y is its upper edge on the screen, so top comes from clipMax and
        // bottom from clipMin.
        const int top =
            static_cast<int>(std::lround(height_ * 0.5f - (sr.clipMax.y - camera_.y) * pixelsPerUnit_));
        const int bottom =
            static_cast<int>(std::lround(height_ * 0.5f - (sr.clipMin.y - camera_.y) * pixelsPerUnit_));
        const SDL_Rect clip{left, top, right - left, bottom - top};
        const SDL_Rect r{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                         static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
        SDL_Rect inside;
        if (!SDL_IntersectRect(&r, &clip, &inside)) return;
        // A sprite wholly inside the clip area takes the ordinary path below.
        if (inside.w != r.w || inside.h != r.h) {
            if (!sr.sprite) {
                PushFill({static_cast<float>(inside.x), static_cast<float>(inside.y),
                          static_cast<float>(inside.w), static_cast<float>(inside.h)},
                         {Byte(sr.color.r), Byte(sr.color.g), Byte(sr.color.b), Byte(sr.color.a)});
            } else if (const Tex t = SizedTexture(sr.sprite, r.w, r.h, sr.color); t.texture) {
                PushCopy(t, inside, 255, 255, 255, t.alphaMod,
                         t.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                // The picture has one pixel for each pixel of r, so the offset within r is the
                // offset in the texture: with r starting at x 100 and the clip at 130, src.x is
                // 30. This changes the command just pushed.
                next_.cmds.back().src = {inside.x - r.x, inside.y - r.y, inside.w, inside.h};
            }
            return;  // (without a texture this frame the cut sprite waits for the next)
        }
    }
    if (sr.sprite)
        Blit(sr.sprite, dst, sr.color);
    else
        PushFill(dst, {Byte(sr.color.r), Byte(sr.color.g), Byte(sr.color.b), Byte(sr.color.a)});
}

void SdlRenderer::DrawParticles(ParticleSystem& ps) {
    std::shared_ptr<Sprite> texture;
    Color tint = Color::White();
    bool additive = false;
    if (ps.material) {
        texture = ps.material->texture;
        tint = ps.material->color;
        additive = ps.material->additive;
    }
    for (const Particle& p : ps.Particles()) {
        const int s = static_cast<int>(std::lround(ps.SizeOf(p) * pixelsPerUnit_));
        if (s <= 0) continue;
        const float cx = width_ * 0.5f + (p.position.x - camera_.x) * pixelsPerUnit_;
        const float cy = height_ * 0.5f - (p.position.y - camera_.y) * pixelsPerUnit_;
        const SDL_Rect dst{static_cast<int>(std::lround(cx - s * 0.5f)),
                           static_cast<int>(std::lround(cy - s * 0.5f)), s, s};
        if (dst.x > width_ || dst.y > height_ || dst.x + s < 0 || dst.y + s < 0) continue;
        // The picture is made untinted, so particles of one size can share it and each one's
        // colour is applied as modulation when it is drawn.
        Tex t = texture ? SizedTexture(texture, s, s, Color::White()) : Tex{DotTexture(s)};
        // Without a picture of this size for now, the full-size texture is scaled into the square.
        if (!t.texture && texture) t = TextureOf(texture);
        if (!t.texture) continue;
        const Color c = ps.ColorOf(p);
        PushCopy(t, dst, Byte(c.r * tint.r), Byte(c.g * tint.g), Byte(c.b * tint.b), Byte(c.a * tint.a),
                 additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        // The software renderer rotates through a temporary surface per copy: too slow for
        // dozens of particles a frame, so it draws them upright.
        if (p.rotation != 0 && !software_) {
            next_.cmds.back().kind = Cmd::Kind::CopyEx;
            // SDL turns clockwise for positive angles, while p.rotation counts the other way.
            next_.cmds.back().angle = -p.rotation;
        }
    }
}

// Canvases -----------------------------------------------------------------------------------------

SDL_FRect SdlRenderer::CanvasToScreen(float x, float y, float w, float h, float scale) const {
    // Shrinks towards the pressed button's centre, still in canvas units: with the centre at 100,
    // a left edge at 60 moves to 100 - 40 * 0.93 = 62.8.
    if (pressScale_ != 1) {
        x = pressCentre_.x + (x - pressCentre_.x) * pressScale_;
        y = pressCentre_.y + (y - pressCentre_.y) * pressScale_;
        w *= pressScale_;
        h *= pressScale_;
    }
    // Canvas y is the bottom edge counted upwards, while SDL wants the top edge counted downwards:
    // with height 960, scale 2, y 10 and h 50 it is 960 - 120 = 840.
    return {x * scale, static_cast<float>(height_) - (y + h) * scale, w * scale, h * scale};
}

void SdlRenderer::DrawCanvasTree(SceneObject& o, float scale) {
    if (!o.ActiveInHierarchy()) return;
    // A button held down sinks a little (with its caption) as well as darkening.
    const float outerScale = pressScale_;
    const Vec2 outerCentre = pressCentre_;
    // The press starts only where none is in force, so a pressed button inside another does not
    // shrink twice.
    if (const Button* button = o.GetComponent<Button>(); button && button->Pressed() && pressScale_ == 1)
        if (const RectTransform* rect = o.Rect()) {
            const RectF r = rect->CanvasRect();
            pressScale_ = 0.93f;
            pressCentre_ = {r.x + r.width / 2, r.y + r.height / 2};
        }
    DrawCanvasChildren(o, scale);
    // Put back once the subtree is listed, so the button's siblings keep their size.
    pressScale_ = outerScale;
    pressCentre_ = outerCentre;
}

void SdlRenderer::DrawCanvasChildren(SceneObject& o, float scale) {
    // The object's own components come before its children, so children are painted over their
    // parent. A disabled component is passed over, but the children are still visited.
    for (auto& c : o.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* image = dynamic_cast<Image*>(c.get()))
            DrawImage(*image, scale);
        else if (auto* text = dynamic_cast<Text*>(c.get()))
            DrawText(*text, scale);
    }
    for (SceneObject* child : o.Children()) DrawCanvasTree(*child, scale);
}

void SdlRenderer::DrawImage(Image& image, float scale) {
    RectTransform* rect = image.Object().Rect();
    if (!rect) return;
    Color c = image.DrawColor();
    c.a *= CanvasGroup::AlphaOf(image.Object());
    if (c.a <= 0) return;
    RectF r = rect->CanvasRect();
    // Only a filled image draws the sprite's own texture; the others draw it at their size.
    const bool hasSprite = image.sprite && image.sprite->width > 0 && image.sprite->height > 0;
    SDL_Texture* t =
        hasSprite && image.type == Image::Type::Filled ? TextureOf(image.sprite).texture : nullptr;
    if (hasSprite && (t || image.type != Image::Type::Filled) && image.preserveAspect && r.height > 0) {
        const float want = static_cast<float>(image.sprite->width) / image.sprite->height;
        // A square sprite in a 200 x 100 box has want = 1 and the box 2, so the width becomes 100.
        // The pivot shares out the spare 100: a pivot.x of 0.5 moves the left edge by 50.
        if (r.width / r.height > want) {
            const float w = r.height * want;
            r.x += (r.width - w) * rect->pivot.x;
            r.width = w;
        } else {
            const float h = r.width / want;
            r.y += (r.height - h) * rect->pivot.y;
            r.height = h;
        }
    }
    const SDL_FRect dst = CanvasToScreen(r.x, r.y, r.width, r.height, scale);
    if (dst.w <= 0 || dst.h <= 0) return;
    const SDL_Color color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    if (image.type == Image::Type::Filled) {
        const std::vector<Vec2> poly = image.FillPolygon();
        // Fewer than three corners enclose no area, so nothing is listed.
        if (poly.size() < 3) return;
        Cmd g;
        g.kind = Cmd::Kind::Geometry;
        g.texture = t;
        // The start positions are noted before the corners and indices are appended.
        g.first = static_cast<uint32_t>(next_.vertices.size());
        g.count = static_cast<uint32_t>(poly.size());
        g.indexFirst = static_cast<uint32_t>(next_.indices.size());
        for (Vec2 p : poly)
            next_.vertices.push_back(
                {{dst.x + p.x * dst.w, dst.y + (1 - p.y) * dst.h}, color, {p.x, 1 - p.y}});
        // A fan around corner 0: five corners give the triangles 0 1 2, 0 2 3 and 0 3 4. The
        // outline must be such that corner 0 sees all the others, or the triangles would reach
        // outside it.
        for (size_t i = 1; i + 1 < poly.size(); ++i) {
            next_.indices.push_back(0);
            next_.indices.push_back(static_cast<int>(i));
            next_.indices.push_back(static_cast<int>(i + 1));
        }
        g.indexCount = static_cast<uint32_t>(next_.indices.size()) - g.indexFirst;
        next_.cmds.push_back(g);
        return;
    }
    // The plain colour stands in both for an image without a sprite and for one whose picture
    // could not be made.
    if (!hasSprite || !Blit(image.sprite, dst, c)) PushFill(dst, color);
}

int SdlRenderer::FittedPx(Text& text, float scale, const std::string& file, const SDL_FRect& box) {
    const int asked = std::max(4, static_cast<int>(std::lround(text.fontSize * scale)));
    if (!text.bestFit) return asked;
    // The smallest size may not exceed the asked one, or the search below would have no range: a
    // minimum of 50 with 45 asked gives 45.
    const int least = std::clamp(static_cast<int>(std::lround(text.minFontSize * scale)), 4, asked);
    const bool bold = text.bold && !(text.font && text.font->bold);
    const int boxW = static_cast<int>(box.w), boxH = static_cast<int>(box.h);
    // Names everything the measuring depends on, so a changed text or box is measured anew.
    // Measuring may render the text once for each size tried, which is too much to repeat every
    // frame.
    const std::string key = file + "|" + std::to_string(bold) + "|" + std::to_string(asked) + "|" +
                            std::to_string(least) + "|" + std::to_string(boxW) + "x" + std::to_string(boxH) +
                            "|" + std::to_string(text.wrap) + "|" + std::to_string(text.outlineColor.a > 0) +
                            "|" + text.text;
    if (auto it = fitted_.find(key); it != fitted_.end()) return it->second;
    // Words, so that no size is taken at which a word alone is wider than the box.
    std::vector<std::string> words;
    std::string word;
    // The added space ends the last word, which would otherwise not be collected.
    for (char ch : text.text + " ") {
        if (ch == ' ' || ch == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += ch;
        }
    }
    auto fits = [&](int px) {
        TTF_Font* font = FontOf(file, px, bold);
        if (!font) return true;  // nothing to measure with: the asked size
        // The outline widens the text on both sides: at 28 px it is 2 pixels thick and adds 4. The
        // thickness must follow the same rule as in PreparedText, or a text that fits here would
        // be drawn too large.
        const int outline = text.outlineColor.a > 0 ? 2 * std::max(1, px / 14) : 0;
        int w = 0, h = 0;
        for (const std::string& each : words) {
            if (TTF_SizeUTF8(font, each.c_str(), &w, &h) != 0 || w + outline > boxW) return false;
        }
        if (text.wrap) {
            // The height of wrapped text depends on where its lines break, so it is taken from a
            // real rendering that is freed at once.
            SDL_Surface* s =
                TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(), SDL_Color{255, 255, 255, 255},
                                               static_cast<Uint32>(std::max(1, boxW)));
            if (!s) return true;
            w = s->w;
            h = s->h;
            SDL_FreeSurface(s);
        } else if (TTF_SizeUTF8(font, text.text.c_str(), &w, &h) != 0) {
            return true;
        }
        return w + outline <= boxW && h + outline <= boxH;
    };
    // Goes down one pixel at a time and stops at the least size even if the text does not fit
    // there, so a long text can still overflow its box.
    int px = asked;
    while (px > least && !fits(px)) --px;
    fitted_[key] = px;
    return px;
}

SdlRenderer::TextEntry* SdlRenderer::PreparedText(Text& text, const std::string& file, int px, int wrap) {
    TTF_Font* font = FontOf(file, px, text.bold && !(text.font && text.font->bold));
    if (!font) return nullptr;
    const Color c = text.DrawColor();
    const int column = static_cast<int>(text.alignment) % 3;  // left, centre, right
    // About a fourteenth of the size, but at least one pixel: 42 px gives 3, and 10 px gives 1.
    const int outlinePx = text.outlineColor.a > 0 ? std::max(1, px / 14) : 0;
    // Colours are baked into the glyph textures (only opacity is modulated when drawing), so the
    // software renderer blends them without per-pixel colour work.
    const SDL_Color fillColor{Byte(c.r), Byte(c.g), Byte(c.b), 255};
    const SDL_Color lineColor{Byte(text.outlineColor.r), Byte(text.outlineColor.g), Byte(text.outlineColor.b),
                              255};
    char colours[32];
    std::snprintf(colours, sizeof colours, "%02x%02x%02x%02x%02x%02x", fillColor.r, fillColor.g, fillColor.b,
                  lineColor.r, lineColor.g, lineColor.b);
    // Opacity is not in the key, so a fading text keeps using the same pictures.
    const std::string key = file + "|" + std::to_string(px) + "|" + std::to_string(text.bold) + "|" +
                            std::to_string(outlinePx) + "|" + std::to_string(column) + "|" +
                            std::to_string(wrap) + "|" + colours + "|" + text.text;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextEntry e;
        // Alignment is kept on the font, which texts with other alignments share, so it is set
        // before each rendering.
        TTF_SetFontWrappedAlign(font, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                    : TTF_WRAPPED_ALIGN_RIGHT);
        auto make = [&](SDL_Color colour) -> SDL_Texture* {
            SDL_Surface* s =
                TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(), colour, static_cast<Uint32>(wrap));
            if (!s) return nullptr;
            SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
            if (tex) {
                SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
                // The larger of fill and outline, so with an outline the entry has the size of the
                // outlined text.
                e.w = std::max(e.w, s->w);
                e.h = std::max(e.h, s->h);
                e.bytes += static_cast<size_t>(s->w) * s->h * 4;
            }
            SDL_FreeSurface(s);
            return tex;
        };
        e.fill = make(fillColor);
        if (outlinePx > 0) {
            TTF_SetFontOutline(font, outlinePx);
            e.outline = make(lineColor);
            // The font is shared and cached, so a thickness left on it would show in the next text
            // that uses it.
            TTF_SetFontOutline(font, 0);
        }
        e.outlinePx = outlinePx;
        // The size is known only after rendering, so room is made afterwards. The entry is not in
        // the map yet and cannot be evicted by this.
        MakeRoom(e.bytes);
        Keep(e.bytes);
        it = texts_.emplace(key, e).first;
    }
    it->second.lastUsed = frame_;
    // A text that failed to render keeps its entry with a null fill, so it is not tried again on
    // each call. The returned pointer is good until the entry is evicted.
    return it->second.fill ? &it->second : nullptr;
}

// Takes the same steps as DrawText up to the picture, so the size reported is the size drawn, and
// the picture is already cached when the text is drawn. Empty without a canvas, a text or a usable
// font.
std::optional<SdlRenderer::TextLayout> SdlRenderer::LayoutOf(Text& text) {
    RectTransform* rect = text.Object().Rect();
    Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas || text.text.empty()) return std::nullopt;
    const float scale = canvas->ScaleFactor();
    const std::string file = text.font ? text.font->file : FontFolder() + "/DejaVuSans.ttf";
    const RectF r = rect->CanvasRect();
    const SDL_FRect box = CanvasToScreen(r.x, r.y, r.width, r.height, scale);
    const int px = FittedPx(text, scale, file, box);
    TextEntry* e = PreparedText(text, file, px, text.wrap ? std::max(1, static_cast<int>(box.w)) : 0);
    if (!e) return std::nullopt;
    return TextLayout{px, e->w, e->h};
}

void SdlRenderer::DrawText(Text& text, float scale) {
    RectTransform* rect = text.Object().Rect();
    if (!rect || text.text.empty()) return;
    Color c = text.DrawColor();
    const float groupAlpha = CanvasGroup::AlphaOf(text.Object());
    c.a *= groupAlpha;
    if (c.a <= 0) return;
    const std::string file = text.font ? text.font->file : FontFolder() + "/DejaVuSans.ttf";
    const RectF r = rect->CanvasRect();
    const SDL_FRect box = CanvasToScreen(r.x, r.y, r.width, r.height, scale);
    const int px = FittedPx(text, scale, file, box);
    const int wrap = text.wrap ? std::max(1, static_cast<int>(box.w)) : 0;
    const int column = static_cast<int>(text.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(text.alignment) / 3;     // upper, middle, lower
    TextEntry* entry = PreparedText(text, file, px, wrap);
    if (!entry) return;
    TextEntry& e = *entry;
    int fw = 0, fh = 0;
    // The fill's own size is asked for, because e.w and e.h may be the outline's.
    SDL_QueryTexture(e.fill, nullptr, nullptr, &fw, &fh);
    const float w = static_cast<float>(e.w), h = static_cast<float>(e.h);
    float x = box.x, y = box.y;
    // The whole block is placed in the box by its alignment: w 80 in a box at 10 that is 200 wide
    // starts at 10 + 60 = 70 when centred.
    if (column == 1) x = box.x + (box.w - w) / 2;
    if (column == 2) x = box.x + box.w - w;
    if (row == 1) y = box.y + (box.h - h) / 2;
    if (row == 2) y = box.y + box.h - h;
    x = std::round(x);
    y = std::round(y);
    // Listed before the fill, so the letters are painted over it.
    if (e.outline)
        PushCopyF({e.outline}, {x, y, w, h}, 255, 255, 255,
                  Byte(text.outlineColor.a * text.Tint().a * groupAlpha), SDL_BLENDMODE_BLEND);
    const float inset = static_cast<float>(e.outlinePx);
    // The outlined picture is larger by its thickness on each side, so the fill moves in by that
    // much to sit in its middle.
    PushCopyF({e.fill}, {x + inset, y + inset, static_cast<float>(fw), static_cast<float>(fh)}, 255, 255, 255,
              Byte(c.a), SDL_BLENDMODE_BLEND);
}

bool SdlRenderer::SavePng(const std::string& path) {
#ifdef __EMSCRIPTEN__
    // The page has no PNG writer (SDL2_image is not part of the web build): the browser takes
    // the page's screenshots.
    Log::Error("Screenshot: cannot write '" + path + "': the web build writes no PNG files");
    return false;
#else
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    // Reads the whole output, bars included, as it stands now. It belongs after Draw and before
    // the frame is presented, since SDL does not promise the contents afterwards.
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (ok) ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Error("Screenshot: cannot write '" + path + "': " + SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
#endif
}

}  // namespace engine
