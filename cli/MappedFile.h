#pragma once

#include "data/MappedFile.h"

namespace vortela::cli {

// The data layer's mapped file, under the name the command line has always used.
using vortela::MappedFile;

} // namespace vortela::cli
