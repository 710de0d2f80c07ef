/*
 * Writes a picture to disk under a name picked by the user, with the file's extension deciding the
 * encoding. savePicture drives the steps: the name is completed first, the format is read from the
 * completed name, and then either a warning comes back or the encoded picture replaces the file.
 * The other functions only build text or pick a format.
 */
#include "output/ImageSave.h"

#include "data/Elements.h"
#include "data/FileReplace.h"
#include "toolkit/controls/ImageControl.h"

#include <filesystem>

namespace vortela {

const std::vector<std::pair<std::string, std::string>>& savePictureFilters() {
    static const std::vector<std::pair<std::string, std::string>> filters = {
        {"All (*.jpeg;*.jpg;*.bmp;*.ico;*.png)", "*.jpeg;*.jpg;*.bmp;*.ico;*.png"},
        {"JPEG Image File (*.jpeg)", "*.jpeg"},
        {"JPEG Image File (*.jpg)", "*.jpg"},
        {"Bitmaps (*.bmp)", "*.bmp"},
        {"Icons (*.ico)", "*.ico"},
        {"PNG Image File (*.png)", "*.png"},
    };
    return filters;
}

std::string pictureFileName(const std::string& chosen) {
    // Only the file's own name counts: "my.dir/inside" has no extension.
    const std::string::size_type nameStart = chosen.find_last_of('/');
    // The first dot from the last slash onwards is enough, so "run.5" keeps its name (and is
    // written as a bitmap) while "run" becomes "run.bmp".
    const std::string::size_type dot =
        chosen.find('.', nameStart == std::string::npos ? 0 : nameStart);
    return dot == std::string::npos ? chosen + ".bmp" : chosen;
}

std::optional<PictureFormat> pictureFormatOf(const std::string& name) {
    // Only the part from the last dot counts, so "a.png.jpg" is a JPEG. A file named just ".png"
    // has no extension by this rule and ends up as a bitmap.
    const std::string extension = asciiUpper(std::filesystem::path(name).extension().string());
    if (extension == ".EMF" || extension == ".WMF" || extension == ".GIF") {
        return std::nullopt;
    }
    if (extension == ".JPG" || extension == ".JPEG") {
        return PictureFormat::Jpeg;
    }
    if (extension == ".ICO") {
        return PictureFormat::Icon;
    }
    if (extension == ".PNG") {
        return PictureFormat::Png;
    }
    return PictureFormat::Bitmap;
}

// Every name but a GIF gets the metafile wording, so call this only for names to which
// pictureFormatOf gave no format.
std::string unwritableFormatMessage(const std::string& name) {
    const std::filesystem::path path(name);
    // Qt reads GIF but cannot write it.
    const bool gif = asciiUpper(path.extension().string()) == ".GIF";
    return path.filename().string() +
           (gif ? ": GIF pictures (*.gif) cannot be written."
                : ": metafiles (*.emf, *.wmf) cannot be written.") +
           " Save the image as JPEG (*.jpeg, *.jpg), bitmap (*.bmp), icon (*.ico) or PNG (*.png).";
}

std::string replacePictureQuestion(const std::string& name) {
    return std::filesystem::path(name).filename().string() +
           " already exists.\nDo you want to replace it?";
}

// Replaces an existing file without asking. A caller that checks for one first must look for the
// pictureFileName result, since "plot" is written to "plot.bmp".
std::optional<std::string> savePicture(const toolkit::ImageControl& image,
                                       const std::string& chosen) {
    const std::string name = pictureFileName(chosen);
    const auto format = pictureFormatOf(name);
    if (!format) {
        return unwritableFormatMessage(name);
    }
    const char* encoding = "BMP";
    switch (*format) {
    case PictureFormat::Bitmap:
        break;
    case PictureFormat::Jpeg:
        encoding = "JPEG";
        break;
    case PictureFormat::Icon:
        encoding = "ICO";
        break;
    case PictureFormat::Png:
        encoding = "PNG";
        break;
    }
    replaceFile(name, image.encodedPicture(encoding));
    return std::nullopt;
}

} // namespace vortela
