#include "game/bake/Delaunay.h"

#include <glm/glm.hpp>

namespace baker {

double Orient(const glm::dvec2& a, const glm::dvec2& b, const glm::dvec2& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

double InCircle(const glm::dvec2& a, const glm::dvec2& b, const glm::dvec2& c, const glm::dvec2& d) {
  const double adx = a.x - d.x, ady = a.y - d.y;
  const double bdx = b.x - d.x, bdy = b.y - d.y;
  const double cdx = c.x - d.x, cdy = c.y - d.y;
  const double ad = adx * adx + ady * ady;
  const double bd = bdx * bdx + bdy * bdy;
  const double cd = cdx * cdx + cdy * cdy;
  return adx * (bdy * cd - bd * cdy) - ady * (bdx * cd - bd * cdx) + ad * (bdx * cdy - bdy * cdx);
}

namespace {

// The hull is closed with "ghost" triangles that join each hull edge to one vertex at infinity; a point
// outside the hull then falls into a ghost's (half-plane) circumcircle and insertion needs no special case.
// This avoids the finite super triangle whose corners would eat thin triangles along the hull.
constexpr int kGhost = -1;

struct Tri {
  std::array<int, 3> v;              // counter-clockwise; a ghost has one kGhost vertex
  std::array<int, 3> n{-1, -1, -1};  // neighbour across the edge opposite v[i]
  bool alive = true;
};

class Builder {
 public:
  explicit Builder(const std::vector<glm::vec2>& points) : pts_(points.begin(), points.end()) {}

  std::vector<TriangleIndices> Run() {
    const int n = static_cast<int>(pts_.size());
    int j = 1;
    while (j < n && pts_[j] == pts_[0]) ++j;
    int k = j + 1;
    while (k < n && Orient(pts_[0], pts_[j], pts_[k]) == 0) ++k;
    if (k >= n) return {};
    Seed(0, j, k);
    for (int i = 1; i < n; ++i) {
      if (i != j && i != k) Insert(i);
    }
    std::vector<TriangleIndices> out;
    for (const Tri& t : tris_) {
      if (t.alive && !IsGhost(t)) out.push_back(t.v);
    }
    return out;
  }

 private:
  static bool IsGhost(const Tri& t) { return t.v[0] == kGhost || t.v[1] == kGhost || t.v[2] == kGhost; }

  // The real edge of a ghost, ordered so the triangulation lies to its right.
  static std::pair<int, int> GhostEdge(const Tri& t) {
    for (int i = 0; i < 3; ++i) {
      if (t.v[i] == kGhost) return {t.v[(i + 1) % 3], t.v[(i + 2) % 3]};
    }
    return {t.v[0], t.v[1]};
  }

  void Seed(int a, int b, int c) {
    if (Orient(pts_[a], pts_[b], pts_[c]) < 0) std::swap(b, c);
    tris_.push_back({{a, b, c}});
    tris_.push_back({{b, a, kGhost}});
    tris_.push_back({{c, b, kGhost}});
    tris_.push_back({{a, c, kGhost}});
    for (size_t t = 0; t < tris_.size(); ++t) {
      for (int e = 0; e < 3; ++e) tris_[t].n[e] = FindByEdge(tris_[t].v[(e + 2) % 3], tris_[t].v[(e + 1) % 3]);
    }
    last_ = 0;
  }

  int FindByEdge(int from, int to) const {
    for (size_t t = 0; t < tris_.size(); ++t) {
      if (!tris_[t].alive) continue;
      for (int e = 0; e < 3; ++e) {
        if (tris_[t].v[(e + 1) % 3] == from && tris_[t].v[(e + 2) % 3] == to) return static_cast<int>(t);
      }
    }
    return -1;
  }

  bool CircleHolds(const Tri& t, const glm::dvec2& p) const {
    if (!IsGhost(t)) return InCircle(pts_[t.v[0]], pts_[t.v[1]], pts_[t.v[2]], p) > 0;
    const auto [a, b] = GhostEdge(t);
    const double o = Orient(pts_[a], pts_[b], p);
    if (o != 0) return o > 0;
    // On the hull line: inside only strictly between the edge's ends.
    const glm::dvec2 ab = pts_[b] - pts_[a];
    const double s = glm::dot(p - pts_[a], ab);
    return s > 0 && s < glm::dot(ab, ab);
  }

  bool Contains(const Tri& t, const glm::dvec2& p) const {
    return Orient(pts_[t.v[0]], pts_[t.v[1]], p) >= 0 && Orient(pts_[t.v[1]], pts_[t.v[2]], p) >= 0 &&
           Orient(pts_[t.v[2]], pts_[t.v[0]], p) >= 0;
  }

  // A triangle whose circumcircle holds p: the real one containing it, or a ghost when p is outside.
  int Locate(const glm::dvec2& p) const {
    int cur = last_;
    for (size_t steps = 0; cur >= 0 && steps < tris_.size(); ++steps) {
      const Tri& t = tris_[cur];
      if (IsGhost(t)) {
        if (CircleHolds(t, p)) return cur;
        break;
      }
      int next = -1;
      for (int e = 0; e < 3 && next < 0; ++e) {
        if (Orient(pts_[t.v[(e + 1) % 3]], pts_[t.v[(e + 2) % 3]], p) < 0) next = t.n[e];
      }
      if (next < 0) return cur;
      cur = next;
    }
    for (size_t i = 0; i < tris_.size(); ++i) {
      if (tris_[i].alive && !IsGhost(tris_[i]) && Contains(tris_[i], p)) return static_cast<int>(i);
    }
    for (size_t i = 0; i < tris_.size(); ++i) {
      if (tris_[i].alive && IsGhost(tris_[i]) && CircleHolds(tris_[i], p)) return static_cast<int>(i);
    }
    return -1;
  }

  bool IsDuplicate(const Tri& t, const glm::dvec2& p) const {
    for (int k : t.v) {
      if (k != kGhost && pts_[k] == p) return true;
    }
    return false;
  }

  bool Marked(int t) const { return mark_[t] == stamp_; }
  void MarkAndAdd(int t, std::vector<int>& cavity) {
    mark_[t] = stamp_;
    cavity.push_back(t);
  }

  void Insert(int pi) {
    const glm::dvec2 p = pts_[pi];
    const int start = Locate(p);
    if (start < 0 || IsDuplicate(tris_[start], p)) return;
    // A duplicate of a vertex of a neighbouring triangle is caught by the cavity walk below.
    ++stamp_;
    mark_.resize(tris_.size(), 0);

    std::vector<int> cavity;
    MarkAndAdd(start, cavity);
    for (size_t i = 0; i < cavity.size(); ++i) {
      for (int nb : tris_[cavity[i]].n) {
        if (nb >= 0 && !Marked(nb) && CircleHolds(tris_[nb], p)) {
          if (IsDuplicate(tris_[nb], p)) return;
          MarkAndAdd(nb, cavity);
        }
      }
    }
    // Rounding can leave a rim edge that p does not see strictly; taking in the triangle beyond it keeps
    // every new real triangle counter-clockwise and non-degenerate.
    struct Edge {
      int a, b, outside;
    };
    std::vector<Edge> rim;
    for (bool grown = true; grown;) {
      grown = false;
      rim.clear();
      for (size_t ci = 0; ci < cavity.size() && !grown; ++ci) {
        const Tri& t = tris_[cavity[ci]];
        for (int e = 0; e < 3; ++e) {
          const int nb = t.n[e];
          if (nb >= 0 && Marked(nb)) continue;
          const int a = t.v[(e + 1) % 3], b = t.v[(e + 2) % 3];
          if (a != kGhost && b != kGhost && nb >= 0 && Orient(pts_[a], pts_[b], p) <= 0) {
            if (IsDuplicate(tris_[nb], p)) return;
            MarkAndAdd(nb, cavity);
            grown = true;
            break;
          }
          rim.push_back({a, b, nb});
        }
      }
    }
    for (int ci : cavity) tris_[ci].alive = false;

    // Fan the rim to p; stitch the new triangles to the outside and to each other.
    const int first = static_cast<int>(tris_.size());
    for (const Edge& e : rim) {
      const int id = static_cast<int>(tris_.size());
      tris_.push_back({{e.a, e.b, pi}, {-1, -1, e.outside}});
      if (e.outside >= 0) {
        Tri& o = tris_[e.outside];
        for (int k = 0; k < 3; ++k) {
          if (o.v[(k + 1) % 3] == e.b && o.v[(k + 2) % 3] == e.a) o.n[k] = id;
        }
      }
    }
    const int end = static_cast<int>(tris_.size());
    for (int id = first; id < end; ++id) {
      Tri& t = tris_[id];
      for (int other = first; other < end; ++other) {
        if (tris_[other].v[0] == t.v[1]) t.n[0] = other;  // edge (b, p) is the next fan triangle's (p, a)
        if (tris_[other].v[1] == t.v[0]) t.n[1] = other;  // edge (p, a) is the previous one's (b, p)
      }
      if (!IsGhost(t)) last_ = id;
    }
  }

  std::vector<glm::dvec2> pts_;
  std::vector<Tri> tris_;
  std::vector<int> mark_;
  int stamp_ = 0;
  int last_ = 0;
};

}  // namespace

std::vector<TriangleIndices> Triangulate(const std::vector<glm::vec2>& points) {
  if (points.size() < 3) return {};
  return Builder(points).Run();
}

}  // namespace baker
