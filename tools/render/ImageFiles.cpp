#include "render/ImageFiles.h"

#include <OpenImageIO/imagebuf.h>
#include <OpenImageIO/imagebufalgo.h>
#include <OpenImageIO/imageio.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace vitrel::tool {
namespace {

std::string lowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// Widens the file's channels to RGBA, flipping to bottom-up rows.
void toRgba(const std::vector<float>& raw, int nch, int alphaChannel, RgbaImage& image) {
    const size_t w = static_cast<size_t>(image.width);
    for (int row = 0; row < image.height; ++row) {
        const float* src = raw.data() + static_cast<size_t>(image.height - 1 - row) * w * nch;
        float* dst = image.pixels.data() + static_cast<size_t>(row) * w * 4;
        for (size_t x = 0; x < w; ++x, src += nch, dst += 4) {
            if (nch == 1 || nch == 2) {
                dst[0] = dst[1] = dst[2] = src[0];
                dst[3] = nch == 2 ? src[1] : 1.0f;
            } else {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
                dst[3] = alphaChannel >= 0 && alphaChannel < nch ? src[alphaChannel] : 1.0f;
            }
        }
    }
}

void setAssociation(std::vector<float>& px, bool fromPremultiplied, bool toPremultiplied) {
    if (fromPremultiplied == toPremultiplied) return;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        float a = px[i + 3];
        for (int c = 0; c < 3; ++c) {
            if (toPremultiplied)
                px[i + c] *= a;
            else
                px[i + c] = a > 0.0f ? px[i + c] / a : 0.0f;
        }
    }
}

std::string temporaryName(const std::filesystem::path& target) {
    std::filesystem::path dir = target.parent_path();
    std::string name = "." + target.stem().string() + ".vitrel-" + std::to_string(::getpid()) +
                       target.extension().string();
    return (dir / name).string();
}

} // namespace

RgbaImage readImage(const std::string& path) {
    OIIO::ImageSpec hints;
    hints.attribute("oiio:UnassociatedAlpha", 1); // keep the file's own association
    auto in = OIIO::ImageInput::open(path, &hints);
    if (!in) {
        std::string why = OIIO::geterror();
        throw std::runtime_error("cannot read '" + path + "': " + (why.empty() ? "unknown format" : why));
    }
    const OIIO::ImageSpec& info = in->spec();
    if (info.width <= 0 || info.height <= 0 || info.nchannels <= 0 || info.depth > 1)
        throw std::runtime_error("cannot read '" + path + "': not a 2D image");
    const int nch = std::min(info.nchannels, 4);
    std::vector<float> raw(static_cast<size_t>(info.width) * info.height * nch);
    if (!in->read_image(0, 0, 0, nch, OIIO::TypeDesc::FLOAT, raw.data())) {
        std::string why = in->geterror();
        throw std::runtime_error("cannot read '" + path + "': " + why);
    }
    RgbaImage image;
    image.width = info.width;
    image.height = info.height;
    image.pixels.assign(static_cast<size_t>(info.width) * info.height * 4, 0.0f);
    int alpha = info.alpha_channel;
    if (alpha < 0 && nch == 4) alpha = 3;
    toRgba(raw, nch, alpha, image);
    bool hasAlpha = nch == 2 || (alpha >= 0 && alpha < nch);
    image.premultiplied = !hasAlpha || info.get_int_attribute("oiio:UnassociatedAlpha", 0) == 0;
    in->close();
    return image;
}

static OIIO::TypeDesc outputFormatFor(const std::string& ext, const std::string& depth) {
    if (depth == "8") return OIIO::TypeDesc::UINT8;
    if (depth == "16") return OIIO::TypeDesc::UINT16;
    if (depth == "half") return OIIO::TypeDesc::HALF;
    if (depth == "float") return OIIO::TypeDesc::FLOAT;
    if (ext == ".exr") return OIIO::TypeDesc::FLOAT;
    if (ext == ".tif" || ext == ".tiff") return OIIO::TypeDesc::UINT16;
    return OIIO::TypeDesc::UINT8;
}

void writeImage(const std::string& path, const RgbaImage& image, const std::string& depth) {
    const std::filesystem::path target(path);
    const std::string ext = lowerExtension(path);
    const bool exr = ext == ".exr";
    const bool noAlpha = ext == ".jpg" || ext == ".jpeg" || ext == ".ppm" || ext == ".bmp";
    const std::string tmp = temporaryName(target);

    auto out = OIIO::ImageOutput::create(tmp);
    if (!out) throw std::runtime_error("cannot write '" + path + "': no writer for '" + ext + "'");

    const int nch = noAlpha ? 3 : 4;
    OIIO::ImageSpec header(image.width, image.height, nch, outputFormatFor(ext, depth));
    if (nch == 4) header.alpha_channel = 3;
    if (ext == ".jpg" || ext == ".jpeg") header.attribute("Compression", "jpeg:88");

    // EXR stores associated alpha; the integer formats we write store it
    // straight, so hand the writer straight values and say so.
    std::vector<float> px = image.pixels;
    const bool wantPremultiplied = exr || noAlpha;
    setAssociation(px, image.premultiplied, wantPremultiplied);
    if (!wantPremultiplied) header.attribute("oiio:UnassociatedAlpha", 1);

    std::vector<float> rows(static_cast<size_t>(image.width) * image.height * nch);
    for (int row = 0; row < image.height; ++row) {
        const float* src = px.data() + static_cast<size_t>(image.height - 1 - row) * image.width * 4;
        float* dst = rows.data() + static_cast<size_t>(row) * image.width * nch;
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < nch; ++c) dst[x * nch + c] = src[x * 4 + c];
    }

    bool ok = out->open(tmp, header) && out->write_image(OIIO::TypeDesc::FLOAT, rows.data());
    std::string why = ok ? std::string() : out->geterror();
    ok = out->close() && ok;
    out.reset();
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(tmp, target, ec);
        if (ec) why = ec.message();
    }
    if (!ok || ec) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        throw std::runtime_error("cannot write '" + path + "': " + (why.empty() ? "write failed" : why));
    }
}


RgbaImage resizedImage(const RgbaImage& image, int width, int height) {
    if (width == image.width && height == image.height) return image;
    std::vector<float> px = image.pixels;
    setAssociation(px, image.premultiplied, true);
    OIIO::ImageSpec from(image.width, image.height, 4, OIIO::TypeDesc::FLOAT);
    OIIO::ImageBuf src(from, px.data());
    OIIO::ImageSpec to(width, height, 4, OIIO::TypeDesc::FLOAT);
    OIIO::ImageBuf dst(to);
    if (!OIIO::ImageBufAlgo::resize(dst, src))
        throw std::runtime_error("cannot resample the source: " + dst.geterror());
    RgbaImage out;
    out.width = width;
    out.height = height;
    out.premultiplied = image.premultiplied;
    out.pixels.resize(static_cast<size_t>(width) * height * 4);
    dst.get_pixels(OIIO::ROI(0, width, 0, height, 0, 1, 0, 4), OIIO::TypeDesc::FLOAT, out.pixels.data());
    setAssociation(out.pixels, true, image.premultiplied);
    return out;
}

} // namespace vitrel::tool
