#pragma once
// "Spectrum_Model.dat": the working folder's choice of emission model, one line, CRLF, written whole:
//   model = nist
// No file is the first model ("tucker"). Every program reads it with its other inputs; results older
// than it were computed with another choice.
#include <string>
#include <vector>

#include "emission_model.h"

namespace orvane {

using physics::EmissionModel;

inline constexpr const char* kModelChoiceFile = "Spectrum_Model.dat";

// The file's text for `model`.
std::string FormatModelChoice(EmissionModel model);
// Writes the file whole (temporary file renamed over it); throws FileError.
void WriteModelChoice(const std::string& path, EmissionModel model);
// True when the choice at `path` already is `model` (no file: the first model); false when it cannot be
// read, so that a writer replaces it.
bool ChoiceIs(EmissionModel model, const std::string& path = kModelChoiceFile);
// Makes `model` the choice of the working folder `folder`, under the folder's inputs lock as the engine's
// inputs are written, unless it already is: a calculation that is starting reads the choice before or
// after, never while it changes. Throws RunInProgressError while a calculation runs, FileError.
void ChooseModel(EmissionModel model, const std::string& folder = ".");
// The folder's model: kTucker when there is no file at `path`. Throws FileError naming the file and its
// line when it holds anything but one "model = tucker" or "model = nist" line.
EmissionModel ReadModelChoice(const std::string& path = kModelChoiceFile);
// The same from the file's lines; `fileName` names it in messages.
EmissionModel ParseModelChoice(const std::vector<std::string>& lines, const std::string& fileName);

// The model a command line's `--model` names; throws UsageError for any other name.
EmissionModel ModelOption(const std::string& value);

// The model's name as results name it: "tucker" or "nist".
std::string ModelLabel(EmissionModel model);
// The name with what the model is, in the user's language: "nist (Seltzer-Berger cross-section)".
std::string ModelDescription(EmissionModel model);

}  // namespace orvane
