// SPDX-License-Identifier: MIT
// A second check of a pair's fit that shares nothing with the code that placed it: it
// reads the two objects of torvik's OBJ file back and measures, at poses spread over
// one pitch of the first wheel (the first turned about the Z axis, the mate the other
// way by the ratio about its own axis), the smallest distance between the two
// surfaces, triangle against triangle in three dimensions; and at each pose, the mate
// held still, how far the first turns each way before the two touch, as an arc on the
// first's pitch circle: its play from flank to flank. The turn is walked in steps of a
// 400th of a pitch, far shorter than a tooth, so that no step carries a tooth through
// the mate's, then halved down to the contact.
//
// usage: pair_fit_check FILE.obj CENTRE_MM RATIO FIRST_TEETH POSES PITCH_RADIUS_MM
//   Prints "gap G at pose K, play P at pose J, of N poses" (mm) and exits 0, or exits 2
//   on a bad file and 1 when a pose's surfaces already meet or the first turns half a
//   pitch untouched.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

#include "obj_pair.h"

namespace {

using torvik::checks::Object;
using V = std::array<double, 3>;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int kStepsPerPitch = 400;
constexpr double kTouching = 1e-9;       // mm: surfaces this near count as touching
constexpr double kTurnTolerance = 1e-9;  // radians

V Sub(const V& a, const V& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V Add(const V& a, const V& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V Scale(const V& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double Dot(const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V Cross(const V& a, const V& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Length2(const V& a) { return Dot(a, a); }

// The squared distance from p to the triangle abc (the closest point by its region).
double PointTriangle2(const V& p, const V& a, const V& b, const V& c) {
  const V ab = Sub(b, a), ac = Sub(c, a), ap = Sub(p, a);
  const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return Length2(ap);
  const V bp = Sub(p, b);
  const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return Length2(bp);
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return Length2(Sub(p, Add(a, Scale(ab, d1 / (d1 - d3)))));
  const V cp = Sub(p, c);
  const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return Length2(cp);
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return Length2(Sub(p, Add(a, Scale(ac, d2 / (d2 - d6)))));
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    return Length2(Sub(p, Add(b, Scale(Sub(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6))))));
  }
  const double denominator = 1 / (va + vb + vc);
  return Length2(Sub(p, Add(a, Add(Scale(ab, vb * denominator), Scale(ac, vc * denominator)))));
}

// The squared distance between the segments p1q1 and p2q2.
double SegmentSegment2(const V& p1, const V& q1, const V& p2, const V& q2) {
  const V d1 = Sub(q1, p1), d2 = Sub(q2, p2), r = Sub(p1, p2);
  const double a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
  double s = 0, t = 0;
  if (a <= 0 && e <= 0) return Length2(r);
  if (a <= 0) {
    t = std::clamp(f / e, 0.0, 1.0);
  } else {
    const double c = Dot(d1, r);
    if (e <= 0) {
      s = std::clamp(-c / a, 0.0, 1.0);
    } else {
      const double b = Dot(d1, d2);
      const double denominator = a * e - b * b;
      s = denominator > 0 ? std::clamp((b * f - c * e) / denominator, 0.0, 1.0) : 0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0, 1.0);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0, 1.0);
      }
    }
  }
  return Length2(Sub(Add(p1, Scale(d1, s)), Add(p2, Scale(d2, t))));
}

// Whether the segment pq passes through the triangle abc.
bool SegmentCrosses(const V& p, const V& q, const V& a, const V& b, const V& c) {
  const V d = Sub(q, p), e1 = Sub(b, a), e2 = Sub(c, a);
  const V h = Cross(d, e2);
  const double det = Dot(e1, h);
  if (std::fabs(det) < 1e-300) return false;
  const V s = Sub(p, a);
  const double u = Dot(s, h) / det;
  if (u < 0 || u > 1) return false;
  const V qv = Cross(s, e1);
  const double v = Dot(d, qv) / det;
  if (v < 0 || u + v > 1) return false;
  const double t = Dot(e2, qv) / det;
  return t >= 0 && t <= 1;
}

struct Triangle {
  std::array<V, 3> corner;
  V low;
  V high;
};

std::vector<Triangle> Placed(const Object& object, double angle, double axisX) {
  const double c = std::cos(angle), s = std::sin(angle);
  std::vector<V> vertices;
  for (const auto& v : object.vertices) {
    const double x = v[0] - axisX;
    vertices.push_back({c * x - s * v[1] + axisX, s * x + c * v[1], v[2]});
  }
  std::vector<Triangle> triangles;
  for (const auto& f : object.faces) {
    Triangle t{{vertices[f[0]], vertices[f[1]], vertices[f[2]]}, {}, {}};
    for (std::size_t k = 0; k < 3; ++k) {
      t.low[k] = std::min({t.corner[0][k], t.corner[1][k], t.corner[2][k]});
      t.high[k] = std::max({t.corner[0][k], t.corner[1][k], t.corner[2][k]});
    }
    triangles.push_back(t);
  }
  return triangles;
}

double BoxGap2(const Triangle& p, const Triangle& q) {
  double sum = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    const double gap = std::max({p.low[k] - q.high[k], q.low[k] - p.high[k], 0.0});
    sum += gap * gap;
  }
  return sum;
}

// The squared distance of two triangles: 0 where an edge of one passes through the
// other, else the nearest of their corners to the other and of their edges.
double TriangleTriangle2(const Triangle& p, const Triangle& q) {
  for (std::size_t k = 0; k < 3; ++k) {
    const V& a = p.corner[k];
    const V& b = p.corner[(k + 1) % 3];
    if (SegmentCrosses(a, b, q.corner[0], q.corner[1], q.corner[2])) return 0;
    if (SegmentCrosses(q.corner[k], q.corner[(k + 1) % 3], p.corner[0], p.corner[1], p.corner[2])) {
      return 0;
    }
  }
  double best = kInfinity;
  for (std::size_t k = 0; k < 3; ++k) {
    best = std::min(best, PointTriangle2(p.corner[k], q.corner[0], q.corner[1], q.corner[2]));
    best = std::min(best, PointTriangle2(q.corner[k], p.corner[0], p.corner[1], p.corner[2]));
    for (std::size_t m = 0; m < 3; ++m) {
      best = std::min(best, SegmentSegment2(p.corner[k], p.corner[(k + 1) % 3], q.corner[m],
                                            q.corner[(m + 1) % 3]));
    }
  }
  return best;
}

double SurfaceDistance(const std::vector<Triangle>& first, const std::vector<Triangle>& mate) {
  double best = kInfinity;
  for (const Triangle& p : first) {
    for (const Triangle& q : mate) {
      if (BoxGap2(p, q) >= best) continue;
      best = std::min(best, TriangleTriangle2(p, q));
      if (best == 0) return 0;
    }
  }
  return std::sqrt(best);
}

struct Pair {
  const Object& first;
  const Object& mate;
  double centre;
  double ratio;
};

// The surfaces' distance with the first at `angle` and the mate where the motion puts
// it for the first at `motion`.
double DistanceAt(const Pair& pair, double motion, double angle) {
  return SurfaceDistance(Placed(pair.first, angle, 0),
                         Placed(pair.mate, -pair.ratio * motion, pair.centre));
}

// How far the first turns from `motion` in `direction` before it touches the mate
// held still; a negative number when it turns `limit` untouched.
double TurnToContact(const Pair& pair, double motion, double direction, double step, double limit) {
  double clear = 0;
  double touching = -1;
  for (double turn = step; turn <= limit; turn += step) {
    if (DistanceAt(pair, motion, motion + direction * turn) <= kTouching) {
      touching = turn;
      break;
    }
    clear = turn;
  }
  if (touching < 0) return -1;
  while (touching - clear > kTurnTolerance) {
    const double middle = (clear + touching) / 2;
    (DistanceAt(pair, motion, motion + direction * middle) <= kTouching ? touching : clear) =
        middle;
  }
  return clear;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fputs("usage: pair_fit_check FILE.obj CENTRE_MM RATIO FIRST_TEETH POSES PITCH_RADIUS_MM\n",
               stderr);
    return 2;
  }
  std::vector<Object> objects;
  if (!torvik::checks::ReadObj(argv[1], objects) ||
      !torvik::checks::ClosedAndOriented(objects[0]) ||
      !torvik::checks::ClosedAndOriented(objects[1])) {
    std::fprintf(stderr, "%s: not an OBJ file of two closed objects\n", argv[1]);
    return 2;
  }
  const Pair pair{objects[0], objects[1], std::atof(argv[2]), std::atof(argv[3])};
  const int teeth = std::atoi(argv[4]);
  const int poses = std::atoi(argv[5]);
  const double pitchRadius = std::atof(argv[6]);
  const double pitch = 2 * std::numbers::pi / teeth;
  double gap = kInfinity, play = kInfinity;
  int gapPose = 0, playPose = 0;
  for (int pose = 0; pose < poses; ++pose) {
    const double motion = pitch * pose / poses;
    const double distance = DistanceAt(pair, motion, motion);
    if (distance <= kTouching) {
      std::printf("%s: the surfaces meet at pose %d of %d\n", argv[1], pose, poses);
      return 1;
    }
    if (distance < gap) std::tie(gap, gapPose) = std::pair(distance, pose);
    const double step = pitch / kStepsPerPitch;
    const double ahead = TurnToContact(pair, motion, 1, step, pitch / 2);
    const double back = TurnToContact(pair, motion, -1, step, pitch / 2);
    if (ahead < 0 || back < 0) {
      std::printf("%s: the first turns half a pitch untouched at pose %d\n", argv[1], pose);
      return 1;
    }
    const double arc = (ahead + back) * pitchRadius;
    if (arc < play) std::tie(play, playPose) = std::pair(arc, pose);
  }
  std::printf("gap %.6f at pose %d, play %.6f at pose %d, of %d poses\n", gap, gapPose, play,
              playPose, poses);
  return 0;
}
