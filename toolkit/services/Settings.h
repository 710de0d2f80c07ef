#pragma once

#include <optional>
#include <string>

namespace toolkit {

/// What the program keeps between runs, in the desktop's usual place for a user's settings
/// (on Linux ~/.config/vortela/vortela.conf, or under $XDG_CONFIG_HOME): texts by key.
///
/// A value that cannot be read is treated as never written, so a damaged or foreign file
/// changes nothing but what the program would have remembered.
std::optional<std::string> readSetting(const std::string& key);
/// Keeps a text under a key for the next runs.
void writeSetting(const std::string& key, const std::string& value);

/// While it lives, settings are kept in vortela/vortela.conf inside `folder` instead of the
/// user's configuration folder; for tests, which each start from no settings.
class SettingsFolderOverride {
public:
    explicit SettingsFolderOverride(const std::string& folder);
    ~SettingsFolderOverride();
    SettingsFolderOverride(const SettingsFolderOverride&) = delete;
    SettingsFolderOverride& operator=(const SettingsFolderOverride&) = delete;

private:
    std::string previous_;
};

} // namespace toolkit
