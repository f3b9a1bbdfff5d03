#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <map>
#include <utility>

#include "game/bake/Delaunay.h"
#include "game/bake/Pcg32.h"

namespace baker {
namespace {

std::vector<glm::vec2> RandomPoints(int n, uint64_t seed, float size = 100.f) {
  Pcg32 rng(seed);
  std::vector<glm::vec2> pts;
  for (int i = 0; i < n; ++i) pts.push_back({rng.Unit() * size, rng.Unit() * size});
  return pts;
}

// Hull vertices plus every input point lying on a hull edge: the triangulation of n points with b of them on
// the boundary has exactly 2n - 2 - b triangles.
int BoundaryPointCount(const std::vector<glm::vec2>& in) {
  std::vector<glm::dvec2> p(in.begin(), in.end());
  std::sort(p.begin(), p.end(), [](auto a, auto b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  p.erase(std::unique(p.begin(), p.end()), p.end());
  std::vector<glm::dvec2> hull;
  for (int pass = 0; pass < 2; ++pass) {
    const size_t base = hull.size();
    for (const auto& q : p) {
      while (hull.size() >= base + 2 && Orient(hull[hull.size() - 2], hull.back(), q) <= 0) hull.pop_back();
      hull.push_back(q);
    }
    hull.pop_back();
    std::reverse(p.begin(), p.end());
  }
  int b = 0;
  for (const auto& q : p) {
    for (size_t i = 0; i < hull.size(); ++i) {
      const auto& a = hull[i];
      const auto& c = hull[(i + 1) % hull.size()];
      if (Orient(a, c, q) == 0 && glm::dot(q - a, c - a) >= 0 && glm::dot(q - c, a - c) >= 0) {
        ++b;
        break;
      }
    }
  }
  return b;
}

double SignedArea(const std::vector<glm::vec2>& p, const TriangleIndices& t) {
  return Orient(p[t[0]], p[t[1]], p[t[2]]) * 0.5;
}

struct Case {
  const char* name;
  std::vector<glm::vec2> points;
};

std::vector<Case> Cases() {
  std::vector<Case> cases = {
      {"random 12", RandomPoints(12, 1)}, {"random 300", RandomPoints(300, 2)}, {"random 1500", RandomPoints(1500, 3)}};
  // Thin slivers along the hull: corners plus points hugging the edges, the case a finite super triangle gets wrong.
  std::vector<glm::vec2> hug = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  Pcg32 rng(4);
  for (int i = 0; i < 60; ++i) hug.push_back({rng.Unit() * 100, 0.01f + rng.Unit() * 0.02f});
  cases.push_back({"edge huggers", hug});
  // Every four neighbours cocircular and whole rows collinear on the boundary.
  std::vector<glm::vec2> grid;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) grid.push_back({x * 10.f, y * 10.f});
  }
  cases.push_back({"grid", grid});
  // Convex position: every point is a hull vertex.
  std::vector<glm::vec2> convex;
  for (int i = 0; i < 40; ++i) {
    const float x = -1.f + 2.f * i / 39.f;
    convex.push_back({x * 50.f, x * x * 50.f});
  }
  cases.push_back({"convex", convex});
  return cases;
}

TEST(DelaunayTest, TriangulationIsValidAndDelaunay) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const auto& p = c.points;
    const std::vector<TriangleIndices> tris = Triangulate(p);
    const int n = static_cast<int>(p.size());
    EXPECT_EQ(static_cast<int>(tris.size()), 2 * n - 2 - BoundaryPointCount(p));

    // Each edge is used at most once in each direction, so nothing overlaps or folds.
    std::map<std::pair<int, int>, int> directed;
    for (const auto& t : tris) {
      EXPECT_GT(SignedArea(p, t), 0.0);
      for (int e = 0; e < 3; ++e) EXPECT_EQ(++directed[std::pair(t[e], t[(e + 1) % 3])], 1);
    }

    // No input point strictly inside any triangle's circumcircle (tolerance scaled to the coordinates).
    for (const auto& t : tris) {
      for (int k = 0; k < n; ++k) {
        if (k == t[0] || k == t[1] || k == t[2]) continue;
        ASSERT_LE(InCircle(p[t[0]], p[t[1]], p[t[2]], p[k]), 1e-3)
            << "point " << k << " inside the circle of " << t[0] << "," << t[1] << "," << t[2];
      }
    }
  }
}

TEST(DelaunayTest, DuplicatesAreInsertedOnce) {
  std::vector<glm::vec2> p = RandomPoints(50, 7);
  const size_t base = Triangulate(p).size();
  p.push_back(p[3]);
  p.push_back(p[0]);
  p.insert(p.begin() + 1, p[0]);
  const std::vector<TriangleIndices> tris = Triangulate(p);
  EXPECT_EQ(tris.size(), base);
  for (const auto& t : tris) EXPECT_GT(SignedArea(p, t), 0.0);
}

TEST(DelaunayTest, DegenerateInputGivesNoTriangles) {
  EXPECT_TRUE(Triangulate({}).empty());
  EXPECT_TRUE(Triangulate({{0, 0}, {1, 1}}).empty());
  EXPECT_TRUE(Triangulate({{0, 0}, {1, 1}, {2, 2}, {3, 3}}).empty());
  EXPECT_TRUE(Triangulate({{1, 1}, {1, 1}, {1, 1}}).empty());
  // Collinear first points must not stop the rest from being triangulated.
  EXPECT_EQ(Triangulate({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 5}}).size(), 3u);
}

}  // namespace
}  // namespace baker
