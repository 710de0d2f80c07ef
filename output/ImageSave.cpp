#include "output/ImageSave.h"

namespace vortela {

const std::vector<std::pair<std::string, std::string>>& savePictureFilters() {
    static const std::vector<std::pair<std::string, std::string>> filters = {
        {"All (*.jpeg;*.jpg;*.bmp;*.ico;*.emf;*.wmf)", "*.jpeg;*.jpg;*.bmp;*.ico;*.emf;*.wmf"},
        {"JPEG Image File (*.jpeg)", "*.jpeg"},
        {"JPEG Image File (*.jpg)", "*.jpg"},
        {"Bitmaps (*.bmp)", "*.bmp"},
        {"Icons (*.ico)", "*.ico"},
        {"Enhanced Metafiles (*.emf)", "*.emf"},
        {"Metafiles (*.wmf)", "*.wmf"},
    };
    return filters;
}

std::string pictureFileName(const std::string& chosen) {
    return chosen.find('.') == std::string::npos ? chosen + ".bmp" : chosen;
}

} // namespace vortela
