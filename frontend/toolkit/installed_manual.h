#pragma once
// Where the user finds the manual's pages: as installed beside the program, else in the sources.
#include <QString>

namespace orvane::toolkit {

// The validation page (how far the model can be trusted), as a path the user can open.
QString ValidationPagePath();

}  // namespace orvane::toolkit
