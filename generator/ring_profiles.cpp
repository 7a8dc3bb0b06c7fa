#include "generator/ring_profiles.h"

#include "generator/polar.h"
#include "generator/profile_type.h"
#include "torvik/mesh_buffer.h"

namespace torvik {
namespace {

constexpr double kBigBore = 0.7;    // of RootRadius
constexpr double kSmallBore = 0.3;  // of RootRadius

}  // namespace

void RingProfile(const ProfileRow& row) {
  std::byte* const buffer = row.buffer;
  const int32_t g = row.bufferRow;
  const int32_t k = row.columnStep;
  const double r = row.toothRadius;
  const double root = row.rootRadius;
  const int32_t type = row.settings.Type;
  const bool bigHole = row.settings.BigHole;

  const double bore = root * (bigHole ? kBigBore : kSmallBore);
  const SineCosine bottomBore = bigHole ? row.angle : row.corner;

  PutPolarPoint(buffer, g, 0, bottomBore.cosine, bottomBore.sine, bore, BottomZ);
  PutPolarPoint(buffer, g, k, row.angle.cosine, row.angle.sine, root, BottomZ);
  PutPolarPoint(buffer, g, 2 * k, row.angle.cosine, row.angle.sine, r, BottomZ);

  // The angle of the rim's top and the top face out to the root circle.
  SineCosine upper = row.angle;
  if (type == HerringboneRing) {
    PutPolarPoint(buffer, g, 3 * k, row.shifted.cosine, row.shifted.sine, r, kMiddleZ);
  } else {
    if (type == HelicalRing) upper = row.turned;
    PutPolarPoint(buffer, g, 3 * k, upper.cosine, upper.sine, r, TopZ);
  }
  PutPolarPoint(buffer, g, 4 * k, upper.cosine, upper.sine, r, TopZ);
  PutPolarPoint(buffer, g, 5 * k, upper.cosine, upper.sine, root, TopZ);

  // The top of the bore turns with the tooth: the helical ring's small bore goes on to
  // the next corner of the polygon.
  SineCosine topBore = bottomBore;
  if (bigHole) {
    topBore = upper;
  } else if (type == HelicalRing) {
    topBore = row.nextCorner;
  }
  PutPolarPoint(buffer, g, 6 * k, topBore.cosine, topBore.sine, bore, TopZ);
  PutPolarPoint(buffer, g, 7 * k, topBore.cosine, topBore.sine, bore, TopZ);
  CopyPoint(buffer, g, 0, g, 8 * k);
}

}  // namespace torvik
