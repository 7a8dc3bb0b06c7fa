#include "generator/disc_profiles.h"

#include "generator/polar.h"
#include "generator/profile_type.h"

namespace torvik {

void DiscProfile(const ProfileRow& row) {
  std::byte* const buffer = row.buffer;
  const int32_t g = row.bufferRow;
  const int32_t k = row.columnStep;
  const double r = row.toothRadius;
  const double root = row.rootRadius;
  const SineCosine bottom = row.angle;

  // The upper half's angle: one tooth on for the helical wheel; the herringbone
  // wheel shifts only its middle point, by half a tooth.
  SineCosine top = bottom;
  SineCosine middle = bottom;
  double middleZ = TopZ;
  if (row.settings.Type == HelicalDisc) {
    top = row.turned;
    middle = top;
  } else if (row.settings.Type == HerringboneDisc) {
    middle = row.shifted;
    middleZ = kMiddleZ;
  }

  PutPolarPoint(buffer, g, 0, bottom.cosine, bottom.sine, 0.0, BottomZ);
  PutPolarPoint(buffer, g, k, bottom.cosine, bottom.sine, root, BottomZ);
  PutPolarPoint(buffer, g, 2 * k, bottom.cosine, bottom.sine, r, BottomZ);
  PutPolarPoint(buffer, g, 3 * k, bottom.cosine, bottom.sine, r, BottomZ);
  PutPolarPoint(buffer, g, 4 * k, middle.cosine, middle.sine, r, middleZ);
  PutPolarPoint(buffer, g, 5 * k, top.cosine, top.sine, r, TopZ);
  PutPolarPoint(buffer, g, 6 * k, top.cosine, top.sine, r, TopZ);
  PutPolarPoint(buffer, g, 7 * k, top.cosine, top.sine, root, TopZ);
  PutPolarPoint(buffer, g, 8 * k, top.cosine, top.sine, 0.0, TopZ);
}

}  // namespace torvik
