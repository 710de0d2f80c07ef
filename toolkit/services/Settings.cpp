/*
 * Keeps texts by key in one INI file. Each read or write works out the path afresh and opens its
 * own QSettings, so a folder override acts from the next call on.
 */
#include "toolkit/services/Settings.h"

#include "toolkit/services/QtConversion.h"

#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

namespace toolkit {

namespace {

// Empty means no override, so overriding with an empty text selects the user's own folder.
std::string& folderOverride() {
    static std::string folder;
    return folder;
}

/// The settings file: vortela/vortela.conf in the user's configuration folder.
QString settingsFile() {
    const QString folder =
        folderOverride().empty()
            ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            : qt::toQString(folderOverride());
    return folder + QStringLiteral("/vortela/vortela.conf");
}

} // namespace

std::optional<std::string> readSetting(const std::string& key) {
    const QSettings settings(settingsFile(), QSettings::IniFormat);
    const QVariant value = settings.value(qt::toQString(key));
    // A missing key gives an invalid QVariant, which toString would turn into an empty text
    // indistinguishable from a stored one.
    if (!value.isValid() || !value.canConvert<QString>()) {
        return std::nullopt;
    }
    return qt::toStdString(value.toString());
}

void writeSetting(const std::string& key, const std::string& value) {
    QSettings settings(settingsFile(), QSettings::IniFormat);
    // The change reaches the file at the latest when settings is destroyed on return.
    settings.setValue(qt::toQString(key), qt::toQString(value));
}

SettingsFolderOverride::SettingsFolderOverride(const std::string& folder)
    : previous_(folderOverride()) {
    folderOverride() = folder;
}

SettingsFolderOverride::~SettingsFolderOverride() {
    folderOverride() = previous_;
}

} // namespace toolkit
