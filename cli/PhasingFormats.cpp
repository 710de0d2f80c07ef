/*
 * Renders a scan or a wavelength plan as text for other crystallography programs. A scan becomes
 * fixed-width columns; a plan becomes either SHELX instructions or phenix blocks, chosen by
 * formatPlanForPhasing. Both plan writers share the title helpers and put the titles behind REM or
 * #, so that the reading program takes them as comments.
 */
#include "cli/PhasingFormats.h"

#include "data/EdgeEnergies.h"
#include "data/NumberText.h"

namespace vortela::cli {

namespace {

// "Peak 0.97934 A, 12660.1 eV": the wavelength a line or block is for.
std::string wavelengthTitle(const PlannedWavelength& wavelength) {
    // The role's numeric value is the index into the names, so the two orders must agree. The
    // source is added in brackets only when there is one.
    return std::string(WavelengthRoleNames[static_cast<std::size_t>(wavelength.role)]) + " " +
           formatFixed(wavelength.wavelength, 0, 5) + " A, " +
           formatFixed(wavelength.energy, 0, 1) + " eV" +
           (wavelength.source.empty() ? "" : " (" + wavelength.source + ")");
}

std::string planTitle(const WavelengthPlan& plan) {
    return plan.symbol + " " + EdgeNames[static_cast<std::size_t>(plan.edge)] + " edge at " +
           formatFixed(plan.edgeEnergy, 0, 1) + " eV";
}

} // namespace

std::string scanAsEfs(const ScanResult& result) {
    std::string out;
    out.reserve(result.points.size() * 30);
    for (const ScanPoint& point : result.points) {
        // Here f'' comes before f', the reverse of the plan writers. Points keep the order the
        // result holds them in; nothing is sorted here.
        out += formatFixed(point.energy, 10, 2) + formatFixed(point.f2Scan, 10, 3) +
               formatFixed(point.f1Scan, 10, 3) + "\n";
    }
    return out;
}

std::string planAsShelx(const WavelengthPlan& plan) {
    std::string out = "REM " + planTitle(plan) + ": f' and f'' of each wavelength for SHELXL\n";
    // A plan without wavelengths yields just the title line.
    for (const PlannedWavelength& wavelength : plan.wavelengths) {
        out += "REM " + wavelengthTitle(wavelength) + "\n";
        out += "DISP $" + plan.symbol + " " + formatFixed(wavelength.f1, 0, 3) + " " +
               formatFixed(wavelength.f2, 0, 3) + "\n";
    }
    return out;
}

std::string planAsPhenix(const WavelengthPlan& plan) {
    std::string out = "# " + planTitle(plan) + ": f' and f'' of each wavelength for phenix\n";
    for (const PlannedWavelength& wavelength : plan.wavelengths) {
        out += "# " + wavelengthTitle(wavelength) + "\n";
        out += "wavelength {\n  lambda = " + formatFixed(wavelength.wavelength, 0, 5) +
               "\n  f_prime = " + formatFixed(wavelength.f1, 0, 3) +
               "\n  f_double_prime = " + formatFixed(wavelength.f2, 0, 3) + "\n}\n";
    }
    return out;
}

std::string formatPlanForPhasing(const WavelengthPlan& plan, PhasingFormat format) {
    // Any format but Phenix ends up as SHELX, so a new plan format needs its own case here.
    return format == PhasingFormat::Phenix ? planAsPhenix(plan) : planAsShelx(plan);
}

} // namespace vortela::cli
