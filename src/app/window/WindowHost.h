// Runs the game in a desktop window: SDL2 for the window, input and game controllers,
// OpenGL 3.3 core for drawing the 3D scene and the widgets, SDL_ttf for text. The engine
// keeps its fixed step; frames follow the display's vsync. Mouse presses act as touches,
// the keyboard and a game controller as a phone's back key and driving controls.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/window/MaterialTable.h"
#include "app/window/MenuPainter.h"
#include "app/window/PointerRouter.h"
#include "app/window/SceneRenderer.h"
#include "app/window/TextCache.h"
#include "app/window/UiRenderer.h"
#include "app/window/WidgetOrder.h"
#include "platform/engine/Engine.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/ui/Widget.h"

namespace vg {

struct WindowSettings {
  int width = 1280, height = 720;
  bool vsync = true;
  // Accept SDL's offscreen driver when no display is present: enough for screenshots and
  // measurements, not for a player.
  bool allowOffscreen = false;
  // The colours of the materials the scene names.
  MaterialTable materials;
};

class WindowHost {
 public:
  // Opens the window with a GL 3.3 core context; null with the reason in `whyNot` when there
  // is no usable display, no such context, or no font.
  static std::unique_ptr<WindowHost> Open(Engine& engine, const WindowSettings& settings, std::string& whyNot);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // One frame: the pending window events, an engine frame of `seconds` (the wall time since
  // the last frame when negative), drawing, and the buffer swap.
  void Frame(double seconds = -1);
  // Frames until the window closes or the game quits.
  void Run();
  // Shows a frame that someone else ran (a script through the headless host's frames): the
  // window's events, except input, drawing and the swap.
  void ShowScriptedFrame();
  bool closed() const { return closed_ || engine_.quitRequested(); }

  // Draws the current state again, without swapping (for the allocation check).
  void Redraw() { Render(); }
  // Draws the current state again without swapping and reads it back, rows top to bottom.
  std::vector<std::uint8_t> ReadPixels();
  std::string Screenshot(const std::string& path);

  SceneRenderer& scene() { return drawing_->scene; }
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  const CanvasSize& canvas() const { return canvas_; }
  // A widget's rectangle in window pixels, as last drawn.
  Rect PixelRect(const Widget& widget) const;
  // GL errors raised so far, and the first one's code.
  int glErrorCount() const { return glErrors_; }
  unsigned firstGlError() const { return firstGlError_; }
  // Whole-frame times so far, in seconds, when kept (for the frame-time measurement).
  const std::vector<double>& frameTimes() const { return frameTimes_; }
  void KeepFrameTimes(bool keep) { keepFrameTimes_ = keep; }

  // Queues input as the system would deliver it, for scripted runs and tests.
  void PushClick(float pixelX, float pixelY);
  void PushKey(SDL_Keycode key, bool down);

 private:
  explicit WindowHost(Engine& engine) : engine_(engine) {}
  void HandleEvent(const SDL_Event& e);
  void HandleKey(const SDL_KeyboardEvent& key);
  void Render();
  void Show(std::uint64_t frameStart);
  void CheckGl();
  void UpdateSize();

  Engine& engine_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::vector<SDL_GameController*> controllers_;
  // Everything that holds GL objects, released while the context is still current.
  struct Drawing {
    explicit Drawing(MaterialTable materials) : scene(std::move(materials)) {}
    UiRenderer ui;
    TextCache text;
    SceneRenderer scene;
    MenuPainter painter{ui, text};
  };
  std::unique_ptr<Drawing> drawing_;
  std::vector<GameObject*> roots_;  // this frame's, storage reused
  WidgetOrder order_;
  PointerRouter pointer_;
  CanvasSize canvas_;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  float hoverX_ = -1, hoverY_ = -1;  // canvas units
  bool closed_ = false;
  bool fullscreen_ = false;
  std::uint64_t lastCounter_ = 0;
  std::uint64_t lastShown_ = 0;  // when the last frame was done, when frame times are kept
  int glErrors_ = 0;
  unsigned firstGlError_ = 0;
  bool keepFrameTimes_ = false;
  std::vector<double> frameTimes_;
};

}  // namespace vg
