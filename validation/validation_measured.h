#pragma once
// The validation page's section "Against measured beams": both emission models' beam-axis figures
// against measured beams, the added aluminium each needs for the IEC 61267 RQR qualities beside the peer
// toolkit's, and their heel beside the peer's. Computed with the beam-quality library that orvane-series
// uses (beam-axis spectrum as "B_SPCTL.dat" holds it, half-value layers as the engine finds them, relative
// air kerma as "Result.dat" holds it before rounding).
#include <string>

namespace orvane::validation {

struct MeasuredInputs {
  std::string attenuationTable;  // MUs-OV.dat
  std::string measuredBeams;     // measured-beams-ptb.tsv
  std::string peerRqr;           // peer-spekpy-2.5.3-rqr.tsv
  std::string peerHeel;          // peer-spekpy-2.5.3-heel.tsv
};

// The section's markdown. Throws std::runtime_error naming a file that cannot be read.
std::string MeasuredBeamsSection(const MeasuredInputs& inputs);

}  // namespace orvane::validation
