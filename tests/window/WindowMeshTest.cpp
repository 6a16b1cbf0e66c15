// DynamicMesh components in the window: a quad in front of the camera is drawn in its
// material's colour, faded by its per-vertex alpha, uploaded again only when its version
// changes, and refused (with one error, no GL fault) when its indices name missing vertices.
// Skipped when no display is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/window/WindowHost.h"
#include "platform/engine/Camera.h"
#include "platform/engine/DynamicMesh.h"

namespace vg::test {
namespace {

class WindowMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) GTEST_SKIP() << "skipped: no display (the window tests run under Xvfb)";
    engine_.RegisterScene("mesh", [this](Engine& e) {
      GameObject& cam = e.CreateObject("Main");
      cam.tag = "MainCamera";
      cam.SetPosition({0, 0, -5});
      cam.AddComponent<Camera>();
      GameObject& holder = e.CreateObject("Quad");
      mesh_ = &holder.AddComponent<DynamicMesh>();
      mesh_->material = "skidmark";
    });
    engine_.log().AddSink([this](LogLevel level, std::string_view m) {
      if (level == LogLevel::Error) errors_.emplace_back(m);
    });
    engine_.LoadScene("mesh");
    engine_.RunFrame(1.0 / 60);
    WindowSettings settings;
    settings.width = 320;
    settings.height = 240;
    settings.vsync = false;
    settings.materials = MaterialTable({{"skidmark", 0xff2000, 1}});
    std::string whyNot;
    window_ = WindowHost::Open(engine_, settings, whyNot);
    ASSERT_TRUE(window_) << whyNot;
  }
  void TearDown() override {
    if (window_) {
      EXPECT_EQ(window_->glErrorCount(), 0) << "first GL error " << window_->firstGlError();
    }
  }

  // A 2 m square facing the camera, every vertex at `alpha`.
  void Quad(float alpha, std::uint32_t lastIndex = 3) {
    DynamicMesh::Arrays a = mesh_->Rewrite(4, 6);
    const Vector3 corners[] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
      a.positions[i] = corners[i];
      a.normals[i] = {0, 0, -1};
      a.alpha[i] = alpha;
    }
    const std::uint32_t indices[] = {0, 1, 2, 0, 2, lastIndex};
    std::copy(std::begin(indices), std::end(indices), a.indices.begin());
  }
  // The centre pixel's red and green channels.
  std::pair<int, int> Centre() {
    const std::vector<std::uint8_t> frame = window_->ReadPixels();
    const std::size_t i = (static_cast<std::size_t>(window_->pixelHeight() / 2) * window_->pixelWidth() +
                           window_->pixelWidth() / 2) * 4;
    return {frame[i], frame[i + 1]};
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) window_->Frame(1.0 / 60);
  }

  Engine engine_;
  std::unique_ptr<WindowHost> window_;
  DynamicMesh* mesh_ = nullptr;
  std::vector<std::string> errors_;
};

TEST_F(WindowMeshTest, DrawnInItsMaterialAndFadedByVertexAlpha) {
  const auto sky = Centre();
  Quad(1);
  Frames(1);
  const auto opaque = Centre();
  EXPECT_GT(opaque.first, 150) << "the material's red";
  EXPECT_LT(opaque.second, sky.second - 60);
  Quad(0.5f);
  Frames(1);
  const auto half = Centre();
  EXPECT_GT(half.first, sky.first + 20) << "half way between the sky and the material";
  EXPECT_LT(half.first, opaque.first - 20);
  Quad(0);
  Frames(1);
  EXPECT_NEAR(Centre().first, sky.first, 3) << "alpha 0 leaves nothing";
  mesh_->Clear();
  Frames(1);
  EXPECT_NEAR(Centre().first, sky.first, 3);
}

TEST_F(WindowMeshTest, UploadedOnlyWhenTheVersionChanges) {
  Quad(1);
  Frames(3);
  const std::size_t first = window_->scene().meshUploads();
  Frames(5);
  EXPECT_EQ(window_->scene().meshUploads(), first) << "an unchanged mesh is not uploaded again";
  mesh_->Edit().positions[0] = {-1.5f, -1.5f, 0};
  Frames(2);
  EXPECT_EQ(window_->scene().meshUploads(), first + 1);
}

TEST_F(WindowMeshTest, MalformedMeshIsRefusedOnceAndNotDrawn) {
  const auto sky = Centre();
  Quad(1, 4);  // index 4 of four vertices
  Frames(3);
  EXPECT_NEAR(Centre().first, sky.first, 3);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("Quad"), std::string::npos) << errors_[0];
  Quad(1);  // mended, it is drawn
  Frames(1);
  EXPECT_GT(Centre().first, 150);
  EXPECT_EQ(errors_.size(), 1u);
}

}  // namespace
}  // namespace vg::test
