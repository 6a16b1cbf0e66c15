// The canvas for a window and the layout pass: anchored layouts resolve against the canvas,
// rectangles authored for the reference canvas keep to their nearest edges, and a rectangle
// the game moves is taken as newly authored.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vg::test {
namespace {

TEST(CanvasLayoutTest, CanvasFitsTheReferenceAndGrowsAlongTheSpareSide) {
  struct Case {
    float w, h, scale, canvasW, canvasH;
  };
  for (const Case& c : {Case{1280, 720, 1, 1280, 720}, Case{1920, 1080, 1.5f, 1280, 720},
                        Case{1600, 720, 1, 1600, 720}, Case{960, 720, 0.75f, 1280, 960}}) {
    const CanvasSize s = CanvasSize::ForWindow(c.w, c.h);
    EXPECT_FLOAT_EQ(s.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(s.width, c.canvasW) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(s.height, c.canvasH) << c.w << "x" << c.h;
  }
}

TEST(CanvasLayoutTest, WidgetsKeepToTheirEdgesOnAWiderCanvas) {
  Engine e;
  Text* corner = nullptr;
  Text* centre = nullptr;
  Text* right = nullptr;
  Image* cover = nullptr;
  Image* anchored = nullptr;
  Text* label = nullptr;
  e.RegisterScene("s", [&](Engine& en) {
    GameObject& root = en.CreateObject("Canvas");
    corner = &en.CreateObject("Pause", &root).AddComponent<Text>("Pause");
    corner->rect = {20, 20, 90, 70};
    centre = &en.CreateObject("Timer", &root).AddComponent<Text>("0:00");
    centre->rect = {540, 20, 200, 50};
    right = &en.CreateObject("Gas", &root).AddComponent<Text>("Gas");
    right->rect = {1090, 500, 150, 190};
    cover = &en.CreateObject("Black", &root).AddComponent<Image>("ui_black");
    cover->rect = {0, 0, 1280, 720};
    GameObject& play = en.CreateObject("Play", &root);
    anchored = &play.AddComponent<Image>("button");
    anchored->layout = RectLayout{1, 1, {-344, -136, 320, 112}};
    label = &play.AddComponent<Text>("Play");
  });
  e.LoadScene("s");
  e.RunFrame(0.01);

  LayoutCanvas(e, 1600, 900);
  EXPECT_FLOAT_EQ(corner->rect.x, 20);
  EXPECT_FLOAT_EQ(corner->rect.y, 20);
  EXPECT_FLOAT_EQ(centre->rect.x, 540 + 160);  // stays centred
  EXPECT_FLOAT_EQ(right->rect.x, 1090 + 320);  // moves with the right and bottom edges
  EXPECT_FLOAT_EQ(right->rect.y, 500 + 180);
  EXPECT_FLOAT_EQ(cover->rect.x, 0);           // as large as the reference: stays put
  EXPECT_FLOAT_EQ(anchored->rect.x, 1600 - 344);
  EXPECT_FLOAT_EQ(anchored->rect.y, 900 - 136);
  EXPECT_FLOAT_EQ(label->rect.x, anchored->rect.x);  // shares its object's laid-out rectangle

  // Laid out again, nothing drifts; moved by the game, the new place is the authored one.
  LayoutCanvas(e, 1600, 900);
  EXPECT_FLOAT_EQ(right->rect.x, 1090 + 320);
  right->rect.y = 100;
  LayoutCanvas(e, 1280, 720);
  EXPECT_FLOAT_EQ(right->rect.y, 100);
  EXPECT_FLOAT_EQ(right->rect.x, 1090);  // x as authored: the game changed only y
}

}  // namespace
}  // namespace vg::test
