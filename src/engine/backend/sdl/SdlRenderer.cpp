#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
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

constexpr float kAspect = 9.0f / 16.0f;

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

void SetTint(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(t, Byte(c.a));
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0)
            Log::Error(std::string("Text: SDL_ttf did not start: ") + TTF_GetError());
        else
            ttfStarted_ = true;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, e] : texts_) {
        if (e.fill) SDL_DestroyTexture(e.fill);
        if (e.outline) SDL_DestroyTexture(e.outline);
    }
    for (auto& [key, e] : textures_) SDL_DestroyTexture(e.texture);
    for (auto& [key, e] : sized_) SDL_DestroyTexture(e.texture);
    for (auto& [key, e] : dots_) SDL_DestroyTexture(e.texture);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

SDL_Rect SdlRenderer::Letterbox(int w, int h) {
    int vw = w, vh = static_cast<int>(std::lround(w / kAspect));
    if (vh > h) {
        vh = h;
        vw = static_cast<int>(std::lround(h * kAspect));
    }
    return {(w - vw) / 2, (h - vh) / 2, vw, vh};
}

// Textures -----------------------------------------------------------------------------------------

SDL_Texture* SdlRenderer::MakeTexture(const std::vector<uint32_t>& rgba, int w, int h) {
    // The output surfaces are ARGB8888: the same layout lets SDL blend without conversion.
    std::vector<uint32_t> argb(rgba.size());
    for (size_t i = 0; i < rgba.size(); ++i) argb[i] = (rgba[i] >> 8) | (rgba[i] << 24);
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

SDL_Texture* SdlRenderer::TextureOf(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite || sprite->width <= 0 || sprite->height <= 0) return nullptr;
    auto it = textures_.find(sprite.get());
    if (it != textures_.end()) {
        if (!it->second.sprite.expired()) {
            it->second.lastUsed = frame_;
            return it->second.texture;
        }
        SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
    }
    const auto& pixels = sprite->Pixels();
    if (pixels.size() != static_cast<size_t>(sprite->width) * sprite->height) return nullptr;
    SDL_Texture* t = MakeTexture(pixels, sprite->width, sprite->height);
    if (t) textures_[sprite.get()] = {sprite, t, frame_};
    return t;
}

SDL_Texture* SdlRenderer::SizedTexture(const std::shared_ptr<Sprite>& sprite, int w, int h, Color tint) {
    if (!sprite || w <= 0 || h <= 0 || w > 2048 || h > 2048) return nullptr;
    // The colour picks the picture; the opacity is baked in while it stays the same (a plain copy,
    // the software renderer's fast path). Once another opacity is asked for (a fade), the picture
    // is made again at full opacity and drawn with alpha modulation from then on, instead of
    // making and keeping one picture for every step of the fade.
    const uint8_t alpha = Byte(tint.a);
    const uint32_t tintKey = (static_cast<uint32_t>(Byte(tint.r)) << 24) |
                             (static_cast<uint32_t>(Byte(tint.g)) << 16) |
                             (static_cast<uint32_t>(Byte(tint.b)) << 8) | 0xFFu;
    const SizeKey key{sprite.get(), w, h, tintKey};
    auto it = sized_.find(key);
    if (it != sized_.end()) {
        TextureEntry& e = it->second;
        if (!e.sprite.expired() && (e.bakedAlpha == alpha || e.bakedAlpha == 255)) {
            e.lastUsed = frame_;
            SDL_SetTextureAlphaMod(e.texture, e.bakedAlpha == alpha ? 255 : alpha);
            return e.texture;
        }
        const bool fading = !e.sprite.expired();
        SDL_DestroyTexture(e.texture);
        sized_.erase(it);
        if (fading) return MakeSizedTexture(sprite, w, h, tintKey, 255, alpha);
    }
    return MakeSizedTexture(sprite, w, h, tintKey, alpha, 255);
}

SDL_Texture* SdlRenderer::MakeSizedTexture(const std::shared_ptr<Sprite>& sprite, int w, int h,
                                           uint32_t tintKey, uint8_t bakedAlpha, uint8_t alphaMod) {
    const SizeKey key{sprite.get(), w, h, tintKey};
    tintKey = (tintKey & 0xFFFFFF00u) | bakedAlpha;
    // A sprite whose size keeps changing (a pulse) is drawn scaled instead of filling the cache.
    if (newSizesThisFrame_ >= 48) return nullptr;
    ++newSizesThisFrame_;
    std::vector<uint32_t> px;
    if (sprite->rasteriseAt) {
        sprite->rasteriseAt(w, h, px);
    } else {
        const auto& src = sprite->Pixels();
        if (src.size() != static_cast<size_t>(sprite->width) * sprite->height) return nullptr;
        px.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)  // nearest sample: pixel art made in code
            for (int x = 0; x < w; ++x)
                px[static_cast<size_t>(y) * w + x] =
                    src[static_cast<size_t>(y * sprite->height / h) * sprite->width + x * sprite->width / w];
    }
    if (tintKey != 0xFFFFFFFFu) {
        const uint32_t tr = tintKey >> 24, tg = (tintKey >> 16) & 0xFF, tb = (tintKey >> 8) & 0xFF,
                       ta = tintKey & 0xFF;
        for (uint32_t& p : px) {
            const uint32_t r = (p >> 24) * tr / 255, g = ((p >> 16) & 0xFF) * tg / 255,
                           b = ((p >> 8) & 0xFF) * tb / 255, a = (p & 0xFF) * ta / 255;
            p = (r << 24) | (g << 16) | (b << 8) | a;
        }
    }
    SDL_Texture* t = MakeTexture(px, w, h);
    if (!t) return nullptr;
    sized_[key] = {sprite, t, frame_, bakedAlpha};
    SDL_SetTextureAlphaMod(t, alphaMod);
    return t;
}

SDL_Texture* SdlRenderer::DotTexture(int n) {
    n = std::clamp(n, 1, 256);
    if (auto it = dots_.find(n); it != dots_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    std::vector<uint32_t> px(static_cast<size_t>(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = std::hypot(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f) / (n / 2.0f);
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            px[static_cast<size_t>(y) * n + x] = 0xFFFFFF00u | Byte(a * a * (3 - 2 * a));
        }
    SDL_Texture* t = MakeTexture(px, n, n);
    if (t) dots_[n] = {{}, t, frame_};
    return t;
}

void SdlRenderer::Blit(const std::shared_ptr<Sprite>& sprite, const SDL_FRect& dst, Color tint) {
    const SDL_Rect r{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                     static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
    if (r.w <= 0 || r.h <= 0) return;
    if (SDL_Texture* t = SizedTexture(sprite, r.w, r.h, tint)) {
        SDL_RenderCopy(renderer_, t, nullptr, &r);
    } else if (SDL_Texture* n = TextureOf(sprite)) {
        SetTint(n, tint);
        SDL_RenderCopyF(renderer_, n, nullptr, &dst);
    }
}

void SdlRenderer::DropUnused() {
    newSizesThisFrame_ = 0;
    if (frame_ % 60 != 0) return;
    auto old = [this](int64_t used) { return frame_ - used > 120; };
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (old(it->second.lastUsed)) {
            if (it->second.fill) SDL_DestroyTexture(it->second.fill);
            if (it->second.outline) SDL_DestroyTexture(it->second.outline);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = sized_.begin(); it != sized_.end();) {
        if (old(it->second.lastUsed) || it->second.sprite.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = sized_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = dots_.begin(); it != dots_.end();) {
        if (old(it->second.lastUsed)) {
            SDL_DestroyTexture(it->second.texture);
            it = dots_.erase(it);
        } else {
            ++it;
        }
    }
}

TTF_Font* SdlRenderer::FontOf(const std::string& file, int px, bool bold) {
    const std::string key = file + "|" + std::to_string(px) + (bold ? "|b" : "");
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file.c_str(), px);
    if (!f) {
        if (!reported_[file]) {
            reported_[file] = true;
            Log::Error("Text: cannot open the font '" + file + "' (" + TTF_GetError() +
                       "); install fonts-dejavu-core. Texts in it are not drawn");
        }
    } else if (bold) {
        TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
    fonts_[key] = f;
    return f;
}

// Frame --------------------------------------------------------------------------------------------

void SdlRenderer::Draw(World& world) {
    ++frame_;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    viewport_ = Letterbox(ow, oh);
    width_ = viewport_.w;
    height_ = viewport_.h;
    World* previous = World::CurrentOrNull();
    world.MakeCurrent();
    Screen::SetSize(width_, height_);

    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderSetViewport(renderer_, &viewport_);
    Color bg{0.1f, 0.1f, 0.15f, 1};
    const Camera* cam = Camera::Main();
    if (cam) bg = cam->backgroundColor;
    SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);  // opaque: no blending needed
    SDL_Rect all{0, 0, width_, height_};
    SDL_RenderFillRect(renderer_, &all);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    DrawWorld(world, false);

    std::vector<Canvas*> canvases;
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (c->Enabled() && c->RootCanvas() == c) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->CreationOrder() < b->CreationOrder();
    });
    for (Canvas* c : canvases) DrawCanvasTree(c->Object(), c->ScaleFactor());
    DrawWorld(world, true);

    SDL_RenderSetViewport(renderer_, nullptr);
    DropUnused();
    if (previous) previous->MakeCurrent();
}

void SdlRenderer::DrawWorld(World& world, bool overUi) {
    const Camera* cam = Camera::Main();
    const float ortho = cam ? std::max(cam->orthographicSize, 0.01f) : 5.0f;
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
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z < b.z;
        return a.creation < b.creation;
    });
    for (const Item& i : items) {
        if (i.sprite) DrawSprite(*i.sprite);
        if (i.particles) DrawParticles(*i.particles);
    }
}

void SdlRenderer::DrawSprite(SpriteRenderer& sr) {
    const Vec2 size = sr.DrawSize();
    const Vec2 pivot = sr.sprite ? sr.sprite->pivot : Vec2{0.5f, 0.5f};
    const Vec3 p = sr.Object().Position();
    const float w = size.x * pixelsPerUnit_, h = size.y * pixelsPerUnit_;
    const float cx = width_ * 0.5f + (p.x - camera_.x) * pixelsPerUnit_;
    const float cy = height_ * 0.5f - (p.y - camera_.y) * pixelsPerUnit_;
    SDL_FRect dst{cx - w * pivot.x, cy - h * (1 - pivot.y), w, h};
    if (dst.x > width_ || dst.y > height_ || dst.x + dst.w < 0 || dst.y + dst.h < 0) return;
    if (sr.sprite) {
        Blit(sr.sprite, dst, sr.color);
    } else {
        SDL_SetRenderDrawColor(renderer_, Byte(sr.color.r), Byte(sr.color.g), Byte(sr.color.b),
                               Byte(sr.color.a));
        SDL_RenderFillRectF(renderer_, &dst);
    }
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
        SDL_Texture* t = texture ? SizedTexture(texture, s, s, Color::White()) : DotTexture(s);
        if (!t && texture) t = TextureOf(texture);
        if (!t) continue;
        const Color c = ps.ColorOf(p);
        SetTint(t, {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
        SDL_SetTextureBlendMode(t, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        // The software renderer rotates through a temporary surface per copy: too slow for
        // dozens of particles a frame, so it draws them upright.
        if (p.rotation != 0 && !software_)
            SDL_RenderCopyEx(renderer_, t, nullptr, &dst, -p.rotation, nullptr, SDL_FLIP_NONE);
        else
            SDL_RenderCopy(renderer_, t, nullptr, &dst);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
}

// Canvases -----------------------------------------------------------------------------------------

SDL_FRect SdlRenderer::CanvasToScreen(float x, float y, float w, float h, float scale) const {
    if (pressScale_ != 1) {
        x = pressCentre_.x + (x - pressCentre_.x) * pressScale_;
        y = pressCentre_.y + (y - pressCentre_.y) * pressScale_;
        w *= pressScale_;
        h *= pressScale_;
    }
    return {x * scale, static_cast<float>(height_) - (y + h) * scale, w * scale, h * scale};
}

void SdlRenderer::DrawCanvasTree(SceneObject& o, float scale) {
    if (!o.ActiveInHierarchy()) return;
    // A button held down sinks a little (with its caption) as well as darkening.
    const float outerScale = pressScale_;
    const Vec2 outerCentre = pressCentre_;
    if (const Button* button = o.GetComponent<Button>(); button && button->Pressed() && pressScale_ == 1)
        if (const RectTransform* rect = o.Rect()) {
            const RectF r = rect->CanvasRect();
            pressScale_ = 0.93f;
            pressCentre_ = {r.x + r.width / 2, r.y + r.height / 2};
        }
    DrawCanvasChildren(o, scale);
    pressScale_ = outerScale;
    pressCentre_ = outerCentre;
}

void SdlRenderer::DrawCanvasChildren(SceneObject& o, float scale) {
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
    SDL_Texture* t = TextureOf(image.sprite);
    if (t && image.preserveAspect && image.sprite->height > 0 && r.height > 0) {
        const float want = static_cast<float>(image.sprite->width) / image.sprite->height;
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
        if (poly.size() < 3) return;
        std::vector<SDL_Vertex> v;
        v.reserve(poly.size());
        for (Vec2 p : poly)
            v.push_back({{dst.x + p.x * dst.w, dst.y + (1 - p.y) * dst.h}, color, {p.x, 1 - p.y}});
        std::vector<int> idx;
        for (size_t i = 1; i + 1 < v.size(); ++i) {
            idx.push_back(0);
            idx.push_back(static_cast<int>(i));
            idx.push_back(static_cast<int>(i + 1));
        }
        if (t) SetTint(t, Color::White());
        SDL_RenderGeometry(renderer_, t, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
        return;
    }
    if (t) {
        Blit(image.sprite, dst, c);
    } else {
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &dst);
    }
}

void SdlRenderer::DrawText(Text& text, float scale) {
    RectTransform* rect = text.Object().Rect();
    if (!rect || text.text.empty()) return;
    Color c = text.DrawColor();
    const float groupAlpha = CanvasGroup::AlphaOf(text.Object());
    c.a *= groupAlpha;
    if (c.a <= 0) return;
    const std::string file = text.font ? text.font->file : FontFolder() + "/DejaVuSans.ttf";
    const int px = std::max(4, static_cast<int>(std::lround(text.fontSize * scale)));
    TTF_Font* font = FontOf(file, px, text.bold && !(text.font && text.font->bold));
    if (!font) return;
    const RectF r = rect->CanvasRect();
    const SDL_FRect box = CanvasToScreen(r.x, r.y, r.width, r.height, scale);
    const int wrap = text.wrap ? std::max(1, static_cast<int>(box.w)) : 0;
    const int column = static_cast<int>(text.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(text.alignment) / 3;     // upper, middle, lower
    const int outlinePx = text.outlineColor.a > 0 ? std::max(1, px / 14) : 0;
    // Colours are baked into the glyph textures (only opacity is modulated when drawing), so the
    // software renderer blends them without per-pixel colour work.
    const SDL_Color fillColor{Byte(c.r), Byte(c.g), Byte(c.b), 255};
    const SDL_Color lineColor{Byte(text.outlineColor.r), Byte(text.outlineColor.g), Byte(text.outlineColor.b),
                              255};
    char colours[32];
    std::snprintf(colours, sizeof colours, "%02x%02x%02x%02x%02x%02x", fillColor.r, fillColor.g, fillColor.b,
                  lineColor.r, lineColor.g, lineColor.b);
    const std::string key = file + "|" + std::to_string(px) + "|" + std::to_string(text.bold) + "|" +
                            std::to_string(outlinePx) + "|" + std::to_string(column) + "|" +
                            std::to_string(wrap) + "|" + colours + "|" + text.text;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextEntry e;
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
                e.w = std::max(e.w, s->w);
                e.h = std::max(e.h, s->h);
            }
            SDL_FreeSurface(s);
            return tex;
        };
        e.fill = make(fillColor);
        if (outlinePx > 0) {
            TTF_SetFontOutline(font, outlinePx);
            e.outline = make(lineColor);
            TTF_SetFontOutline(font, 0);
        }
        e.outlinePx = outlinePx;
        it = texts_.emplace(key, e).first;
    }
    TextEntry& e = it->second;
    e.lastUsed = frame_;
    if (!e.fill) return;
    int fw = 0, fh = 0;
    SDL_QueryTexture(e.fill, nullptr, nullptr, &fw, &fh);
    const float w = static_cast<float>(e.w), h = static_cast<float>(e.h);
    float x = box.x, y = box.y;
    if (column == 1) x = box.x + (box.w - w) / 2;
    if (column == 2) x = box.x + box.w - w;
    if (row == 1) y = box.y + (box.h - h) / 2;
    if (row == 2) y = box.y + box.h - h;
    x = std::round(x);
    y = std::round(y);
    if (e.outline) {
        SetTint(e.outline, {1, 1, 1, text.outlineColor.a * text.Tint().a * groupAlpha});
        SDL_FRect od{x, y, w, h};
        SDL_RenderCopyF(renderer_, e.outline, nullptr, &od);
    }
    SetTint(e.fill, {1, 1, 1, c.a});
    const float inset = static_cast<float>(e.outlinePx);
    SDL_FRect dst{x + inset, y + inset, static_cast<float>(fw), static_cast<float>(fh)};
    SDL_RenderCopyF(renderer_, e.fill, nullptr, &dst);
}

bool SdlRenderer::SavePng(const std::string& path) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (ok) ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Error("Screenshot: cannot write '" + path + "': " + SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
