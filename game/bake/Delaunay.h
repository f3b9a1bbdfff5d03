#pragma once
// Delaunay triangulation of a point set (incremental insertion with cavity re-triangulation).
#include <array>
#include <glm/vec2.hpp>
#include <vector>

namespace baker {

// Indices into the input points, counter-clockwise in a y-up frame (a positive signed area).
using TriangleIndices = std::array<int, 3>;

// Duplicate points are inserted once (the later copies appear in no triangle). Fewer than three
// distinct points, or all points on one line, give no triangles.
std::vector<TriangleIndices> Triangulate(const std::vector<glm::vec2>& points);

// Twice the signed area of (a, b, c): positive when counter-clockwise.
double Orient(const glm::dvec2& a, const glm::dvec2& b, const glm::dvec2& c);
// Positive when d lies strictly inside the circumcircle of the counter-clockwise triangle (a, b, c).
double InCircle(const glm::dvec2& a, const glm::dvec2& b, const glm::dvec2& c, const glm::dvec2& d);

}  // namespace baker
