/*
 * Runs the harmonic analysis of a drive with a single nonlinear element. The table is narrowed to
 * that element, the model built with it yields the linear part, and from the two come the balance,
 * the sectors and the simulated cycle. An early return leaves the later fields at their defaults.
 */
#include "engine/nonlinear/harmonic_linearisation.h"

#include <memory>

#include "engine/codes.h"
#include "engine/model/run_settings.h"
#include "engine/model/system_builder.h"
#include "engine/nonlinear/describing_function.h"
#include "engine/nonlinear/nonlinear_dynamics.h"

namespace engine {

bool HarmonicLinearisation::AbsolutelyStable() const {
  return Status == State::Analysed && PopovCriterion.Applies() &&
         ElementSector < PopovCriterion.Sector;
}

HarmonicLinearisation AnalyseHarmonic(const TransferKT& v, const Model* model,
                                      const NonlinearTable& table) {
  using State = HarmonicLinearisation::State;
  HarmonicLinearisation h;
  const bool scheme = CodeOf(v[kt::SPEC_FORM]) == SF_SCHEME;
  // A scheme draws on the places other than ERROR_CHANNEL, every other form on that one alone;
  // rows elsewhere are ignored.
  for (int p = 0; p < nl::kPlaces; ++p)
    if (table.Rows[p].Type != nl::NONE && (p != nl::ERROR_CHANNEL) == scheme) {
      h.Places.push_back(p);
      h.Elements.push_back(table.Rows[p]);
    }
  if (h.Places.empty()) return h;
  if (h.Places.size() > 1) {
    h.Status = State::Several;
    return h;
  }
  h.Place = h.Places.front();
  h.Element = table.Rows[h.Place];
  NonlinearModel m;
  const int form = CodeOf(v[kt::SPEC_FORM]);
  const bool entered = form == SF_TRANSFER || form == SF_LINKS || form == SF_ZEROS_POLES;
  Zpk roots;
  // The first failing step ends the chain, so h.Fault holds its reason and no later step reads an
  // unbuilt part.
  if (!BuildNonlinearModel(v, model, table, m, h.Fault) ||
      (entered && !OpenLoopZpk(v, form, roots, h.Fault)) ||
      !LinearPartSeen(m, 0, h.Linear, h.Fault, entered ? &roots : nullptr) ||
      !HurwitzSector(h.Linear, h.Hurwitz, h.Fault)) {
    h.Status = State::Fault;
    return h;
  }
  h.Status = State::Analysed;
  const std::unique_ptr<engine::Characteristic> element = MakeCharacteristic(h.Element);
  h.Balance = Goldfarb(*element, h.Element, h.Linear, h.Hurwitz);
  h.ElementSector = CharacteristicSector(h.Element);
  h.PopovCriterion = Popov(h.Linear, SingleValued(h.Element), h.Hurwitz);
  if (h.Balance.Reason == NoCycle::NoFeedback || h.Balance.Reason == NoCycle::NoOutput) return h;
  const RunSettings settings = ReadRunSettings(v);
  std::string error;
  h.Simulated =
      SimulateCycle(m, 0, h.Balance, h.Linear, h.Element, settings.Initial, h.Cycle, error);
  // Status remains Analysed: a failed simulation puts its reason in Fault without discarding the
  // balance and sectors.
  if (!h.Simulated) h.Fault = error;
  return h;
}

}  // namespace engine
