#include "engine/report/element_curves.h"

#include "data/nonlinear_texts.h"
#include "engine/report/nonlinear_view_texts.h"
#include "engine/simulation/simulation_texts.h"

namespace engine {

namespace {

// A colour for each place, apart from the plot's own curves and the step
// figures, so that an element keeps its colour from run to run; its input
// is drawn dashed beside its output.
constexpr uint32_t kPlaceColours[nl::kPlaces] = {0xe377c2, 0x17becf, 0xbcbd22, 0x7f7f7f,
                                                 0x393b79, 0x8c6d31, 0x637939, 0xad494a};

}  // namespace

std::string ElementCurveName(int type, int place) {
  const int number = nl::ElementOfPlace(place);
  const std::string& name = type >= 0 && type < nl::kTypes ? kTypeGenitive[type] : kTypeGenitive[0];
  return name + " (" + (number < 0 ? nl::kErrorChannelShort : std::to_string(number + 1)) + ")";
}

std::vector<ElementCurve> ElementCurves(const Calculation& c) {
  std::vector<ElementCurve> curves;
  if (!c.Nonlinear) return curves;
  const NonlinearModel& m = c.NonlinearDrive;
  const std::vector<std::vector<double>>& channels = c.Result.Channels;
  const std::string angle = kAngleUnitNames[c.Settings.AngleUnit];
  for (int place = 0; place < nl::kPlaces; ++place)
    for (size_t i = 0; i < m.Places.size() && 2 * i + 1 < channels.size(); ++i) {
      if (m.Places[i] != place) continue;
      const std::string element = ElementCurveName(m.Elements[i].Type, place);
      for (int k = 0; k < 2; ++k) {
        const std::string legend = (k == 0 ? kCurveInput : kCurveOutput) + element;
        const std::string& unit = kPlaceUnits[place][k].empty() ? angle : kPlaceUnits[place][k];
        curves.push_back({{&channels[2 * i + static_cast<size_t>(k)], legend + ", " + unit,
                           kPlaceColours[place], false, legend},
                          place,
                          k == 0});
      }
    }
  return curves;
}

}  // namespace engine
