// The window host's frame: events, engine frame, drawing.
#include "app/window/WindowHost.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdlib>

#include "app/window/BodyPoseHistory.h"
#include "app/window/HudGauges.h"
#include "app/window/PngWriter.h"

namespace vg {
namespace {
constexpr double kMaxFrameSeconds = 0.25;  // a stalled frame does not become a long jump

// SDL's video and TTF subsystems start with the first window and stay up until the process
// exits: SDL's X11 driver does not always come back after a shutdown within one process.
bool gSdlStarted = false;
}  // namespace

// Each step that fails fills whyNot and returns null. Once the host exists, its destructor
// releases whatever was made so far, which is why the window and context are stored in it as soon
// as they are created.
std::unique_ptr<WindowHost> WindowHost::Open(Engine& engine, const WindowSettings& settings, std::string& whyNot) {
  const std::string font = TextCache::FindFont();
  if (font.empty()) {
    whyNot = "no font: install fonts-dejavu-core";
    return nullptr;
  }
  if (!gSdlStarted) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
      whyNot = std::string("no usable display (") + SDL_GetError() + ")";
      return nullptr;
    }
    if (TTF_Init() != 0) {
      whyNot = std::string("text rendering unavailable (") + TTF_GetError() + ")";
      // The flag is still false here, so SDL is shut down again and a later Open starts from the
      // beginning.
      SDL_Quit();
      return nullptr;
    }
    gSdlStarted = true;
    std::atexit([] {
      TTF_Quit();
      SDL_Quit();
    });
  }
  std::unique_ptr<WindowHost> host(new WindowHost(engine));
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // These drivers can let SDL_Init succeed without a screen to show anything on, so the name has
  // to be checked as well. The offscreen one is accepted only when the settings ask for it.
  if (driver == "dummy" || driver == "evdev" || (driver == "offscreen" && !settings.allowOffscreen)) {
    whyNot = "no usable display (only SDL's " + driver + " video driver is available)";
    return nullptr;
  }
  // The attributes must be set before the window is created, since SDL picks the window's pixel
  // format from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  host->window_ = SDL_CreateWindow("Vertigrade", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                   settings.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!host->window_) {
    whyNot = std::string("cannot open a window (") + SDL_GetError() + ")";
    return nullptr;
  }
  host->context_ = SDL_GL_CreateContext(host->window_);
  if (!host->context_) {
    whyNot = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
    return nullptr;
  }
  // epoxy gives the version as major times ten plus minor, so 3.3 is 33 and a 2.1 context would be
  // reported as "2.1".
  if (epoxy_gl_version() < 33) {
    whyNot = "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) +
             " is below 3.3";
    return nullptr;
  }
  // Vsync paces the frames; adaptive when the driver has it, else plain.
  if (settings.vsync) {
    // An interval of -1 asks for adaptive vsync; a non-zero result means the driver lacks it.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  host->drawing_ = std::make_unique<Drawing>(settings.materials);
  Drawing& d = *host->drawing_;
  // The list is built before the loop starts, so all three Init calls run, in this order, even if
  // the first fails. The first error in the list is the one reported.
  for (std::string error : {d.ui.Init(), d.scene.Init(), d.text.Init(font)})
    if (!error.empty()) {
      whyNot = error;
      return nullptr;
    }
  // After the physics module the game installed, so it records the poses each step wrote.
  if (!engine.GetModule<BodyPoseHistory>()) engine.AddModule<BodyPoseHistory>();
  host->UpdateSize();
  // Starts the clock after the set-up work, so that the first measured frame does not include it.
  host->lastCounter_ = SDL_GetPerformanceCounter();
  host->CheckGl();
  return host;
}

// Copes with a host that Open gave up on halfway: the context and the window are each released
// only if they were made, the context before its window.
WindowHost::~WindowHost() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  if (context_) {
    // GL objects go while their context is current.
    drawing_.reset();
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
}

// Sizes here are drawable pixels, which on a high-density screen exceed the window's own units.
// The canvas scale is derived from them, so this has to run after each size change, or drawing and
// pointer positions would use the old scale.
void WindowHost::UpdateSize() {
  SDL_GL_GetDrawableSize(window_, &pixelWidth_, &pixelHeight_);
  canvas_ = CanvasSize::ForWindow(static_cast<float>(pixelWidth_), static_cast<float>(pixelHeight_));
}

// Takes drawable pixels and goes back to window units, the reverse of the first step of toCanvas
// in HandleEvent: with a 1600 pixel drawable in an 800 unit window, 400 becomes 200. The press and
// release wait in SDL's queue until Frame polls them; ShowScriptedFrame would discard them.
void WindowHost::PushClick(float px, float py) {
  int winW = 0, winH = 0;
  SDL_GetWindowSize(window_, &winW, &winH);
  const float toWindow = pixelWidth_ > 0 ? static_cast<float>(winW) / static_cast<float>(pixelWidth_) : 1;
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window_);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Sint32>(px * toWindow);
    e.button.y = static_cast<Sint32>(py * toWindow);
    SDL_PushEvent(&e);
  }
}

// The zeroed event leaves repeat at 0, so HandleKey does not drop it as an auto-repeat.
void WindowHost::PushKey(SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = SDL_GetWindowID(window_);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&e);
}

// From canvas units to drawable pixels: at scale 2, a widget at x 10 that is 50 wide covers pixels
// 20 to 120.
Rect WindowHost::PixelRect(const Widget& w) const {
  const float s = canvas_.scale;
  return {w.rect.x * s, w.rect.y * s, w.rect.width * s, w.rect.height * s};
}

namespace {
// The keys the game reads, from SDL's key codes.
std::optional<KeyCode> GameKey(SDL_Keycode k) {
  // Relies on the letters being consecutive in both SDL's codes and KeyCode: SDLK_c is 2 past
  // SDLK_a and so gives A plus 2.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_F11: return KeyCode::F11;
    default: return std::nullopt;
  }
}

// A controller's buttons as the keys they stand for: B or Back is the back key (Start
// pauses), A the handbrake, X the boost, Y the camera, the right shoulder the reset.
std::optional<KeyCode> ControllerKey(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
    case SDL_CONTROLLER_BUTTON_START:
      return KeyCode::Escape;
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::Space;
    case SDL_CONTROLLER_BUTTON_X: return KeyCode::LeftShift;
    case SDL_CONTROLLER_BUTTON_Y: return KeyCode::C;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::R;
    default: return std::nullopt;
  }
}

float AxisValue(Sint16 raw) {
  constexpr float kDeadZone = 0.12f;
  // The raw range is -32768 to 32767, so the lowest value falls just below -1 and is clamped. Half
  // deflection, 16384, gives about 0.5, while 3000 gives 0.09 and reads as 0. Values past the dead
  // zone are not rescaled, so the output starts at about 0.12.
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  return std::fabs(v) < kDeadZone ? 0.0f : v;
}
}  // namespace

void WindowHost::HandleKey(const SDL_KeyboardEvent& key) {
  // Holding a key makes the system repeat its press; without this a held F11 would keep switching
  // the window mode.
  if (key.repeat) return;
  const bool down = key.state == SDL_PRESSED;
  if (key.keysym.sym == SDLK_F11 && down) {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  // F11 is in GameKey as well, so the engine also receives it after the window has switched.
  if (const std::optional<KeyCode> k = GameKey(key.keysym.sym)) engine_.input().QueueKey(*k, down);
}

void WindowHost::HandleEvent(const SDL_Event& e) {
  // Window coordinates to canvas units (the drawable can be larger on high-density screens).
  auto toCanvas = [this](Sint32 x, Sint32 y, float& cx, float& cy) {
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    // With an 800 unit window, a 1600 pixel drawable and a canvas scale of 2, x 100 becomes pixel
    // 200 and then canvas unit 100.
    const float toPixels = winW > 0 ? static_cast<float>(pixelWidth_) / static_cast<float>(winW) : 1;
    cx = static_cast<float>(x) * toPixels / canvas_.scale;
    cy = static_cast<float>(y) * toPixels / canvas_.scale;
  };
  float cx = 0, cy = 0;
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      // SDL sends this event for size changes made by the program as well as by the user, so the
      // fullscreen switch in HandleKey is covered too.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT) break;
      toCanvas(e.button.x, e.button.y, cx, cy);
      hoverX_ = cx;  // a touch has no hover: where it lands is where the pointer is
      hoverY_ = cy;
      // Each press goes two ways: into the input queue as a pointer state and to pointer_, whose
      // pressed() Render hands to the painter.
      engine_.input().QueuePointer(cx, cy, true);
      pointer_.Down(engine_, cx, cy);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT) break;
      toCanvas(e.button.x, e.button.y, cx, cy);
      engine_.input().QueuePointer(cx, cy, false);
      pointer_.Up(engine_, cx, cy);
      break;
    case SDL_MOUSEMOTION:
      toCanvas(e.motion.x, e.motion.y, hoverX_, hoverY_);
      // A held press drags (the on-screen wheel reads where the finger is).
      if (e.motion.state & SDL_BUTTON_LMASK) engine_.input().QueuePointer(hoverX_, hoverY_, true);
      pointer_.Move(hoverX_, hoverY_);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(e.key);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // Here which is a device index, while in the removal event it is an instance id; the removal
      // therefore looks each controller up by its joystick. SDL also sends this event for
      // controllers connected before the start.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(c);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      std::erase_if(controllers_, [&](SDL_GameController* c) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which) return false;
        // Closed inside the predicate because erase_if only drops the pointer from the list.
        SDL_GameControllerClose(c);
        return true;
      });
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const std::optional<KeyCode> k = ControllerKey(e.cbutton.button))
        engine_.input().QueueKey(*k, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      const float v = AxisValue(e.caxis.value);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) engine_.input().QueueAxis("steer", v);
      // Triggers run from 0 up, so a negative reading is cut to 0 and cannot turn into a negative
      // throttle or brake.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) engine_.input().QueueAxis("throttle", std::max(0.0f, v));
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) engine_.input().QueueAxis("brake", std::max(0.0f, v));
      break;
    }
    default:
      break;
  }
}

// A negative time means to measure it from the clock; a given time is used as it is, without the
// cap. Events are handled before RunFrame, so the input they queue is in place when the engine's
// frame starts.
void WindowHost::Frame(double seconds) {
  const std::uint64_t frameStart = SDL_GetPerformanceCounter();
  // Presses are tested against the layout last drawn, the one the player sees.
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  const std::uint64_t now = SDL_GetPerformanceCounter();
  if (seconds < 0)
    seconds = std::min(kMaxFrameSeconds, static_cast<double>(now - lastCounter_) /
                                             static_cast<double>(SDL_GetPerformanceFrequency()));
  // Updated even when the caller gave the time, so a later measured frame counts only from here.
  lastCounter_ = now;
  engine_.RunFrame(seconds);
  Show(frameStart);
}

void WindowHost::ShowScriptedFrame() {
  // Only closing and resizing act: a replay must not depend on where the mouse was.
  SDL_Event e;
  // The whole queue is emptied even though most events are ignored, which keeps the window
  // responsive and leaves no stale clicks for a later Frame.
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) closed_ = true;
    else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
  }
  // The script's frame ran since the last one was shown.
  Show(lastShown_ ? lastShown_ : SDL_GetPerformanceCounter());
}

// Draws, swaps and then checks for GL errors. Frame times are kept only on request, because
// glFinish stalls until the GPU is done and would slow ordinary frames.
void WindowHost::Show(std::uint64_t frameStart) {
  Render();
  SDL_GL_SwapWindow(window_);
  if (keepFrameTimes_) {
    // Events, the engine's frame, drawing, and the swap until the picture is done: on a
    // software renderer that includes rasterising and presenting it.
    glFinish();
    lastShown_ = SDL_GetPerformanceCounter();
    frameTimes_.push_back(static_cast<double>(lastShown_ - frameStart) /
                          static_cast<double>(SDL_GetPerformanceFrequency()));
  }
  CheckGl();
}

void WindowHost::Run() {
  while (!closed()) Frame();
}

// Layout comes before the draw order and the painting, since the widgets' rectangles must fit the
// current canvas size. Those same rectangles are the ones the next frame's presses are tested
// against.
void WindowHost::Render() {
  engine_.CollectRoots(roots_);
  LayoutCanvas(roots_, canvas_.width, canvas_.height);
  order_.Rebuild(roots_);
  glViewport(0, 0, pixelWidth_, pixelHeight_);
  glClearColor(0.04f, 0.07f, 0.13f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Drawing& d = *drawing_;
  const Rect whole{0, 0, static_cast<float>(pixelWidth_), static_cast<float>(pixelHeight_)};
  // Prepare has to come before SkyColors and the gauges, which read what it gathered from the
  // scene.
  if (d.scene.Prepare(engine_, roots_, engine_.GetModule<BodyPoseHistory>())) {
    Color top, horizon;
    d.scene.SkyColors(top, horizon);
    d.ui.Begin(pixelWidth_, pixelHeight_);
    d.ui.Gradient(whole, top, horizon);
    // Ending the batch here puts the sky in the frame before the scene is drawn over it; left
    // queued, it would be cleared by the next Begin.
    d.ui.End();
    d.scene.Draw(pixelWidth_, pixelHeight_);
    // The scene's drawing leaves its own program and state bound, so the 2D state is set up again.
    // This batch stays open for the widgets below, as does the one in the other branch.
    d.ui.Begin(pixelWidth_, pixelHeight_);
    HudGauges::Draw(d.ui, d.painter, d.scene, canvas_);
  } else {
    // The menus' backdrop.
    d.ui.Begin(pixelWidth_, pixelHeight_);
    d.ui.Gradient(whole, Color::Rgb(0x1e3c72), Color::Rgb(0x0b1a33));
  }
  d.painter.Draw(order_, canvas_, pointer_.pressed(), hoverX_, hoverY_);
  d.ui.End();
  // Comes after End, when no queued quad still needs a texture. Each Render counts as one frame
  // for the cache, including those made by ReadPixels.
  d.text.EndFrame();
}

// Loops because GL can hold several error flags and returns one per call. All are counted but only
// the first is logged, so an error repeated every frame does not flood the log.
void WindowHost::CheckGl() {
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    if (glErrors_++ == 0) {
      firstGlError_ = error;
      engine_.log().Error("OpenGL error " + std::to_string(error));
    }
  }
}

std::vector<std::uint8_t> WindowHost::ReadPixels() {
  // Draws the frame again because the back buffer's content is undefined after a swap; the pixels
  // are read before any further swap.
  Render();
  std::vector<std::uint8_t> flipped(static_cast<std::size_t>(pixelWidth_) * pixelHeight_ * 4);
  std::vector<std::uint8_t> rows(flipped.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, pixelWidth_, pixelHeight_, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  const std::size_t stride = static_cast<std::size_t>(pixelWidth_) * 4;
  // GL returns the bottom row first and the result starts at the top: at a height of 720, row 0 is
  // copied from row 719.
  for (int y = 0; y < pixelHeight_; ++y)
    std::copy_n(flipped.data() + (pixelHeight_ - 1 - y) * stride, stride, rows.data() + y * stride);
  CheckGl();
  return rows;
}

std::string WindowHost::Screenshot(const std::string& path) {
  std::vector<std::uint8_t> pixels = ReadPixels();
  // Opaque: the back buffer's alpha is whatever blending left.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return WritePng(path, pixelWidth_, pixelHeight_, pixels);
}

}  // namespace vg
