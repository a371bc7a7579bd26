#pragma once
// A board built from a few lines of text, with templates made in code, and frame stepping.
//
// Rows are given top row first, one token per cell, separated by blanks:
//   Y B M O G T R C W   a piece of that colour (Yellow, Blue, Magenta, Orange, Green, Teal, Red,
//                       Cyan, Wild); N a piece of colour None
//   .                   an empty cell;  #  an obstacle tile (no piece);  *  a collectible
//   @                   a colour bomb;  _  a filler: Yellow and Blue in a checker pattern
// A colour letter may be followed by - (row bomb), | (column bomb) or + (adjacent bomb) of that
// colour, and any token by 1 or 2: a breakable tile of that hardness under it.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardTypes.h"
#include "board/Bomb.h"
#include "board/Collectible.h"
#include "board/GamePiece.h"
#include "board/Tile.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"

class BoardFixture : public ::testing::Test {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::World world;
    engine::SceneObject* boardObject = nullptr;
    Board* board = nullptr;
    std::map<MatchValue, engine::SceneObject*> pieceTemplates;
    std::map<MatchValue, engine::SceneObject*> rowBombs, columnBombs, adjacentBombs;
    engine::SceneObject* colorBomb = nullptr;
    engine::SceneObject* collectible = nullptr;
    engine::SceneObject* noneTemplate = nullptr;
    engine::SceneObject* tileNormal = nullptr;
    engine::SceneObject* tileObstacle = nullptr;
    engine::SceneObject* tileBreakable = nullptr;
    std::vector<engine::AssetRef<engine::Sprite>> breakSprites;

    BoardFixture() {
        world.Logs().SetEcho(false);
        world.GetRandom().Seed(7);
        RegisterBoardTypes(world.Types());
        const MatchValue colours[] = {MatchValue::Yellow, MatchValue::Blue,  MatchValue::Magenta,
                                      MatchValue::Orange, MatchValue::Green, MatchValue::Teal,
                                      MatchValue::Red,    MatchValue::Cyan,  MatchValue::Wild};
        for (MatchValue c : colours) {
            pieceTemplates[c] = MakePieceTemplate<GamePiece>(c, "Piece");
            rowBombs[c] = MakeBombTemplate(c, BombType::Row);
            columnBombs[c] = MakeBombTemplate(c, BombType::Column);
            adjacentBombs[c] = MakeBombTemplate(c, BombType::Adjacent);
        }
        noneTemplate = MakePieceTemplate<GamePiece>(MatchValue::None, "Piece");
        colorBomb = MakeBombTemplate(MatchValue::Wild, BombType::Color);
        collectible = MakePieceTemplate<Collectible>(MatchValue::None, "Collectible");
        tileNormal = MakeTileTemplate(TileType::Normal, 0);
        tileObstacle = MakeTileTemplate(TileType::Obstacle, 0);
        for (int i = 0; i < 3; ++i) {
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->name = "break" + std::to_string(i);
            breakSprites.push_back(sprite);
        }
        tileBreakable = MakeTileTemplate(TileType::Breakable, 1);

        boardObject = world.CreateObject("Board");
        board = boardObject->AddComponent<Board>();
        board->tileNormalPrefab = tileNormal;
        board->tileObstaclePrefab = tileObstacle;
        for (MatchValue c : {MatchValue::Yellow, MatchValue::Blue, MatchValue::Magenta, MatchValue::Orange,
                             MatchValue::Green, MatchValue::Teal}) {
            board->gamePiecePrefabs.emplace_back(pieceTemplates[c]);
        }
        for (auto& [c, t] : rowBombs) board->rowBombPrefabs.emplace_back(t);
        for (auto& [c, t] : columnBombs) board->columnBombPrefabs.emplace_back(t);
        for (auto& [c, t] : adjacentBombs) board->adjacentBombPrefabs.emplace_back(t);
        board->colorBombPrefab = colorBomb;
    }

    static const char* ColourName(MatchValue c) {
        static const char* names[] = {"Yellow", "Blue", "Magenta", "Orange", "Green",
                                      "Teal",   "Red",  "Cyan",    "Wild",   "None"};
        return names[static_cast<int>(c)];
    }

    template <typename T>
    engine::SceneObject* MakePieceTemplate(MatchValue c, const std::string& kind) {
        engine::SceneObject* t = world.CreateTemplateObject(kind + " " + ColourName(c));
        T* piece = t->AddComponent<T>();
        piece->matchValue = c;
        t->template GetComponent<engine::SpriteRenderer>()->color =
            engine::Color(static_cast<float>(c) / 10.0f, 0.5f, 0.5f, 1);
        return t;
    }
    engine::SceneObject* MakeBombTemplate(MatchValue c, BombType type) {
        engine::SceneObject* t = MakePieceTemplate<Bomb>(c, "Bomb" + std::to_string(static_cast<int>(type)));
        t->GetComponent<Bomb>()->bombType = type;
        return t;
    }
    engine::SceneObject* MakeTileTemplate(TileType type, int hardness) {
        engine::SceneObject* t = world.CreateTemplateObject("Tile");
        Tile* tile = t->AddComponent<Tile>();
        tile->tileType = type;
        tile->breakableValue = hardness;
        if (type == TileType::Breakable) tile->breakableSprites = breakSprites;
        tile->normalColor = engine::Color(1, 1, 1, 1);
        return t;
    }

    static MatchValue ColourOf(char ch) {
        switch (ch) {
            case 'Y':
                return MatchValue::Yellow;
            case 'B':
                return MatchValue::Blue;
            case 'M':
                return MatchValue::Magenta;
            case 'O':
                return MatchValue::Orange;
            case 'G':
                return MatchValue::Green;
            case 'T':
                return MatchValue::Teal;
            case 'R':
                return MatchValue::Red;
            case 'C':
                return MatchValue::Cyan;
            case 'W':
                return MatchValue::Wild;
            default:
                return MatchValue::None;
        }
    }

    static std::vector<std::vector<std::string>> Tokens(const std::vector<std::string>& rows) {
        std::vector<std::vector<std::string>> out;
        for (const std::string& row : rows) {
            std::istringstream in(row);
            std::vector<std::string> cells;
            for (std::string token; in >> token;) cells.push_back(token);
            out.push_back(cells);
        }
        return out;
    }

    /// A fresh board with the same templates, built from the text (the current one is destroyed).
    void Rebuild(const std::vector<std::string>& rows) {
        Board* fresh = world.CreateObject("Board")->AddComponent<Board>();
        fresh->gamePiecePrefabs = board->gamePiecePrefabs;
        fresh->rowBombPrefabs = board->rowBombPrefabs;
        fresh->columnBombPrefabs = board->columnBombPrefabs;
        fresh->adjacentBombPrefabs = board->adjacentBombPrefabs;
        fresh->colorBombPrefab = board->colorBombPrefab;
        Destroy(&board->Object());
        board = fresh;
        Build(rows);
    }

    /// Sizes the board after the text, runs its first activation and places the text's tiles
    /// and pieces (no random fill).
    void Build(const std::vector<std::string>& rows) {
        const auto tokens = Tokens(rows);
        board->height = static_cast<int>(tokens.size());
        board->width = tokens.empty() ? 0 : static_cast<int>(tokens[0].size());
        world.Step(kFrame);  // first activation
        for (int row = 0; row < board->height; ++row) {
            const int y = board->height - 1 - row;
            for (int x = 0; x < board->width; ++x) {
                std::string token = tokens[static_cast<size_t>(row)][static_cast<size_t>(x)];
                if (token[0] == '_') token = ((x + y) % 2 ? "B" : "Y") + token.substr(1);
                PlaceTile(token, x, y);
                PlacePiece(token, x, y);
            }
        }
        world.Step(kFrame);  // pieces' first frame (collectibles take None)
    }

    void PlaceTile(const std::string& token, int x, int y) {
        const char last = token.back();
        if (token == "#") {
            board->MakeTile(tileObstacle, x, y);
        } else if (last == '1' || last == '2') {
            board->MakeTile(tileBreakable, x, y);
            Tile* tile = board->TileAt(x, y);
            tile->breakableValue = last - '0';
            tile->Init(x, y, board);
        } else {
            board->MakeTile(tileNormal, x, y);
        }
    }

    engine::SceneObject* TemplateFor(const std::string& token) {
        const char ch = token[0];
        if (ch == '.' || ch == '#') return nullptr;
        if (ch == '*') return collectible;
        if (ch == '@') return colorBomb;
        if (ch == 'N') return noneTemplate;
        const MatchValue c = ColourOf(ch);
        if (token.size() > 1 && token[1] == '-') return rowBombs[c];
        if (token.size() > 1 && token[1] == '|') return columnBombs[c];
        if (token.size() > 1 && token[1] == '+') return adjacentBombs[c];
        return pieceTemplates[c];
    }

    GamePiece* PlacePiece(const std::string& token, int x, int y) {
        engine::SceneObject* t = TemplateFor(token);
        if (!t) return nullptr;
        engine::SceneObject* copy =
            engine::Instantiate(*t, engine::Vec3(static_cast<float>(x), static_cast<float>(y), 0));
        board->MakeGamePiece(copy, x, y, 0, 0.1f);
        return copy->GetComponent<GamePiece>();
    }

    /// The board as text, top row first (colour letters, . for empty, * for None pieces).
    std::vector<std::string> Colours() const {
        std::vector<std::string> rows;
        for (int y = board->height - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < board->width; ++x) {
                if (x) row += ' ';
                GamePiece* p = board->PieceAt(x, y);
                static const char letters[] = "YBMOGTRCWN";
                row += p ? letters[static_cast<int>(p->matchValue)] : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }

    /// Coordinates of the listed pieces, as "x,y" in list order ("-" for an empty entry).
    static std::vector<std::string> Cells(const PieceList& list) {
        std::vector<std::string> out;
        for (const PieceRef& e : list)
            out.push_back(e ? std::to_string(e->xIndex) + "," + std::to_string(e->yIndex) : "-");
        return out;
    }

    void Frames(int n, float dt = kFrame) { world.StepFrames(n, dt); }
    void Seconds(float s, float dt = kFrame) { world.StepFrames(static_cast<int>(s / dt + 0.5f), dt); }
    /// Steps until the board is idle (no cascade, no swap), at most `limit` frames.
    int Settle(int limit = 6000, float dt = kFrame) {
        int n = 0;
        while ((board->isRefilling || board->isSwiping || !board->PlayerInputEnabled()) && n < limit) {
            world.Step(dt);
            ++n;
        }
        return n;
    }

    /// Checks that every piece in the grid is recorded at its cell and stands in one cell only.
    void ExpectConsistentGrid() {
        std::map<GamePiece*, int> seen;
        for (int x = 0; x < board->width; ++x)
            for (int y = 0; y < board->height; ++y)
                if (GamePiece* p = board->PieceAt(x, y)) {
                    EXPECT_EQ(++seen[p], 1) << "piece in two cells at " << x << "," << y;
                    EXPECT_EQ(p->xIndex, x);
                    EXPECT_EQ(p->yIndex, y);
                }
    }
};
