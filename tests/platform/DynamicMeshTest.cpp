// Run-time meshes: a rewrite resets every array, reuses storage at a size held before, a
// resize keeps what it holds, each change gives a version no other mesh has, and a mesh
// built on read builds once per invalidation, when read.
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/DynamicMesh.h"
#include "platform/engine/Engine.h"

namespace vg {
namespace {

TEST(DynamicMeshTest, RewriteResetsEveryArrayAndReusesStorage) {
  Engine e;
  DynamicMesh& mesh = e.CreateObject("m").AddComponent<DynamicMesh>();
  DynamicMesh::Arrays a = mesh.Rewrite(4, 6);
  for (std::size_t i = 0; i < 4; ++i) {
    a.positions[i] = {1, 2, 3};
    a.normals[i] = {1, 0, 0};
    a.alpha[i] = 0.25f;
  }
  a.indices[5] = 3;
  const Vector3* positions = mesh.positions().data();
  const std::uint32_t* indices = mesh.indices().data();

  // Smaller, then back to the first size: same storage, and nothing of the old contents.
  for (std::size_t vertices : {3u, 4u}) {
    mesh.Rewrite(vertices, vertices == 4 ? 6 : 3);
    EXPECT_EQ(mesh.positions().data(), positions);
    EXPECT_EQ(mesh.indices().data(), indices);
    ASSERT_EQ(mesh.vertexCount(), vertices);
    for (std::size_t i = 0; i < vertices; ++i) {
      EXPECT_EQ(mesh.positions()[i], Vector3::zero());
      EXPECT_EQ(mesh.normals()[i], Vector3::up());
      EXPECT_EQ(mesh.alpha()[i], 1.0f);
    }
    for (std::uint32_t index : mesh.indices()) EXPECT_EQ(index, 0u);
  }
  mesh.Clear();
  EXPECT_EQ(mesh.vertexCount(), 0u);
  EXPECT_TRUE(mesh.indices().empty());
}

TEST(DynamicMeshTest, ResizeKeepsWhatItHoldsAndResetsOnlyNewEntries) {
  Engine e;
  DynamicMesh& mesh = e.CreateObject("m").AddComponent<DynamicMesh>();
  DynamicMesh::Arrays a = mesh.Rewrite(2, 3);
  a.positions[1] = {1, 2, 3};
  a.alpha[1] = 0.25f;
  a.indices[2] = 1;
  const std::uint64_t before = mesh.version();
  mesh.Resize(3, 6);
  EXPECT_NE(mesh.version(), before);
  EXPECT_EQ(mesh.positions()[1], (Vector3{1, 2, 3}));
  EXPECT_EQ(mesh.alpha()[1], 0.25f);
  EXPECT_EQ(mesh.indices()[2], 1u);
  EXPECT_EQ(mesh.positions()[2], Vector3::zero());
  EXPECT_EQ(mesh.normals()[2], Vector3::up());
  EXPECT_EQ(mesh.alpha()[2], 1.0f);
  EXPECT_EQ(mesh.indices()[5], 0u);
  mesh.Resize(1, 0);
  EXPECT_EQ(mesh.positions()[0], Vector3::zero());
  EXPECT_TRUE(mesh.indices().empty());
}

TEST(DynamicMeshTest, EveryChangeGivesAVersionNoOtherMeshHas) {
  Engine e;
  GameObject& o = e.CreateObject("m");
  DynamicMesh& first = o.AddComponent<DynamicMesh>();
  DynamicMesh& second = o.AddComponent<DynamicMesh>();
  std::set<std::uint64_t> seen{first.version(), second.version()};
  first.Rewrite(3, 3);
  seen.insert(first.version());
  second.Rewrite(3, 3);
  seen.insert(second.version());
  first.Edit().alpha[0] = 0.5f;
  seen.insert(first.version());
  first.Clear();
  seen.insert(first.version());
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(first.vertexCount(), 0u);
  // Reading changes nothing.
  const std::uint64_t before = second.version();
  (void)second.positions();
  EXPECT_EQ(second.version(), before);
}

TEST(DynamicMeshTest, WellFormedMeansWholeTrianglesOfExistingVertices) {
  Engine e;
  DynamicMesh& mesh = e.CreateObject("m").AddComponent<DynamicMesh>();
  struct Case {
    std::size_t vertices;
    std::vector<std::uint32_t> indices;
    bool wellFormed;
  };
  const Case cases[] = {
      {0, {}, true},
      {3, {0, 1, 2}, true},
      {4, {0, 1, 2, 2, 3, 1}, true},
      {3, {0, 1}, false},     // half a triangle
      {3, {0, 1, 3}, false},  // one past the last vertex
      {0, {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    DynamicMesh::Arrays a = mesh.Rewrite(c.vertices, c.indices.size());
    std::copy(c.indices.begin(), c.indices.end(), a.indices.begin());
    EXPECT_EQ(mesh.WellFormed(), c.wellFormed) << c.vertices << " vertices, " << c.indices.size() << " indices";
  }
}

TEST(DynamicMeshTest, AMeshBuiltOnReadBuildsOncePerInvalidationWhenRead) {
  Engine e;
  DynamicMesh& mesh = e.CreateObject("m").AddComponent<DynamicMesh>();
  int builds = 0;
  std::size_t size = 3;
  mesh.BuildOnRead([&](DynamicMesh& m) {
    ++builds;
    m.Rewrite(size, size);
  });
  EXPECT_EQ(mesh.vertexCount(), 0u);  // never invalidated: nothing to build
  EXPECT_EQ(builds, 0);

  mesh.Invalidate();
  mesh.Invalidate();
  EXPECT_EQ(builds, 0);  // no read, no build
  const std::uint64_t before = mesh.version();  // a read: builds
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(mesh.vertexCount(), 3u);
  EXPECT_EQ(mesh.positions().size(), 3u);
  EXPECT_TRUE(mesh.WellFormed());
  EXPECT_EQ(builds, 1);  // reads after the build take it as it is
  EXPECT_EQ(mesh.version(), before);

  size = 6;
  mesh.Invalidate();
  EXPECT_EQ(mesh.indices().size(), 6u);  // every reader sees the state of the latest build
  EXPECT_EQ(builds, 2);
  EXPECT_NE(mesh.version(), before);  // so a drawer uploads it again
}

}  // namespace
}  // namespace vg
