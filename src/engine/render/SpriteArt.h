#pragma once
// SpriteArt: sprites described as data. Every assets/sprites/*.json file is a JSON object that maps
// sprite names to descriptions (a size and a list of shapes with fills, gradients and outlines;
// see docs/assets-format.md). Sizes are known as soon as the files are read; pixels are
// rasterised, with anti-aliased edges, the first time a sprite's pixels are asked for. An entry
// that holds "material" instead of "size" describes a material. Mistakes in a file are logged with
// the file, the entry and the field; the rest of the file still loads.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "engine/core/Assets.h"

#include "engine/platform/JsonFwd.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteArt {
  public:
    /// Points of one polygon, at most (the shipped art uses a few).
    static constexpr size_t kMaxPolygonPoints = 1024;
    /// The drawing work of one sprite, at most: width x height for each shape, a polygon's once
    /// for each of its points (the shipped art needs under 2 M; at the limit a sprite takes about
    /// a third of a second to rasterise).
    static constexpr double kMaxDrawWork = 32e6;
    /// Reads every *.json file of a folder (in name order; the first file to define a name wins).
    void LoadFolder(const std::string& folder);
    /// Reads one file's text (`source` names it in messages).
    void LoadText(const std::string& text, const std::string& source);
    /// Adds one description (messages name `source`). False when it is not usable.
    bool AddDescription(const std::string& name, const Json& description, const std::string& source);

    bool HasSprite(const std::string& name) const { return sprites_.count(name) != 0; }
    bool HasMaterial(const std::string& name) const { return materials_.count(name) != 0; }
    /// A new sprite with its size and pivot; its pixels are rasterised on first use.
    std::shared_ptr<Sprite> MakeSprite(const std::string& name) const;
    /// Every sprite name, sorted.
    std::vector<std::string> SpriteNames() const;
    /// The material description of a name (texture name, colour, additive), or nullptr.
    const Json* MaterialDescription(const std::string& name) const;

    /// Rasterises a description into RGBA pixels (row by row from the top; see Sprite).
    static void Rasterise(const Json& description, Sprite& sprite);
    /// Rasterises a description of `width` x `height` pixels at another size.
    static void RasteriseAt(const Json& description, int width, int height, int outWidth, int outHeight,
                            std::vector<uint32_t>& out);
    /// Parses "#rgb", "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] (0..1); false when malformed.
    static bool ParseColor(const Json& value, Color& out);

  private:
    struct Entry {
        std::shared_ptr<const Json> description;  // shared with the sprites made from it
        std::string source;
        int width = 0, height = 0;
    };
    std::map<std::string, Entry> sprites_;
    std::map<std::string, Entry> materials_;
};

/// Registers loaders for sprites, materials and fonts on a world's assets. Sprites and materials
/// come from `spritesFolder` (read on first use, and shared with other worlds that read the same
/// files: see SharedArtFolders); fonts are the DejaVu family ("Default" is
/// DejaVuSans). A material name that is only a sprite gives a white material with that texture.
void RegisterRenderAssets(Assets& assets, const std::string& spritesFolder);

/// The folder of a font family's files (the system's DejaVu folder).
std::string FontFolder();

}  // namespace engine
