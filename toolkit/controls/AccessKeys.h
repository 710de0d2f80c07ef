#pragma once

#include <string>
#include <vector>

namespace toolkit {

/// Menu captions for plain names, each with an access letter ('&') no other entry of the same
/// menu uses: the first letter or digit of the name that is neither in `taken` (the letters
/// of the menu's other entries, any case) nor given to an earlier name. A name with no free
/// letter gets none. A '&' inside a name is doubled, so it shows as itself.
std::vector<std::string> captionsWithAccessKeys(const std::vector<std::string>& names,
                                                std::string taken = {});

/// The access letter of a caption, lower case; 0 when it has none.
char accessKeyOf(const std::string& caption);

} // namespace toolkit
