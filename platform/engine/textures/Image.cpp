#include "engine/textures/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {
namespace {

const char* kTag = "engine";

enum class FileFormat { Unknown, PNG, JPEG };

/// The format told by the first bytes. Only PNG and JPEG are accepted, although stb reads more:
/// the game ships nothing else, and a BMP or GIF here is a packaging mistake worth a log line.
FileFormat sniff(const uint8_t* bytes, size_t length) {
    static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (length >= sizeof kPng && std::memcmp(bytes, kPng, sizeof kPng) == 0) return FileFormat::PNG;
    if (length >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) return FileFormat::JPEG;
    return FileFormat::Unknown;
}

/// The format a file name asks for, by extension, ignoring case.
FileFormat formatForPath(const std::string& path) {
    // A dot in a folder name leaves a "/" in the tail, which then matches nothing.
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos) return FileFormat::Unknown;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    if (ext == "png") return FileFormat::PNG;
    if (ext == "jpg" || ext == "jpeg") return FileFormat::JPEG;
    return FileFormat::Unknown;
}

/// True when w × h is a size this class accepts: both in 1..kMaxDimension and w·h·4 bytes
/// addressable (only a concern where size_t is 32 bits).
bool acceptableSize(int w, int h) {
    if (w <= 0 || h <= 0 || w > Image::kMaxDimension || h > Image::kMaxDimension) return false;
    return size_t(w) <= SIZE_MAX / 4 / size_t(h);
}

/// Rounded c·a/255 for 8-bit c and a.
inline uint8_t mulAlpha(unsigned c, unsigned a) { return uint8_t((c * a + 127) / 255); }

/// Rounded c·255/a clamped to 255, for a > 0.
inline uint8_t divAlpha(unsigned c, unsigned a) { return uint8_t(std::min(255u, (c * 255 + a / 2) / a)); }

inline Color4B loadPixel(const uint8_t* p) { return {p[0], p[1], p[2], p[3]}; }

inline void storePixel(uint8_t* p, Color4B c) {
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

/// stb's explanation of its last failure on this thread (it keeps one per thread).
const char* failureReason() {
    const char* reason = stbi_failure_reason();
    return reason ? reason : "unknown error";
}

/// stb's writers hand their output through a callback, possibly in several pieces.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace

Image* Image::create() {
    auto* image = new Image();
    image->autorelease();
    return image;
}

Image* Image::createWithFile(const std::string& path) {
    auto* image = new Image();
    if (!image->initWithFile(path)) {
        image->release();
        return nullptr;
    }
    image->autorelease();
    return image;
}

void Image::clear() {
    width_ = height_ = 0;
    premultiplied_ = false;
    pixels_.clear();
    pixels_.shrink_to_fit();
}

bool Image::initWithFile(const std::string& path) {
    clear();
    FileUtils& files = FileUtils::shared();
    // Asked first, quietly, so a missing picture gives one log line (this one), not two.
    if (!files.isFileExist(path)) {
        log(LogLevel::Warning, kTag, "Image: file not found: %s", path.c_str());
        return false;
    }
    std::optional<std::string> data = files.getFileData(files.fullPathForFilename(path));
    if (!data) {
        log(LogLevel::Warning, kTag, "Image: cannot read %s", path.c_str());
        return false;
    }
    return initWithImageData(reinterpret_cast<const uint8_t*>(data->data()), data->size(), path);
}

bool Image::initWithImageData(const uint8_t* bytes, size_t length, const std::string& nameForLog) {
    clear();
    const char* name = nameForLog.c_str();
    if (bytes == nullptr || length == 0) {
        log(LogLevel::Warning, kTag, "Image: %s is empty", name);
        return false;
    }
    if (sniff(bytes, length) == FileFormat::Unknown) {
        log(LogLevel::Warning, kTag, "Image: %s is neither PNG nor JPEG", name);
        return false;
    }
    if (length > size_t(INT_MAX)) {  // stb counts bytes in an int
        log(LogLevel::Warning, kTag, "Image: %s is too large (%zu bytes)", name, length);
        return false;
    }
    const int len = int(length);

    // The header first, so an absurd declared size is refused before anything is allocated.
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, len, &w, &h, &channels)) {
        log(LogLevel::Warning, kTag, "Image: cannot read the header of %s: %s", name, failureReason());
        return false;
    }
    if (!acceptableSize(w, h)) {
        log(LogLevel::Warning, kTag, "Image: %s declares an unacceptable size %d x %d (limit %d)", name, w, h,
            kMaxDimension);
        return false;
    }

    std::unique_ptr<stbi_uc, void (*)(void*)> decoded(stbi_load_from_memory(bytes, len, &w, &h, &channels, 4),
                                                       stbi_image_free);
    if (!decoded) {
        log(LogLevel::Warning, kTag, "Image: cannot decode %s: %s", name, failureReason());
        return false;
    }

    const size_t count = size_t(w) * size_t(h) * 4;
    pixels_.assign(decoded.get(), decoded.get() + count);
    for (size_t i = 0; i < count; i += 4) {
        if (pixels_[i + 3] == 255) continue;  // opaque: nothing to do (every pixel of a JPEG)
        storePixel(&pixels_[i], premultiplied(loadPixel(&pixels_[i])));
    }
    width_ = w;
    height_ = h;
    premultiplied_ = true;
    return true;
}

bool Image::initWithRawData(const uint8_t* rgba, int w, int h, bool premultiplied) {
    clear();
    if (rgba == nullptr || !acceptableSize(w, h)) {
        log(LogLevel::Warning, kTag, "Image: refused raw pixels (%s, %d x %d)", rgba ? "data" : "no data", w, h);
        return false;
    }
    pixels_.assign(rgba, rgba + size_t(w) * size_t(h) * 4);
    width_ = w;
    height_ = h;
    premultiplied_ = premultiplied;
    return true;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    return loadPixel(pixels_.data() + (size_t(x) + size_t(y) * size_t(width_)) * 4);
}

void Image::setPixel(int x, int y, Color4B c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    storePixel(pixels_.data() + (size_t(x) + size_t(y) * size_t(width_)) * 4, c);
}

void Image::flipVertically() {
    const size_t stride = size_t(width_) * 4;
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels_.begin() + ptrdiff_t(top * stride), pixels_.begin() + ptrdiff_t((top + 1) * stride),
                         pixels_.begin() + ptrdiff_t(bottom * stride));
}

Color4B Image::premultiplied(Color4B c) {
    return {mulAlpha(c.r, c.a), mulAlpha(c.g, c.a), mulAlpha(c.b, c.a), c.a};
}

Color4B Image::unpremultiplied(Color4B c) {
    if (c.a == 0) return {0, 0, 0, 0};
    return {divAlpha(c.r, c.a), divAlpha(c.g, c.a), divAlpha(c.b, c.a), c.a};
}

std::vector<uint8_t> Image::straightPixels(bool unpremultiply) const {
    std::vector<uint8_t> out(pixels_);
    if (!unpremultiply || !premultiplied_) return out;
    for (size_t i = 0; i < out.size(); i += 4) {
        if (out[i + 3] == 255) continue;
        storePixel(&out[i], unpremultiplied(loadPixel(&out[i])));
    }
    return out;
}

std::vector<uint8_t> Image::encodePNG(bool unpremultiply) const {
    std::vector<uint8_t> out;
    if (pixels_.empty()) return out;
    std::vector<uint8_t> straight = straightPixels(unpremultiply);
    if (!stbi_write_png_to_func(appendBytes, &out, width_, height_, 4, straight.data(), width_ * 4)) out.clear();
    return out;
}

std::vector<uint8_t> Image::encodeJPEG(int quality, bool unpremultiply) const {
    std::vector<uint8_t> out;
    if (pixels_.empty()) return out;
    std::vector<uint8_t> straight = straightPixels(unpremultiply);
    // Packed to RGB in place: the encoder is then told there is no alpha to consider.
    const size_t count = size_t(width_) * size_t(height_);
    for (size_t i = 0; i < count; ++i) {
        straight[i * 3] = straight[i * 4];
        straight[i * 3 + 1] = straight[i * 4 + 1];
        straight[i * 3 + 2] = straight[i * 4 + 2];
    }
    if (!stbi_write_jpg_to_func(appendBytes, &out, width_, height_, 3, straight.data(), std::clamp(quality, 1, 100)))
        out.clear();
    return out;
}

bool Image::saveToFile(const std::string& fullPath, bool unpremultiply) const {
    const char* name = fullPath.c_str();
    if (pixels_.empty()) {
        log(LogLevel::Warning, kTag, "Image: nothing to save to %s (empty image)", name);
        return false;
    }
    std::vector<uint8_t> bytes;
    switch (formatForPath(fullPath)) {
        case FileFormat::PNG: bytes = encodePNG(unpremultiply); break;
        case FileFormat::JPEG: bytes = encodeJPEG(kDefaultJpegQuality, unpremultiply); break;
        case FileFormat::Unknown:
            log(LogLevel::Warning, kTag, "Image: cannot save %s: the name ends in neither .png, .jpg nor .jpeg", name);
            return false;
    }
    if (bytes.empty()) {
        log(LogLevel::Warning, kTag, "Image: encoding failed for %s", name);
        return false;
    }
    if (!FileUtils::shared().writeStringToFile(std::string(bytes.begin(), bytes.end()), fullPath)) {
        log(LogLevel::Warning, kTag, "Image: cannot write %s", name);
        return false;
    }
    return true;
}

}  // namespace engine
