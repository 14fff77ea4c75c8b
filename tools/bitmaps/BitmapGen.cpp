// Draws the program's pictures at build time and writes them in the formats the window loads:
// the two checkbox bitmaps and the two button glyph strips as 16-colour BMPs, the program icon
// as a 24-bit BMP, a Windows .ico and a set of PNGs for desktop entries. Plain C++ with no
// libraries, so it runs wherever the build runs; it writes every byte of every format itself.
//
// Usage: bitmapgen <output folder>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
    std::uint8_t r, g, b;
};

// The 16 colours of the standard Windows palette, in their usual order.
constexpr std::array<Rgb, 16> Palette16{{{0, 0, 0},
                                         {128, 0, 0},
                                         {0, 128, 0},
                                         {128, 128, 0},
                                         {0, 0, 128},
                                         {128, 0, 128},
                                         {0, 128, 128},
                                         {192, 192, 192},
                                         {128, 128, 128},
                                         {255, 0, 0},
                                         {0, 255, 0},
                                         {255, 255, 0},
                                         {0, 0, 255},
                                         {255, 0, 255},
                                         {0, 255, 255},
                                         {255, 255, 255}}};

enum Colour : std::uint8_t {
    Black = 0,
    Maroon = 1,
    Green = 2,
    Olive = 3,
    Silver = 7,
    Grey = 8,
    Red = 9,
    Lime = 10,
    White = 15,
};

// A palette-indexed picture, row 0 at the top.
struct Indexed {
    int width, height;
    std::vector<std::uint8_t> px;
    Indexed(int w, int h, std::uint8_t fill)
        : width(w), height(h), px(static_cast<std::size_t>(w * h), fill) {}
    std::uint8_t& at(int x, int y) { return px[static_cast<std::size_t>(y * width + x)]; }
    void set(int x, int y, std::uint8_t c) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            at(x, y) = c;
    }
};

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0; // straight (not premultiplied), 0..1
};

// A true-colour picture with coverage, row 0 at the top.
struct Canvas {
    int size;
    std::vector<Rgba> px;
    explicit Canvas(int n) : size(n), px(static_cast<std::size_t>(n * n)) {}
    Rgba& at(int x, int y) { return px[static_cast<std::size_t>(y * size + x)]; }
};

void Put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void Put32Be(Bytes& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}

void InfoHeader(Bytes& b, int width, int height, unsigned bits, std::uint32_t imageBytes,
                unsigned coloursUsed) {
    Put32(b, 40);
    Put32(b, static_cast<std::uint32_t>(width));
    Put32(b, static_cast<std::uint32_t>(height));
    Put16(b, 1);
    Put16(b, bits);
    Put32(b, 0); // BI_RGB
    Put32(b, imageBytes);
    Put32(b, 3780); // 96 dpi in pixels a metre
    Put32(b, 3780);
    Put32(b, coloursUsed);
    Put32(b, 0);
}

std::uint32_t RowBytes(int width, unsigned bits) {
    return ((static_cast<std::uint32_t>(width) * bits + 31) / 32) * 4;
}

Bytes Bmp4(Indexed& img) {
    const std::uint32_t row = RowBytes(img.width, 4);
    const std::uint32_t imageBytes = row * static_cast<std::uint32_t>(img.height);
    const std::uint32_t offset = 14 + 40 + 16 * 4;
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, offset + imageBytes);
    Put32(b, 0);
    Put32(b, offset);
    InfoHeader(b, img.width, img.height, 4, imageBytes, 16);
    for (const Rgb& c : Palette16) {
        b.push_back(c.b);
        b.push_back(c.g);
        b.push_back(c.r);
        b.push_back(0);
    }
    for (int y = img.height - 1; y >= 0; --y) {
        Bytes line(row, 0);
        for (int x = 0; x < img.width; ++x) {
            const auto nibble = static_cast<std::uint8_t>(img.at(x, y) & 0x0F);
            line[static_cast<std::size_t>(x / 2)] |=
                static_cast<std::uint8_t>(x % 2 == 0 ? nibble << 4 : nibble);
        }
        b.insert(b.end(), line.begin(), line.end());
    }
    return b;
}

std::uint8_t Channel(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0), 0L, 255L));
}

Rgb Over(const Rgba& p, Rgb bg) {
    auto mix = [&](double c, std::uint8_t under) { return c * p.a + (under / 255.0) * (1 - p.a); };
    return {Channel(mix(p.r, bg.r)), Channel(mix(p.g, bg.g)), Channel(mix(p.b, bg.b))};
}

// Bottom-up 24-bit rows as a BMP and an icon entry store them.
void Pixels24(Bytes& b, Canvas& c, Rgb background, bool masked) {
    const std::uint32_t row = RowBytes(c.size, 24);
    for (int y = c.size - 1; y >= 0; --y) {
        Bytes line(row, 0);
        for (int x = 0; x < c.size; ++x) {
            const Rgba& p = c.at(x, y);
            // Under an icon's mask the colour must be black, or it shows through XOR-drawn.
            const Rgb o = masked && p.a < 0.5 ? Rgb{0, 0, 0} : Over(p, background);
            line[static_cast<std::size_t>(x * 3)] = o.b;
            line[static_cast<std::size_t>(x * 3 + 1)] = o.g;
            line[static_cast<std::size_t>(x * 3 + 2)] = o.r;
        }
        b.insert(b.end(), line.begin(), line.end());
    }
}

Bytes Bmp24(Canvas& c, Rgb background) {
    const std::uint32_t imageBytes = RowBytes(c.size, 24) * static_cast<std::uint32_t>(c.size);
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, 54 + imageBytes);
    Put32(b, 0);
    Put32(b, 54);
    InfoHeader(b, c.size, c.size, 24, imageBytes, 0);
    Pixels24(b, c, background, false);
    return b;
}

// An icon entry: 24-bit colour plus the one-bit transparency mask, both bottom-up.
Bytes IconEntry(Canvas& c) {
    const std::uint32_t maskRow = RowBytes(c.size, 1);
    const std::uint32_t imageBytes =
        (RowBytes(c.size, 24) + maskRow) * static_cast<std::uint32_t>(c.size);
    Bytes b;
    InfoHeader(b, c.size, c.size * 2, 24, imageBytes, 0);
    Pixels24(b, c, Rgb{192, 192, 192}, true);
    for (int y = c.size - 1; y >= 0; --y) {
        Bytes line(maskRow, 0);
        for (int x = 0; x < c.size; ++x)
            if (c.at(x, y).a < 0.5)
                line[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        b.insert(b.end(), line.begin(), line.end());
    }
    return b;
}

Bytes Ico(std::vector<Canvas>& sizes) {
    Bytes b;
    Put16(b, 0);
    Put16(b, 1); // icon
    Put16(b, static_cast<unsigned>(sizes.size()));
    std::vector<Bytes> entries;
    for (Canvas& c : sizes)
        entries.push_back(IconEntry(c));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        b.push_back(static_cast<std::uint8_t>(sizes[i].size >= 256 ? 0 : sizes[i].size));
        b.push_back(static_cast<std::uint8_t>(sizes[i].size >= 256 ? 0 : sizes[i].size));
        b.push_back(0); // no palette
        b.push_back(0);
        Put16(b, 1);
        Put16(b, 24);
        Put32(b, static_cast<std::uint32_t>(entries[i].size()));
        Put32(b, offset);
        offset += static_cast<std::uint32_t>(entries[i].size());
    }
    for (const Bytes& e : entries)
        b.insert(b.end(), e.begin(), e.end());
    return b;
}

std::uint32_t Crc32(const Bytes& data, std::size_t from) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < data.size(); ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

void Chunk(Bytes& png, const char* type, const Bytes& data) {
    Put32Be(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    Put32Be(png, Crc32(png, start));
}

// RGBA, 8 bits a channel, compressed with stored deflate blocks: larger than it could be, but
// exact and free of any library.
Bytes Png(Canvas& c) {
    Bytes raw;
    for (int y = 0; y < c.size; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < c.size; ++x) {
            const Rgba& p = c.at(x, y);
            raw.push_back(Channel(p.r));
            raw.push_back(Channel(p.g));
            raw.push_back(Channel(p.b));
            raw.push_back(Channel(p.a));
        }
    }
    Bytes z{0x78, 0x01};
    std::size_t pos = 0;
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        z.push_back(pos + n == raw.size() ? 1 : 0);
        Put16(z, static_cast<unsigned>(n));
        Put16(z, static_cast<unsigned>(~n & 0xFFFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    std::uint32_t s1 = 1, s2 = 0;
    for (std::uint8_t v : raw) {
        s1 = (s1 + v) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    Put32Be(z, (s2 << 16) | s1);

    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    Put32Be(ihdr, static_cast<std::uint32_t>(c.size));
    Put32Be(ihdr, static_cast<std::uint32_t>(c.size));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

// ---- drawing ---------------------------------------------------------------------------------

struct Point {
    double x, y;
};

double SegmentDistance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

double PolylineDistance(Point p, const std::vector<Point>& line) {
    double d = 1e9;
    for (std::size_t i = 1; i < line.size(); ++i)
        d = std::min(d, SegmentDistance(p, line[i - 1], line[i]));
    return d;
}

// A tick drawn into a palette picture: the stroke's core, an optional rim around it, and an
// optional shadow one pixel down and right of everything drawn.
struct TickStyle {
    double core;
    std::uint8_t coreColour;
    double rim;
    std::uint8_t rimColour;
    double centre;
    std::uint8_t centreColour;
    int shadow; // colour index, or -1 for none
};

void DrawTick(Indexed& img, const std::vector<Point>& line, const TickStyle& s) {
    std::vector<int> mark(img.px.size(), 0); // 0 none, 1 rim, 2 core, 3 centre
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const double d = PolylineDistance({x + 0.5, y + 0.5}, line);
            int m = 0;
            if (d <= s.rim)
                m = 1;
            if (d <= s.core)
                m = 2;
            if (d <= s.centre)
                m = 3;
            mark[static_cast<std::size_t>(y * img.width + x)] = m;
        }
    if (s.shadow >= 0)
        for (int y = img.height - 1; y >= 1; --y)
            for (int x = img.width - 1; x >= 1; --x)
                if (mark[static_cast<std::size_t>((y - 1) * img.width + x - 1)] != 0 &&
                    mark[static_cast<std::size_t>(y * img.width + x)] == 0)
                    img.set(x, y, static_cast<std::uint8_t>(s.shadow));
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const int m = mark[static_cast<std::size_t>(y * img.width + x)];
            if (m == 1)
                img.set(x, y, s.rimColour);
            else if (m == 2)
                img.set(x, y, s.coreColour);
            else if (m == 3)
                img.set(x, y, s.centreColour);
        }
}

// 18 x 14 on light grey: a sunken 12 x 12 box with a white 8 x 8 inside, lit from the top left
// as the classic checkbox is.
Indexed UncheckedBox() {
    Indexed img(18, 14, Silver);
    const int l = 1, t = 1, r = 12, b = 12;
    for (int i = l; i <= r; ++i) {
        img.set(i, t, Grey);
        img.set(i, b, White);
    }
    for (int i = t; i <= b; ++i) {
        img.set(l, i, Grey);
        img.set(r, i, White);
    }
    img.set(r, t, White);
    for (int i = l + 1; i <= r - 1; ++i) {
        img.set(i, t + 1, Black);
        img.set(i, b - 1, Silver);
    }
    for (int i = t + 1; i <= b - 1; ++i) {
        img.set(l + 1, i, Black);
        img.set(r - 1, i, Silver);
    }
    img.set(r - 1, t + 1, Silver);
    for (int y = t + 2; y <= b - 2; ++y)
        for (int x = l + 2; x <= r - 2; ++x)
            img.set(x, y, White);
    return img;
}

// The same box with a bright green tick whose long stroke leaves the box towards the top right.
Indexed CheckedBox() {
    Indexed img = UncheckedBox();
    DrawTick(img, {{3.6, 6.4}, {6.4, 9.6}, {15.9, 0.6}},
             TickStyle{0.95, Lime, 1.75, Black, 0.0, Lime, Grey});
    return img;
}

// A 36 x 18 glyph strip on olive: the tick of the enabled button, then the engraved grey tick
// of the disabled one.
Indexed GlyphStrip(std::uint8_t edge, std::uint8_t centre) {
    Indexed img(36, 18, Olive);
    const std::vector<Point> tick{{3.2, 9.2}, {7.0, 13.6}, {15.2, 3.4}};
    DrawTick(img, tick, TickStyle{1.55, edge, 0.0, edge, 0.55, centre, -1});

    Indexed disabled(18, 18, Olive);
    std::vector<Point> lower;
    for (Point p : tick)
        lower.push_back({p.x + 1, p.y + 1});
    DrawTick(disabled, lower, TickStyle{1.55, White, 0.0, White, 0.0, White, -1});
    DrawTick(disabled, tick, TickStyle{1.55, Grey, 0.0, Grey, 0.0, Grey, -1});
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x)
            img.set(18 + x, y, disabled.at(x, y));
    return img;
}

// The program icon as a small vector drawing in a 32-unit square: a questionnaire sheet with
// three checkbox rows, the first and the last ticked, the first with the program's big tick.
struct Shape {
    enum Kind { Rect, Stroke } kind;
    double x0, y0, x1, y1, radius; // Rect: corners and corner radius
    std::vector<Point> line;       // Stroke: the polyline; radius is half the width
    Rgba colour;
    bool covers(Point p) const {
        if (kind == Stroke)
            return PolylineDistance(p, line) <= radius;
        if (p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1)
            return false;
        const double cx = std::clamp(p.x, x0 + radius, x1 - radius);
        const double cy = std::clamp(p.y, y0 + radius, y1 - radius);
        return (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) <= radius * radius;
    }
};

Rgba Colour8(int r, int g, int b, double a = 1.0) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
}

std::vector<Shape> IconShapes() {
    std::vector<Shape> s;
    auto rect = [&](double x0, double y0, double x1, double y1, double r, Rgba c) {
        s.push_back({Shape::Rect, x0, y0, x1, y1, r, {}, c});
    };
    auto stroke = [&](std::vector<Point> line, double halfWidth, Rgba c) {
        s.push_back({Shape::Stroke, 0, 0, 0, 0, halfWidth, std::move(line), c});
    };
    rect(5.8, 2.8, 27.8, 31.2, 2.0, Colour8(0, 0, 0, 0.30)); // shadow
    rect(4.5, 1.5, 26.5, 30.0, 2.0, Colour8(40, 52, 96));    // edge
    rect(5.5, 2.5, 25.5, 29.0, 1.2, Colour8(255, 255, 255)); // sheet
    rect(5.5, 2.5, 25.5, 7.0, 1.2, Colour8(32, 72, 160));    // heading band
    rect(5.5, 5.0, 25.5, 7.0, 0.0, Colour8(32, 72, 160));
    for (double top : {10.0, 16.5, 23.0}) {
        rect(8.0, top, 13.5, top + 5.5, 0.0, Colour8(96, 96, 96)); // box frame
        rect(9.0, top + 1.0, 12.5, top + 4.5, 0.0, Colour8(255, 255, 255));
        rect(15.5, top + 1.6, 23.5, top + 3.6, 0.8, Colour8(150, 156, 170)); // text line
    }
    const std::vector<Point> big{{8.6, 12.0}, {11.2, 15.2}, {19.0, 6.2}};
    stroke(big, 2.3, Colour8(0, 0, 0));
    stroke(big, 1.35, Colour8(0, 220, 0));
    const std::vector<Point> small{{8.9, 25.6}, {10.6, 27.4}, {14.2, 23.6}};
    stroke(small, 1.55, Colour8(0, 0, 0));
    stroke(small, 0.75, Colour8(0, 200, 0));
    return s;
}

Canvas DrawIcon(int size) {
    const std::vector<Shape> shapes = IconShapes();
    Canvas c(size);
    const int ss = size <= 32 ? 8 : 4; // subsamples a side
    const double scale = 32.0 / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, a = 0; // premultiplied sums
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    const Point p{(x + (sx + 0.5) / ss) * scale, (y + (sy + 0.5) / ss) * scale};
                    double pr = 0, pg = 0, pb = 0, pa = 0;
                    for (const Shape& sh : shapes)
                        if (sh.covers(p)) {
                            const double ca = sh.colour.a;
                            pr = sh.colour.r * ca + pr * (1 - ca);
                            pg = sh.colour.g * ca + pg * (1 - ca);
                            pb = sh.colour.b * ca + pb * (1 - ca);
                            pa = ca + pa * (1 - ca);
                        }
                    r += pr;
                    g += pg;
                    b += pb;
                    a += pa;
                }
            const double n = ss * ss;
            Rgba& out = c.at(x, y);
            out.a = a / n;
            if (out.a > 0) {
                out.r = r / n / out.a;
                out.g = g / n / out.a;
                out.b = b / n / out.a;
            }
        }
    return c;
}

bool Write(const std::string& folder, const std::string& name, const Bytes& data) {
    const std::string path = folder + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "bitmapgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bitmapgen <output folder>\n");
        return 2;
    }
    const std::string out = argv[1];
    bool ok = true;

    Indexed unchecked = UncheckedBox();
    Indexed checked = CheckedBox();
    Indexed enter = GlyphStrip(Green, Lime);
    Indexed exit = GlyphStrip(Maroon, Red);
    ok &= Write(out, "UNCHECKBOX.bmp", Bmp4(unchecked));
    ok &= Write(out, "CHECKBOX.bmp", Bmp4(checked));
    ok &= Write(out, "BTNENTER.bmp", Bmp4(enter));
    ok &= Write(out, "BTNEXIT.bmp", Bmp4(exit));

    Canvas icon32 = DrawIcon(32);
    ok &= Write(out, "MAINICON.bmp", Bmp24(icon32, Rgb{192, 192, 192}));
    std::vector<Canvas> entries{DrawIcon(16), DrawIcon(32), DrawIcon(48)};
    ok &= Write(out, "viderur.ico", Ico(entries));
    for (int size : {16, 32, 48, 64, 128, 256}) {
        Canvas c = DrawIcon(size);
        ok &= Write(out, "viderur-" + std::to_string(size) + ".png", Png(c));
    }
    return ok ? 0 : 1;
}
