// The world's drawing: the ground with the tile under the mouse, the map's objects with the
// overlay redraw, and the signs' ground again, in the order the passes must keep so that
// objects stand in front of what is behind them.

#include <cstdlib>
#include <vector>

#include "data/item_table.h"
#include "game/view/game_screen.h"
#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "library/sprite_bitmap.h"
#include "ui/toolkit.h"
#include "world/ground_item.h"
#include "world/map_projection.h"
#include "world/npc.h"
#include "world/object_painter.h"
#include "world/picture_tables.h"
#include "world/world.h"

namespace {

// The tile scans of the object passes reach this far around the main character.
constexpr int32_t kObjectScan = 20;
// The sign pass covers 12 tiles on each side of the camera, a square of 25 by 25.
constexpr int32_t kSignScan = 12;
constexpr uint32_t kSelectionColour = 0x40E0FF;
constexpr int32_t kLabelFont = 13;
constexpr uint32_t kLabelColour = 0xFFFFFF;

// Items that stand up like furniture are drawn with the other objects, not under them.
bool IsStandingItem(const ZO_Object& object) {
  if (object.Type != OT_ITEM) return false;
  const int32_t type = static_cast<const ZO_Item&>(object).ItemType;
  // Only item types 614 and 615 count as standing.
  return type == 614 || type == 615;
}

bool IsTallScenery(int32_t graphic) {
  // Scenery with these graphics is drawn a second time, in the last object pass, over everything
  // the second pass drew.
  return graphic == 460 || (graphic >= 561 && graphic <= 564);
}

TSpriteBitmap* FrameOf(const ZO_TilePicture* picture, int32_t anim_frame) {
  if (picture == nullptr) return nullptr;
  // An animated picture cycles by the low two bits of the frame (frame 6 gives picture 2); any
  // other picture always uses its first frame.
  return picture->Frames[picture->Animated ? static_cast<size_t>(anim_frame & 3) : 0];
}

// The outline of the selected tile's diamond: the ground art has no cursor picture of its own.
void DrawSelection(TDrawingInterface& surface, ScreenPoint corner) {
  // The outline climbs half a pixel per column from each side toward the middle: i=0 marks rows
  // mid-1 and mid at both edges, and i=10 marks rows 5 further out. The two sides meet at the
  // centre column.
  for (int32_t i = 0; i < kTileImageWidth / 2; ++i) {
    const int32_t dy = i / 2;
    const int32_t mid = kTileImageHeight / 2;
    const int32_t left = corner.X + i, right = corner.X + kTileImageWidth - 1 - i;
    for (int32_t x : {left, right}) {
      surface.SetPixel(x, corner.Y + mid - 1 - dy, kSelectionColour);
      surface.SetPixel(x, corner.Y + mid + dy, kSelectionColour);
    }
  }
}

class WorldPainter {
 public:
  // The camera is copied, and object drawing goes through world_port_, which clips to the world
  // area.
  WorldPainter(GameContext& game, World& world, const ZO_Camera& camera)
      : game_(game),
        world_(world),
        map_(*world.CurrentMap),
        camera_(camera),
        sprite_(game.Interface.Screen),
        world_port_(game.Interface.Screen->Surface, 0, 0, kWorldAreaWidth, kWorldAreaHeight),
        object_sprite_(&world_port_) {
    // What stands on the map stays inside the world area: a tree on a tile below it must not
    // reach into the panel under the world.
    painter_.Port = &world_port_;
    painter_.Pictures = game.Pictures;
    painter_.Fonts = game.Fonts();
    painter_.Camera = camera;
  }

  void Ground() {
    const int32_t old_x = world_.MapSelX, old_y = world_.MapSelY;
    // The selection is found afresh every frame.
    world_.MapSelX = world_.MapSelY = -1;
    const int32_t mouse_x = game_.Interface.MouseX(), mouse_y = game_.Interface.MouseY();
    // Later cells overwrite earlier ones, so the selected tile is the last drawn cell with a
    // non-zero pixel of its own ground under the mouse. sprite_ still holds that ground picture
    // when it is tested.
    ForEachGroundCell(camera_, [&](const GroundCell& cell) {
      const ZO_Map_Tile* tile = map_.Tile(cell.TileX, cell.TileY);
      if (tile == nullptr) return;
      if (!DrawGround(*tile, cell.Corner, cell.FirstLattice)) return;
      const int32_t ix = mouse_x - cell.Corner.X, iy = mouse_y - cell.Corner.Y;
      // Points at or below the world area's height, over the panel, never select a tile.
      if (mouse_y < kWorldAreaHeight && ix >= 0 && iy >= 0 && ix < sprite_.Width &&
          iy < sprite_.Height && sprite_.GetPixel(ix, iy) != 0) {
        world_.MapSelX = cell.TileX;
        world_.MapSelY = cell.TileY;
        world_.MapSelScreenX = cell.Corner.X;
        world_.MapSelScreenY = cell.Corner.Y;
      }
    });
    // The outline is drawn after all ground, so no later cell can cover it.
    if (world_.MapSelX != -1 && game_.Interface.Screen != nullptr) {
      DrawSelection(*game_.Interface.Screen->Surface, {world_.MapSelScreenX, world_.MapSelScreenY});
    }
    // A changed selection asks for another frame so the outline moves.
    if (world_.MapSelX != old_x || world_.MapSelY != old_y) RequestRedraw();
  }

  void Objects() {
    CollectScan();
    // Items lie under everything else.
    for (const ScannedTile& scanned : scan_) {
      for (ZO_Object* object : scanned.Tile->Objects) {
        if (object->Type == OT_ITEM && !IsStandingItem(*object)) object->Draw(painter_);
      }
    }
    for (const ScannedTile& scanned : scan_) {
      // Scenery and walls are placed from the tile's screen corner; every other object draws
      // itself through the painter.
      const ScreenPoint corner = TileCorner(camera_, scanned.X, scanned.Y);
      for (ZO_Object* object : scanned.Tile->Objects) {
        if (object->Type == OT_ITEM && !IsStandingItem(*object)) continue;
        if (object->Type == OT_SCENERY || object->Type == OT_WALL) {
          DrawMapObject(*object, corner);
        } else {
          object->Draw(painter_);
        }
      }
      if (!scanned.NearGround) continue;
      // Ground near this tile that must cover what was just drawn is repainted before the next
      // tile's objects, without opacity.
      const OverlayRedraws redraws = OverlayRedrawsAfter(map_, camera_, scanned.X, scanned.Y);
      for (int32_t i = 0; i < redraws.Count; ++i) {
        const GroundCell& cell = redraws.Cells[static_cast<size_t>(i)];
        if (const ZO_Map_Tile* again = map_.Tile(cell.TileX, cell.TileY)) {
          DrawGround(*again, cell.Corner, false);
        }
      }
    }
    for (const ScannedTile& scanned : scan_) {
      for (const ZO_Object* object : scanned.Tile->Objects) {
        if (object->Type != OT_SCENERY) continue;
        const auto* scenery = static_cast<const ZO_SceneryObject*>(object);
        if (IsTallScenery(scenery->Graphic)) {
          DrawMapObject(*object, TileCorner(camera_, scanned.X, scanned.Y));
        }
      }
    }
  }

  // Names the first object of the selected tile, scanning from the last.
  void HoverLabel() {
    // RenderWorld calls this only with a selection; a tile outside the map gives null.
    const ZO_Map_Tile* tile = map_.Tile(world_.MapSelX, world_.MapSelY);
    if (tile == nullptr) return;
    ZO_Toolkit& ui = game_.Interface;
    // Object types other than items, PCs and NPCs are passed over, and the scan goes on.
    for (auto it = tile->Objects.rbegin(); it != tile->Objects.rend(); ++it) {
      const ZO_Object& object = **it;
      if (object.Type == OT_ITEM && !IsStandingItem(object)) {
        const auto& item = static_cast<const ZO_Item&>(object);
        std::string text(ItemOrNone(item.ItemType).Name);
        // Any amount other than 1 is shown: 5 gives "Name x 5", and 0 gives "Name x 0".
        if (item.Amount != 1) text += " x " + std::to_string(item.Amount);
        const int32_t w = ui.TextWidth(kLabelFont, text), h = ui.TextHeight(kLabelFont, text);
        // The text is centred on a point 32 px right of the tile's corner, with its bottom 5 px
        // above the corner.
        ui.DrawText(world_.MapSelScreenX + 32 - w / 2, world_.MapSelScreenY - 5 - h, kLabelFont,
                    text, kLabelColour, 0);
        return;
      }
      if (object.Type == OT_PC) {
        const auto& pc = static_cast<const ZO_PC&>(object);
        const std::string text = pc.GuildTag.empty() ? pc.Name : pc.Name + " " + pc.GuildTag;
        // An object showing its HP bar is named by nothing else.
        if (!object.Damage.HPBar) LabelOver(object, text, 8);
        return;
      }
      // NPCs of kinds 189 and 191 are passed over, and the scan continues to the next object.
      if (object.Type == OT_NPC && object.NPCKind() != 189 && object.NPCKind() != 191) {
        if (!object.Damage.HPBar)
          LabelOver(object, static_cast<const ZO_NPC&>(object).DisplayName(), 2);
        return;
      }
    }
  }

  // Runs after all objects, so sign ground and the PCs' bubbles end up on top of them.
  void Signs() {
    for (int32_t dy = -kSignScan; dy <= kSignScan; ++dy) {
      for (int32_t dx = -kSignScan; dx <= kSignScan; ++dx) {
        const int32_t x = camera_.CX + dx, y = camera_.CY + dy;
        const ZO_Map_Tile* tile = map_.Tile(x, y);
        if (tile == nullptr) continue;
        // Only overlay tiles with sign text that lie in the ground lattice are repainted.
        if (tile->Overlay && tile->SignText && InGroundLattice(camera_, x, y)) {
          DrawGround(*tile, TileCorner(camera_, x, y), false);
        }
        for (ZO_Object* object : tile->Objects) {
          if (object->Type == OT_PC) {
            static_cast<ZO_PC*>(object)->DrawBubble(painter_.Port, painter_.Fonts);
          }
        }
      }
    }
  }

 private:
  // Draws the tile's ground at the corner; false when it has no picture.
  bool DrawGround(const ZO_Map_Tile& tile, ScreenPoint corner, bool opaque) {
    const TPictureTables* pictures = game_.Pictures;
    TSpriteBitmap* picture =
        pictures ? FrameOf(pictures->GroundTiles(tile.Ground), world_.AnimFrame) : nullptr;
    if (picture == nullptr) return false;
    sprite_.SetBitmap(picture, false);
    sprite_.Opaque = opaque;
    sprite_.Draw(corner.X, corner.Y);
    // Opacity is turned back off, so only the caller that asks for it gets an opaque draw.
    sprite_.Opaque = false;
    return true;
  }

  void LabelOver(const ZO_Object& object, const std::string& text, int32_t rise) {
    ZO_Toolkit& ui = game_.Interface;
    const int32_t w = ui.TextWidth(kLabelFont, text), h = ui.TextHeight(kLabelFont, text);
    const TSprite& sprite = object.Sprite;
    // The text is centred on the sprite, with its bottom `rise` px below the sprite's top: with
    // Y=100, rise 8 and height 12, it starts at y 96.
    ui.DrawText(static_cast<int32_t>(sprite.X) + sprite.Width / 2 - w / 2,
                static_cast<int32_t>(sprite.Y) + rise - h, kLabelFont, text, kLabelColour, 0);
  }

  // The tiles of the object passes in scan order (rows outer, columns inner), once per frame:
  // those with objects, and those whose ground may need drawing again after them. Tiles far
  // from the ground lattices can have no overlay redraw: the three tiles a redraw looks at are
  // at most one step of each diagonal away.
  void CollectScan() {
    scan_.clear();
    for (int32_t dy = -kObjectScan; dy <= kObjectScan; ++dy) {
      for (int32_t dx = -kObjectScan; dx <= kObjectScan; ++dx) {
        const ZO_Map_Tile* tile = map_.Tile(camera_.CX + dx, camera_.CY + dy);
        if (tile == nullptr) continue;
        // The near region is a diamond: dx+dy between -14 and 12 and dy-dx between -12 and 12. The
        // corner dx=dy=-7 is inside, while dx=dy=7 (sum 14) is outside.
        const bool near = dx + dy >= -14 && dx + dy <= 12 && dy - dx >= -12 && dy - dx <= 12;
        // Empty tiles are kept only when near, so the object pass still runs their overlay
        // redraws.
        if (tile->Objects.empty() && !near) continue;
        scan_.push_back({camera_.CX + dx, camera_.CY + dy, tile, near});
      }
    }
  }

  void DrawMapObject(const ZO_Object& object, ScreenPoint corner) {
    const TPictureTables* pictures = game_.Pictures;
    if (pictures == nullptr) return;
    if (object.Type == OT_SCENERY) {
      const auto& scenery = static_cast<const ZO_SceneryObject&>(object);
      TSpriteBitmap* picture = pictures->SceneryObjects(scenery.Graphic);
      if (picture == nullptr) return;
      object_sprite_.SetBitmap(picture, false);
      // Scenery is placed by its picture's size, walls by graphic and height.
      const ScreenPoint at = SceneryTopLeft(corner, object_sprite_.Width, object_sprite_.Height);
      object_sprite_.Draw(at.X, at.Y);
    } else if (object.Type == OT_WALL) {
      const auto& wall = static_cast<const ZO_WallPart&>(object);
      TSpriteBitmap* picture = FrameOf(pictures->WallPartSprites(wall.Graphic), world_.AnimFrame);
      if (picture == nullptr) return;
      object_sprite_.SetBitmap(picture, false);
      const ScreenPoint at = WallTopLeft(corner, wall.Graphic, object_sprite_.Height);
      object_sprite_.Draw(at.X, at.Y);
    }
  }

  GameContext& game_;
  World& world_;
  const ZO_Map& map_;
  ZO_Camera camera_;
  TSprite sprite_;
  TCanvasPort world_port_;
  TSprite object_sprite_;
  ObjectPainter painter_;
  // A tile of the scan: its map coordinates, its tile, and whether overlay redraws are checked
  // after it.
  struct ScannedTile {
    int32_t X = 0, Y = 0;
    const ZO_Map_Tile* Tile = nullptr;
    bool NearGround = false;
  };
  std::vector<ScannedTile> scan_;
};

}  // namespace

void GameScreen::RenderWorld() {
  World& world = Game.State;
  if (!world.CurrentMap || !world.MainChar || Game.Interface.Screen == nullptr) return;
  const ZO_PC& main = *world.MainChar;
  // The walking frame counts only while walking; standing uses frame 0.
  const ZO_Camera camera =
      CameraFor(main.DrawX, main.DrawY, main.Walking ? main.Look.Frame : 0, main.Look.Direction);
  WorldPainter painter(Game, world, camera);
  // Ground and signs need the ground ready, objects need the objects ready, and the hover label
  // comes last so it sits above everything.
  if (world.GroundReady) painter.Ground();
  if (world.ObjectsReady) painter.Objects();
  if (world.GroundReady) painter.Signs();
  if (world.MapSelX != -1 && world.ObjectsReady) painter.HoverLabel();
}

void GameScreen::DrawTileOverlay() {
  World& world = Game.State;
  if (!world.Effects.DebugOverlay || !world.MainChar || Game.Interface.Screen == nullptr) return;
  TDrawingInterface& surface = *Game.Interface.Screen->Surface;
  const ZO_Map* map = world.CurrentMap.get();
  // Covers a 21-by-21 block of tiles around the main character as small diamonds. The centre gets
  // 0x0000FF, a tile with a PC 0x800080, one with an NPC 0xFF0000, a walkable one 0xFFFFFF, and
  // anything else 0.
  for (int32_t i = -10; i <= 10; ++i) {
    for (int32_t j = -10; j <= 10; ++j) {
      const int32_t x = world.MainChar->Pos().X + i, y = world.MainChar->Pos().Y + j;
      uint32_t colour = 0;  // outside the map, or blocked
      if (i == 0 && j == 0) {
        colour = 0x0000FF;
      } else if (map != nullptr && map->IsInMap(x, y)) {
        if (map->CountObjects(x, y, OT_PC) > 0) {
          colour = 0x800080;
        } else if (map->CountObjects(x, y, OT_NPC) > 0) {
          colour = 0xFF0000;
        } else if (map->Tile(x, y)->Walkable) {
          colour = 0xFFFFFF;
        }
      }
      // Each tile step moves 4 px on both axes: the centre lands 20 px right of the origin, i=1
      // lands at (16, 4) and j=1 at (24, 4).
      const int32_t cx = OverlayOrigin.X + 4 * j - 4 * i + 20;
      const int32_t cy = OverlayOrigin.Y + 4 * i + 4 * j;
      for (int32_t k = -4; k <= 4; ++k) {
        // A diamond where |k|+|l| is at most 4, which is 41 pixels.
        for (int32_t l = -4 + std::abs(k); l <= 4 - std::abs(k); ++l) {
          const int32_t px = cx + k, py = cy + l;
          if (px < 0 || py < 0 || px >= surface.Width || py >= surface.Height) continue;
          const uint32_t old = surface.GetPixel(px, py);
          uint32_t blended = 0;
          for (int32_t shift : {0, 8, 16}) {
            const uint32_t a = (old >> shift) & 0xFF, b = (colour >> shift) & 0xFF;
            // Each channel is roughly an even blend: an old 200 and a new 0 give (200*127)/256 =
            // 99.
            blended |= ((a * 127 + b * 128) / 256) << shift;
          }
          surface.SetPixel(px, py, blended);
        }
      }
    }
  }
}
