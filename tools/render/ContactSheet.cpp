#include "render/ContactSheet.h"

#include "Host.h"
#include "render/ParamArgs.h"

#include <OpenImageIO/imagebuf.h>
#include <OpenImageIO/imagebufalgo.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace vitrel::tool {
namespace {

constexpr int kGap = 6;

int labelHeight(int cellWidth) { return std::max(12, cellWidth / 24) + 8; }

standalone::RgbaImage renderPreset(standalone::Host& host, const Options& o, const RgbaImage& picture, int index) {
    OfxStatus status = kOfxStatOK;
    standalone::EffectInstance* fx = host.createInstance(kOfxImageEffectContextFilter, &status);
    if (!fx) throw ToolError(kExitPlugin, "the plug-in refused to create an instance");
    Options one = o;
    one.preset = std::to_string(index);
    applySettings(*fx, host.parameters(), one, o.time.value_or(0.0));
    standalone::RgbaImage source;
    source.bounds = {0, 0, picture.width, picture.height};
    source.pixels = picture.pixels;
    fx->setFrameRate(o.fps);
    fx->setSource(source);
    standalone::RenderRequest request;
    request.time = o.time.value_or(0.0);
    request.threads = o.threads;
    status = fx->render(request);
    if (status != kOfxStatOK)
        throw ToolError(kExitRender, "render of preset " + std::to_string(index) + " failed: " +
                                         standalone::statusName(status));
    standalone::RgbaImage out = fx->output();
    host.destroyInstance(fx);
    return out;
}

// OpenImageIO's text drawing takes bytes, not UTF-8, so typographic
// apostrophes in preset names are drawn as plain ones.
std::string drawableText(std::string text) {
    const std::string apostrophe = "\xE2\x80\x99";
    for (size_t at = text.find(apostrophe); at != std::string::npos; at = text.find(apostrophe, at))
        text.replace(at, apostrophe.size(), "'");
    return text;
}

constexpr const char* kFont = "DejaVuSans";

// Long names shrink until they fit their cell.
int fittingFontSize(const std::string& text, int size, int width) {
    for (; size > 7; --size) {
        OIIO::ROI extent = OIIO::ImageBufAlgo::text_size(text, size, kFont);
        if (!extent.defined() || extent.width() <= width) break;
    }
    return size;
}

void place(std::vector<float>& sheet, int sheetWidth, int sheetHeight, const standalone::RgbaImage& cell, int left,
           int top) {
    for (int y = 0; y < cell.height(); ++y) {
        int row = sheetHeight - 1 - (top + (cell.height() - 1 - y)); // sheet rows are bottom-up too
        if (row < 0 || row >= sheetHeight) continue;
        const float* src = cell.pixels.data() + static_cast<size_t>(y) * cell.width() * 4;
        float* dst = sheet.data() + (static_cast<size_t>(row) * sheetWidth + left) * 4;
        for (int x = 0; x < cell.width() * 4; x += 4) {
            float a = src[x + 3];
            for (int c = 0; c < 3; ++c) dst[x + c] = src[x + c] + (1.0f - a) * dst[x + c];
            dst[x + 3] = 1.0f;
        }
    }
}

} // namespace

RgbaImage renderContactSheet(standalone::Host& host, const Options& o, const RgbaImage& picture, int columns) {
    const auto params = host.parameters();
    const standalone::ParamDescriptor* shot = findParam(params, "shot");
    if (!shot || shot->options.empty()) throw ToolError(kExitPlugin, "the plug-in describes no shot presets");
    const int count = static_cast<int>(shot->options.size());
    columns = std::max(1, std::min(columns, count));
    const int rows = (count + columns - 1) / columns;
    const int cellW = picture.width, cellH = picture.height, label = labelHeight(cellW);
    const int width = kGap + columns * (cellW + kGap);
    const int height = kGap + rows * (cellH + label + kGap);

    RgbaImage sheet;
    sheet.width = width;
    sheet.height = height;
    sheet.premultiplied = true;
    sheet.pixels.assign(static_cast<size_t>(width) * height * 4, 0.0f);
    for (size_t i = 0; i < sheet.pixels.size(); i += 4) {
        sheet.pixels[i] = sheet.pixels[i + 1] = sheet.pixels[i + 2] = 0.11f;
        sheet.pixels[i + 3] = 1.0f;
    }
    for (int i = 0; i < count; ++i) {
        if (!o.quiet && ::isatty(2)) std::fprintf(stderr, "\rpreset %d/%d", i + 1, count);
        const int left = kGap + (i % columns) * (cellW + kGap), top = kGap + (i / columns) * (cellH + label + kGap);
        place(sheet.pixels, width, height, renderPreset(host, o, picture, i), left, top);
    }
    if (!o.quiet && ::isatty(2)) std::fprintf(stderr, "\r\033[K");

    // Labels are drawn top-down, so flip into an OpenImageIO buffer and back.
    OIIO::ImageBuf buf(OIIO::ImageSpec(width, height, 4, OIIO::TypeDesc::FLOAT));
    std::vector<float> topDown(sheet.pixels.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(sheet.pixels.data() + static_cast<size_t>(height - 1 - y) * width * 4, width * 4,
                    topDown.data() + static_cast<size_t>(y) * width * 4);
    buf.set_pixels(OIIO::ROI(0, width, 0, height, 0, 1, 0, 4), OIIO::TypeDesc::FLOAT, topDown.data());
    const float ink[4] = {0.92f, 0.92f, 0.92f, 1.0f};
    const int fontSize = label - 8;
    for (int i = 0; i < count; ++i) {
        const int left = kGap + (i % columns) * (cellW + kGap), top = kGap + (i / columns) * (cellH + label + kGap);
        const std::string text = drawableText(std::to_string(i) + "  " + shot->options[i]);
        const int size = fittingFontSize(text, fontSize, cellW - 4);
        if (!OIIO::ImageBufAlgo::render_text(buf, left + 2, top + cellH + fontSize + 2, text, size, kFont, ink))
            throw ToolError(kExitOutput, "cannot draw the labels: " + buf.geterror());
    }
    buf.get_pixels(OIIO::ROI(0, width, 0, height, 0, 1, 0, 4), OIIO::TypeDesc::FLOAT, topDown.data());
    for (int y = 0; y < height; ++y)
        std::copy_n(topDown.data() + static_cast<size_t>(y) * width * 4, width * 4,
                    sheet.pixels.data() + static_cast<size_t>(height - 1 - y) * width * 4);
    return sheet;
}

} // namespace vitrel::tool
