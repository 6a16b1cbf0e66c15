// The engine demo: "Demo/Title" blinks every 0.5 s of game time; "Demo/Ring" schedules a
// delayed call that, one second later, counts the ring in "Demo/Message".
#include "app/labs/DemoScene.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace vg {
namespace {

// BuildDemoScene hangs two texts and a button under one root, whose two components then change the
// texts over game time. One loops in a coroutine; the other is called by the button's listener and
// answers through a delayed call.
class DemoBlinker : public Component {
 public:
  Ref<Text> label;
  void OnEnable() override { StartCoroutine(Blink()); }

 private:
  Routine Blink() {
    for (;;) {
      // Waiting first matters: label is assigned only after AddComponent has returned, so it must
      // not be read earlier.
      co_await WaitForSeconds{0.5f};
      label->setEnabled(!label->enabled());
    }
  }
};

class DemoBell : public Component {
 public:
  Ref<Text> message;
  void Ring() {
    message->text = "Ringing in 1 s...";
    Invoke("Answer", &DemoBell::Answer, 1.0f);
  }
  void Answer() {
    ++answered_;
    message->text = "Delayed call ran " + std::to_string(answered_) + " time(s)";
  }

 private:
  int answered_ = 0;
};

}  // namespace

void BuildDemoScene(Engine& engine) {
  GameObject& root = engine.CreateObject("Demo");
  GameObject& title = engine.CreateObject("Title", &root);
  auto& titleText = title.AddComponent<Text>("Vertigrade engine demo");
  titleText.rect = {40, 40, 400, 40};
  root.AddComponent<DemoBlinker>().label = titleText;

  GameObject& message = engine.CreateObject("Message", &root);
  auto& messageText = message.AddComponent<Text>("Tap Ring");
  messageText.rect = {40, 100, 400, 40};

  GameObject& ring = engine.CreateObject("Ring", &root);
  auto& button = ring.AddComponent<Button>();
  button.rect = {40, 160, 200, 60};
  // Caption and button share one rectangle, so the text lies on the tap area.
  ring.AddComponent<Text>("Ring").rect = button.rect;
  auto& bell = root.AddComponent<DemoBell>();
  bell.message = messageText;
  // The listener holds a Ref and tests it, so a tap after the bell is gone does nothing.
  button.AddListener([b = Ref<DemoBell>(bell)] {
    if (b) b->Ring();
  });
}

}  // namespace vg
