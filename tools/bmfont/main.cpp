// bmfont-maker: draws the characters of a TrueType font, with a fill, an outline and a drop
// shadow, onto one page picture and writes it with a BMFont text descriptor (see Options.h for
// the command line, GlyphPainter.h for the glyph metrics). The same arguments give the same
// bytes: glyphs are placed by size only and the PNG encoder has no time stamps.
#include <SDL.h>
#include <SDL_ttf.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GlyphPainter.h"
#include "Options.h"
#include "ShelfPacker.h"

namespace {

// Returns the exit status 1, so main can report and leave in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "bmfont-maker: %s\n", message.c_str());
    return 1;
}

// The descriptor names its page without folders, as both files are written side by side:
// "dir/score" gives "score".
std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing first brings out errors of buffered bytes; a failed open also ends here as false,
    // because the stream keeps its fail state.
    return static_cast<bool>(out.flush());
}

// Write callback for stb_image_write: context is the std::string that main passes in, and each
// call adds to its end.
void appendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Works from parallel vectors: glyphs[i] was placed at boxes[i]. lineHeight comes from main, which
// may have raised it above painter.lineHeight().
std::string descriptor(const bmfont::Options& opt, const std::string& face, const bmfont::GlyphPainter& painter,
                       int lineHeight, int pageW, int pageH, const std::string& pageFile,
                       const std::vector<bmfont::GlyphPicture>& glyphs, const std::vector<bmfont::ShelfPacker::Box>& boxes) {
    std::ostringstream out;
    // The spacing field takes the page padding; Options::spacing is already inside each xadvance.
    out << "info face=\"" << face << "\" size=" << opt.size
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing="
        << opt.padding << ',' << opt.padding << " outline=" << opt.outline << '\n';
    out << "common lineHeight=" << lineHeight << " base=" << painter.base() << " scaleW=" << pageW
        << " scaleH=" << pageH << " pages=1 packed=0\n";
    out << "page id=0 file=\"" << pageFile << "\"\n";
    out << "chars count=" << glyphs.size() << '\n';
    // Sorts indices rather than the glyphs, so that glyphs and boxes keep matching. Ids are
    // unique, since Options::parse() drops repeats, so the order is fixed.
    std::vector<size_t> byId(glyphs.size());
    for (size_t i = 0; i < byId.size(); ++i) byId[i] = i;
    std::sort(byId.begin(), byId.end(), [&](size_t a, size_t b) { return glyphs[a].id < glyphs[b].id; });
    for (size_t i : byId) {
        const bmfont::GlyphPicture& g = glyphs[i];
        out << "char id=" << static_cast<unsigned long>(g.id) << " x=" << boxes[i].x << " y=" << boxes[i].y
            << " width=" << g.width << " height=" << g.height << " xoffset=" << g.offsetX << " yoffset=" << g.offsetY
            << " xadvance=" << g.advance << " page=0 chnl=15\n";
    }
    out << "kernings count=0\n";
    return out.str();
}

/// Gives the listed characters the widest one's advance and centres each picture in it.
void evenAdvances(std::vector<bmfont::GlyphPicture>& glyphs, const std::u32string& chars) {
    int widest = 0;
    for (const auto& g : glyphs)
        if (chars.find(g.id) != std::u32string::npos) widest = std::max(widest, g.advance);
    for (auto& g : glyphs) {
        if (chars.find(g.id) == std::u32string::npos) continue;
        // Uses the old advance, so it must come before the next line: widest 30 and advance 21
        // shift the picture by 9 / 2 = 4.
        g.offsetX += (widest - g.advance) / 2;
        g.advance = widest;
    }
}

}  // namespace

int main(int argc, char** argv) {
    bmfont::Options opt;
    std::string error;
    if (!opt.parse(argc, argv, error)) return fail(error + " (see tools/bmfont/Options.h)");
    if (TTF_Init() != 0) return fail(std::string("TTF_Init: ") + TTF_GetError());

    // The painter lives in the inner block so that its destructor closes the fonts before
    // TTF_Quit() below.
    int status = 0;
    {
        bmfont::GlyphPainter painter(opt);
        if (!painter.ok()) return fail(painter.error());

        std::vector<bmfont::GlyphPicture> glyphs;
        for (char32_t c : opt.chars) {
            if (!painter.hasGlyph(c)) return fail("the font has no glyph for U+" + std::to_string(static_cast<unsigned long>(c)));
            bmfont::GlyphPicture g;
            if (!painter.paint(c, g)) return fail(painter.error());
            glyphs.push_back(std::move(g));
        }
        // Needs every glyph painted, as the widest may be the last; without --monospace it changes
        // nothing.
        evenAdvances(glyphs, opt.monospace);

        std::vector<bmfont::ShelfPacker::Box> boxes;
        // A glyph with nothing visible gets a 0 × 0 box, and having no rows it is passed over by
        // the copy below.
        for (const auto& g : glyphs) boxes.push_back({g.width, g.height, 0, 0});
        bmfont::ShelfPacker packer;
        if (!packer.pack(boxes, opt.padding)) return fail("the glyphs do not fit on a 4096 × 4096 page");
        const int W = packer.pageWidth(), H = packer.pageHeight();

        // Starts fully transparent, so the padding between glyphs stays clear.
        std::vector<uint8_t> page(static_cast<size_t>(W) * H * 4, 0);
        for (size_t i = 0; i < glyphs.size(); ++i)
            for (int y = 0; y < glyphs[i].height; ++y)
                std::copy_n(&glyphs[i].rgba[static_cast<size_t>(y) * glyphs[i].width * 4], glyphs[i].width * 4,
                            &page[((boxes[i].y + y) * static_cast<size_t>(W) + boxes[i].x) * 4]);

        std::string png;
        // Encodes into memory, so a failure here leaves both output files untouched.
        if (!stbi_write_png_to_func(appendBytes, &png, W, H, 4, page.data(), W * 4)) return fail("cannot encode the page");
        const std::string pageFile = baseName(opt.outPath) + ".png";
        const std::string face = opt.face.empty() ? painter.familyName() : opt.face;
        // The line is tall enough for everything drawn, a comma's shadow included, so a label's
        // box holds its whole picture.
        int lineHeight = painter.lineHeight();
        // A glyph at offsetY 50 that is 14 high ends at 64 and raises a line of 60 to 64.
        for (const auto& g : glyphs) lineHeight = std::max(lineHeight, g.offsetY + g.height);
        const std::string fnt = descriptor(opt, face, painter, lineHeight, W, H, pageFile, glyphs, boxes);
        // Both files are tried even if the first fails, and either failure sets the exit status to
        // 1.
        if (!writeFile(opt.outPath + ".png", png)) status = fail("cannot write " + opt.outPath + ".png");
        if (!writeFile(opt.outPath + ".fnt", fnt)) status = fail("cannot write " + opt.outPath + ".fnt");
    }
    TTF_Quit();
    return status;
}
