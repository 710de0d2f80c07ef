#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vortela::tools {

inline constexpr const char* BrennanCowanTable = "f1f2_BrennanCowan.dat";
inline constexpr const char* SasakiTable = "f1f2_Sasaki.dat";
inline constexpr const char* BindingEnergyTable = "EBindEner.dat";
inline constexpr const char* AtomicConstantsTable = "AtomicConstants.dat";

inline constexpr const char* BrennanCowanFile = "brcow.an";
inline constexpr const char* SasakiFile = "sasaki.an";
inline constexpr const char* EdgeFile = "wedges.txt";
inline constexpr const char* HenkeFile = "henke.an";
inline constexpr const char* CromerLibermanFile = "crolib.an";
inline constexpr const char* ChantlerFile = "chantler.an";

/// Reads the four DABAX tables in dabaxDir, the Henke tables (h.nff .. u.nff) in henkeDir and
/// Chantler's fine tables (01.dat .. 92.dat) in chantlerDir, computes the Cromer-Liberman set,
/// and writes brcow.an, sasaki.an, wedges.txt (elements 1..92), henke.an, chantler.an and
/// crolib.an into outDir, creating it when needed. All tables are converted before anything is
/// written, so bad input changes no output file. Throws InputError for a missing, unreadable or
/// faulty table and std::runtime_error when an output cannot be written; no partial or temporary
/// file is left behind either way. Returns one line per point left out of the computed set
/// (see dropSpikes), for the user.
std::vector<std::string> makeDataFiles(const std::filesystem::path& dabaxDir,
                                       const std::filesystem::path& henkeDir,
                                       const std::filesystem::path& chantlerDir,
                                       const std::filesystem::path& outDir);

} // namespace vortela::tools
