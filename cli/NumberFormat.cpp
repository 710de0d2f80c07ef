/*
 * Formats a number by handing it unchanged to the data layer's formatSingle.
 */
#include "cli/NumberFormat.h"

#include "data/NumberText.h"

namespace vortela::cli {

std::string formatNumber(Real value) {
    return formatSingle(value);
}

} // namespace vortela::cli
