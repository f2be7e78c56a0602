#pragma once
// "Spectrum_Model.dat": the working folder's choice of emission model and the revision of that model's
// physics, CRLF, written whole:
//   model = nist
//   revision = 2
// No file is the default model ("tucker"); a file without the revision line is revision 1. Every program
// reads it with its other inputs; results older than it were computed with another choice, and results
// beside a revision other than the model's present one were computed by physics that has changed since.
#include <string>
#include <string_view>
#include <vector>

#include "emission_model.h"

namespace orvane {

using physics::EmissionModel;

inline constexpr const char* kModelChoiceFile = "Spectrum_Model.dat";

// The revision of each model's physics as this program computes it (its entry in emission_model.h).
constexpr int ModelRevision(EmissionModel model) { return physics::EntryOf(model).revision; }

// What the file says: the model and the revision of its physics that the folder's inputs were made with.
struct ModelChoice {
  EmissionModel model = physics::kDefaultEmissionModel;
  int revision = 1;
  bool Current() const { return revision == ModelRevision(model); }
};

// The file's text for `model` at its present revision.
std::string FormatModelChoice(EmissionModel model);
// Writes the file whole (temporary file renamed over it); throws FileError.
void WriteModelChoice(const std::string& path, EmissionModel model);
// True when the choice at `path` already is `model` at its present revision (no file: the first model);
// false when it cannot be read, so that a writer replaces it.
bool ChoiceIs(EmissionModel model, const std::string& path = kModelChoiceFile);
// True when the choice at `path` is `model` recorded by another revision of its physics.
bool ChoiceIsOtherRevisionOf(EmissionModel model, const std::string& path = kModelChoiceFile);
// Makes `model` the choice of the working folder `folder`, under the folder's inputs lock as the engine's
// inputs are written, unless it already is: a calculation that is starting reads the choice before or
// after, never while it changes. Throws RunInProgressError while a calculation runs, FileError.
void ChooseModel(EmissionModel model, const std::string& folder = ".");
// The folder's model: the default model when there is no file at `path`. Throws FileError naming the
// file and its line when it holds anything but one "model = <name>" line naming a model.
EmissionModel ReadModelChoice(const std::string& path = kModelChoiceFile);
// The same from the file's lines; `fileName` names it in messages.
EmissionModel ParseModelChoice(const std::vector<std::string>& lines, const std::string& fileName);
// The model with the revision the file records (no file: tucker at its present revision); throws as
// ReadModelChoice, and for a second line other than "revision = N" (N a whole number from 1).
ModelChoice ReadModelChoiceRevision(const std::string& path = kModelChoiceFile);
ModelChoice ParseModelChoiceRevision(const std::vector<std::string>& lines, const std::string& fileName);
// "Spectrum_Model.dat records revision 1 of the model nist; ... (now revision 2)": why results or a
// beam-axis spectrum made with `choice` are not the present model's.
std::string StaleRevisionReason(const ModelChoice& choice, const std::string& fileName);

// The model a command line's `--model` names; throws UsageError for any other name.
EmissionModel ModelOption(const std::string& value);

// The model's name as results name it: "tucker" or "nist".
std::string ModelLabel(EmissionModel model);
// The name with what the model is, in the user's language: "nist (Seltzer-Berger bremsstrahlung
// cross-section)".
std::string ModelDescription(EmissionModel model);
// Where the model is chosen (a menu entry): "nist: Seltzer-Berger bremsstrahlung cross-section (closer
// to measured beams)".
std::string ModelCaption(EmissionModel model);

// Every model's name, in the models' order, joined by `separator`: "tucker|nist".
std::string ModelNames(std::string_view separator);
// The names as a sentence offers them, in the user's language: "tucker or nist".
std::string ModelNameChoice();
// The models for documentation written in English alone (Python's): "'tucker' (Tucker's semi-empirical
// model, the default) or 'nist' (...)".
std::string ModelsInEnglish();
// One line per model for a help text: `indent` blanks, the name, what the model is, the default marked.
std::string ModelHelpLines(int indent);
// The one message for `given`, which names no model, where `what` (an option, a keyword) was given:
// "--model is tucker or nist, not 'other'".
std::string UnknownModelMessage(std::string_view what, std::string_view given);

}  // namespace orvane
