#pragma once

#include "data/ProgramState.h"

#include <string>
#include <string_view>

namespace vortela {

/// The results file's bare name, in the working directory.
std::string resultsFileName();

/// The content of the results file: for each selected slot an empty line, the title
/// "Anomalous scattering factor for " + symbol + data-set label, an empty line, the column
/// header, and one line per point (energy 8.1, f' 8.3, f'' 8.3, two blanks). Plain ASCII,
/// every line ended by CR LF.
std::string formatResultsFile(const ProgramState& state);

/// Replaces the file at path by content. The text goes to a temporary file in the same folder
/// first and is renamed over the target, so an earlier file is never left half-written.
/// Throws std::system_error whose what() is the path, a colon and the platform's text, e.g.
/// "ano.out: Is a directory"; no temporary file is left behind then.
void writeResultsFile(const std::string& path, const std::string& content);

/// True when content is a results file as formatResultsFile makes it: empty, or blocks of an
/// empty line, a title, an empty line, the column header and lines of three numbers, every
/// line ended by CR LF. Anything else is a file of the user's.
bool isResultsFileContent(std::string_view content);

/// Removes the file at path when it is a regular file holding a results file this program
/// wrote (isResultsFileContent); leaves anything else, and any file it cannot read, alone.
/// True when it removed the file.
bool removeOwnResultsFile(const std::string& path);

/// The warning shown when no editor could be started on the results file at absolutePath.
std::string editorFailedMessage(const std::string& absolutePath);

} // namespace vortela
