/* mkicon - turns the text grid of the program's icon into the files the
 * build and the desktop need.
 *
 *   mkicon GRID OUTDIR
 *
 * reads GRID (icon101.txt) and writes into OUTDIR:
 *   icon101.cpp     icon101Argb, 0xAARRGGBB, row-major, top row first
 *   tarnvell.ico    one 32 x 32 image, 4 bits per pixel, with AND mask
 *   tarnvell-32.png the image as 8-bit RGBA
 *   tarnvell-64.png the same, each pixel doubled (nearest neighbour)
 *
 * A host tool: standard library only, so it builds wherever the build
 * runs, also when the program itself is cross-compiled.  The whole grid
 * is read and checked before any file is written, so a bad grid leaves
 * the old outputs in place and the build stops at the grid with
 * "GRID:LINE:COLUMN: message" and exit status 1.
 *
 * The grid format, line by line:
 *   # text                 a comment (not inside the pixel rows)
 *   palette                starts the palette
 *   C RRGGBB name          colour character C, 24-bit colour, any name
 *   C transparent          the one character for a see-through pixel
 *   pixels                 starts the 32 rows of 32 characters
 * Blank lines are ignored outside the pixel rows.  The palette holds at
 * most 16 colours (the .ico has 4 bits per pixel) and must hold black
 * 000000 when the picture has a transparent pixel: the .ico stores a
 * transparent pixel as black in the colour bitmap plus a set mask bit,
 * which is what leaves the screen under it unchanged. */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Data

enum { SIZE = 32, MAX_COLOURS = 16, NO_COLOUR = -1 };

struct Grid {
    unsigned int colour[MAX_COLOURS];   // 0xRRGGBB
    char colourChar[MAX_COLOURS];
    int colourCount;
    char transparentChar;               // 0 when the palette has none
    int pixel[SIZE * SIZE];             // palette index or NO_COLOUR
};

typedef std::vector<unsigned char> Bytes;

std::string gridPath;

// Errors

[[noreturn]] void fail(int line, int column, const std::string &message)
{
    if (column > 0)
        fprintf(stderr, "%s:%d:%d: %s\n", gridPath.c_str(), line, column, message.c_str());
    else
        fprintf(stderr, "%s:%d: %s\n", gridPath.c_str(), line, message.c_str());
    exit(1);
}

[[noreturn]] void failFile(const std::string &path, const char *what)
{
    fprintf(stderr, "mkicon: cannot %s %s: %s\n", what, path.c_str(), strerror(errno));
    exit(1);
}

std::string quoted(char c)
{
    char text[16];
    if ((unsigned char)c >= 0x21 && (unsigned char)c < 0x7f)
        snprintf(text, sizeof text, "'%c'", c);
    else
        snprintf(text, sizeof text, "byte 0x%02x", (unsigned char)c);
    return text;
}

// Reading the grid

int paletteIndex(const Grid &g, char c)
{
    for (int i = 0; i < g.colourCount; i++)
        if (g.colourChar[i] == c)
            return i;
    return NO_COLOUR;
}

bool isKnownChar(const Grid &g, char c)
{
    return paletteIndex(g, c) != NO_COLOUR || (g.transparentChar && c == g.transparentChar);
}

/* "B 0000FF blue": column 1 is the character, then one space, then six
 * hex digits or the word "transparent"; the rest of the line is a name. */
void readPaletteLine(Grid &g, const std::string &text, int line)
{
    char c = text[0];
    if ((unsigned char)c <= 0x20 || (unsigned char)c >= 0x7f || c == '#')
        fail(line, 1, "palette character must be a printable character other than '#', not " + quoted(c));
    if (isKnownChar(g, c))
        fail(line, 1, "palette character " + quoted(c) + " is defined twice");
    if (text.size() < 2 || text[1] != ' ')
        fail(line, 2, "expected a palette entry \"C RRGGBB name\" or the line \"pixels\"");
    size_t end = text.find(' ', 2);
    std::string value = text.substr(2, end == std::string::npos ? std::string::npos : end - 2);
    if (value == "transparent") {
        if (g.transparentChar)
            fail(line, 3, "a second transparent character; the palette has one at most");
        g.transparentChar = c;
        return;
    }
    if (value.size() != 6 || value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        fail(line, 3, "expected a colour as six hex digits RRGGBB or the word transparent");
    if (g.colourCount == MAX_COLOURS)
        fail(line, 1, "more than 16 colours; a 4-bit icon holds 16");
    g.colourChar[g.colourCount] = c;
    g.colour[g.colourCount] = (unsigned int)strtoul(value.c_str(), nullptr, 16);
    g.colourCount++;
}

void readPixelRow(Grid &g, const std::string &text, int line, int row)
{
    for (size_t x = 0; x < text.size() && x < SIZE; x++) {
        char c = text[x];
        if (!isKnownChar(g, c))
            fail(line, (int)x + 1, "character " + quoted(c) + " is not in the palette");
        g.pixel[row * SIZE + (int)x] = (c == g.transparentChar) ? NO_COLOUR : paletteIndex(g, c);
    }
    if (text.size() != SIZE)
        fail(line, (int)std::min(text.size(), (size_t)SIZE) + 1,
             "row " + std::to_string(row + 1) + " has " + std::to_string(text.size()) +
                 " characters; every row has 32");
}

bool hasTransparentPixel(const Grid &g)
{
    for (int i = 0; i < SIZE * SIZE; i++)
        if (g.pixel[i] == NO_COLOUR)
            return true;
    return false;
}

int blackIndex(const Grid &g)
{
    for (int i = 0; i < g.colourCount; i++)
        if (g.colour[i] == 0x000000)
            return i;
    return NO_COLOUR;
}

Grid readGrid(std::istream &in)
{
    Grid g = {};
    enum { BEFORE, PALETTE, PIXELS } section = BEFORE;
    int line = 0, rows = 0, paletteLine = 0;
    std::string text;
    while (std::getline(in, text)) {
        line++;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (section == PIXELS) {
            if (rows == SIZE) {
                if (!text.empty())
                    fail(line, 1, "more than 32 pixel rows");
                continue;
            }
            readPixelRow(g, text, line, rows++);
            continue;
        }
        if (text.empty() || text[0] == '#')
            continue;
        if (text == "palette" && section == BEFORE) {
            section = PALETTE;
            paletteLine = line;
        } else if (text == "pixels" && section == PALETTE) {
            section = PIXELS;
        } else if (section == PALETTE) {
            readPaletteLine(g, text, line);
        } else {
            fail(line, 1, section == BEFORE ? "expected the line \"palette\"" : "expected the line \"pixels\"");
        }
    }
    if (section != PIXELS)
        fail(line + 1, 0, section == BEFORE ? "no \"palette\" line" : "no \"pixels\" line");
    if (rows < SIZE)
        fail(line + 1, 0, "only " + std::to_string(rows) + " pixel rows; the picture has 32");
    if (hasTransparentPixel(g) && blackIndex(g) == NO_COLOUR)
        fail(paletteLine, 0, "the palette needs black 000000: the .ico stores transparent pixels as black");
    return g;
}

// Pixels

unsigned int argbAt(const Grid &g, int x, int y)
{
    int index = g.pixel[y * SIZE + x];
    return index == NO_COLOUR ? 0x00000000u : 0xFF000000u | g.colour[index];
}

void put16le(Bytes &b, unsigned int v)
{
    b.push_back((unsigned char)(v & 0xff));
    b.push_back((unsigned char)((v >> 8) & 0xff));
}

void put32le(Bytes &b, unsigned int v)
{
    put16le(b, v & 0xffff);
    put16le(b, v >> 16);
}

void put32be(Bytes &b, unsigned int v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back((unsigned char)((v >> shift) & 0xff));
}

void writeFile(const std::string &path, const std::string &data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        failFile(path, "create");
    out.write(data.data(), (std::streamsize)data.size());
    out.close();
    if (!out)
        failFile(path, "write");
}

void writeFile(const std::string &path, const Bytes &data)
{
    writeFile(path, std::string(data.begin(), data.end()));
}

// icon101.cpp

std::string argbSource(const Grid &g)
{
    std::string s =
        "/* Generated by mkicon from icon101.txt: edit the grid, not this file. */\n"
        "#include \"icon101.h\"\n"
        "\n"
        "const unsigned int icon101Argb[ICON101_SIZE * ICON101_SIZE] = {\n";
    char text[16];
    for (int y = 0; y < SIZE; y++) {
        s += "    /* row " + std::to_string(y) + " */\n";
        for (int x = 0; x < SIZE; x++) {
            snprintf(text, sizeof text, "0x%08X,", argbAt(g, x, y));
            s += (x % 8 == 0) ? "    " : " ";
            s += text;
            if (x % 8 == 7)
                s += "\n";
        }
    }
    return s + "};\n";
}

// tarnvell.ico

/* The .ico layout: a 6-byte directory header, one 16-byte entry, then the
 * image: BITMAPINFOHEADER with biHeight 64 (colour bitmap plus mask),
 * 16 palette entries as B,G,R,0, the 4-bit colour bitmap and the 1-bit
 * AND mask, both bottom row first, each row padded to 4 bytes. */
enum {
    ICO_HEADER = 6, ICO_ENTRY = 16, BMP_HEADER = 40, ICO_PALETTE = 16 * 4,
    XOR_ROW = SIZE / 2, AND_ROW = 4, ICO_IMAGE = BMP_HEADER + ICO_PALETTE + (XOR_ROW + AND_ROW) * SIZE
};

void putIcoHeaders(Bytes &b)
{
    put16le(b, 0);                       // reserved
    put16le(b, 1);                       // type: icon
    put16le(b, 1);                       // one image
    b.push_back(SIZE);                   // width
    b.push_back(SIZE);                   // height
    b.push_back(16);                     // colours in the palette
    b.push_back(0);                      // reserved
    put16le(b, 1);                       // planes
    put16le(b, 4);                       // bits per pixel
    put32le(b, ICO_IMAGE);               // bytes of the image
    put32le(b, ICO_HEADER + ICO_ENTRY);  // offset of the image
    put32le(b, BMP_HEADER);              // biSize
    put32le(b, SIZE);                    // biWidth
    put32le(b, SIZE * 2);                // biHeight: colour bitmap and mask
    put16le(b, 1);                       // biPlanes
    put16le(b, 4);                       // biBitCount
    put32le(b, 0);                       // biCompression: BI_RGB
    put32le(b, (XOR_ROW + AND_ROW) * SIZE);  // biSizeImage
    put32le(b, 0);                       // biXPelsPerMeter
    put32le(b, 0);                       // biYPelsPerMeter
    put32le(b, 16);                      // biClrUsed
    put32le(b, 0);                       // biClrImportant
}

void putIcoPalette(Bytes &b, const Grid &g)
{
    for (int i = 0; i < 16; i++) {
        unsigned int rgb = i < g.colourCount ? g.colour[i] : 0;  // unused entries are black
        b.push_back((unsigned char)(rgb & 0xff));
        b.push_back((unsigned char)((rgb >> 8) & 0xff));
        b.push_back((unsigned char)((rgb >> 16) & 0xff));
        b.push_back(0);
    }
}

/* Left pixel in the high nibble; a transparent pixel is black. */
void putIcoColourBitmap(Bytes &b, const Grid &g)
{
    int black = blackIndex(g);
    for (int y = SIZE - 1; y >= 0; y--)
        for (int x = 0; x < SIZE; x += 2) {
            int left = g.pixel[y * SIZE + x], right = g.pixel[y * SIZE + x + 1];
            if (left == NO_COLOUR) left = black;
            if (right == NO_COLOUR) right = black;
            b.push_back((unsigned char)(left << 4 | right));
        }
}

/* A set bit is a transparent pixel; the leftmost pixel is the top bit. */
void putIcoMask(Bytes &b, const Grid &g)
{
    for (int y = SIZE - 1; y >= 0; y--)
        for (int x = 0; x < SIZE; x += 8) {
            unsigned char bits = 0;
            for (int i = 0; i < 8; i++)
                if (g.pixel[y * SIZE + x + i] == NO_COLOUR)
                    bits |= (unsigned char)(0x80 >> i);
            b.push_back(bits);
        }
}

Bytes icoFile(const Grid &g)
{
    Bytes b;
    putIcoHeaders(b);
    putIcoPalette(b, g);
    putIcoColourBitmap(b, g);
    putIcoMask(b, g);
    return b;
}

// PNG files

unsigned int crc32(const unsigned char *data, size_t n)
{
    static unsigned int table[256];
    if (!table[1])
        for (unsigned int i = 0; i < 256; i++) {
            unsigned int c = i;
            for (int k = 0; k < 8; k++)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
    unsigned int c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; i++)
        c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

unsigned int adler32(const Bytes &data)
{
    unsigned int a = 1, b = 0;
    for (unsigned char byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

/* Length, type, data, then the CRC of type and data. */
void putPngChunk(Bytes &png, const char *type, const Bytes &data)
{
    put32be(png, (unsigned int)data.size());
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32be(png, crc32(&png[start], png.size() - start));
}

/* Each row: filter byte 0 (none), then R,G,B,A of every pixel, each grid
 * pixel repeated scale times across and down. */
Bytes pngScanlines(const Grid &g, int scale)
{
    Bytes raw;
    for (int y = 0; y < SIZE * scale; y++) {
        raw.push_back(0);
        for (int x = 0; x < SIZE * scale; x++) {
            unsigned int argb = argbAt(g, x / scale, y / scale);
            raw.push_back((unsigned char)((argb >> 16) & 0xff));
            raw.push_back((unsigned char)((argb >> 8) & 0xff));
            raw.push_back((unsigned char)(argb & 0xff));
            raw.push_back((unsigned char)(argb >> 24));
        }
    }
    return raw;
}

/* A zlib stream of stored deflate blocks: header 78 01, blocks of at most
 * 65535 bytes, each with its final-block bit, LEN and its complement
 * NLEN, then the Adler-32 of the raw data, high byte first. */
Bytes zlibStored(const Bytes &raw)
{
    Bytes z = {0x78, 0x01};
    size_t done = 0;
    do {
        size_t n = std::min(raw.size() - done, (size_t)65535);
        z.push_back(done + n == raw.size() ? 1 : 0);
        put16le(z, (unsigned int)n);
        put16le(z, (unsigned int)(~n & 0xffff));
        z.insert(z.end(), raw.begin() + (long)done, raw.begin() + (long)(done + n));
        done += n;
    } while (done < raw.size());
    put32be(z, adler32(raw));
    return z;
}

Bytes pngFile(const Grid &g, int scale)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    put32be(ihdr, SIZE * scale);
    put32be(ihdr, SIZE * scale);
    ihdr.push_back(8);   // bits per sample
    ihdr.push_back(6);   // RGBA
    ihdr.push_back(0);   // deflate
    ihdr.push_back(0);   // adaptive filtering
    ihdr.push_back(0);   // not interlaced
    putPngChunk(png, "IHDR", ihdr);
    putPngChunk(png, "IDAT", zlibStored(pngScanlines(g, scale)));
    putPngChunk(png, "IEND", Bytes());
    return png;
}

}  // namespace

// Main code

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: mkicon GRID OUTDIR\n");
        return 2;
    }
    gridPath = argv[1];
    std::string outDir = argv[2];
    std::ifstream in(gridPath, std::ios::binary);
    if (!in)
        failFile(gridPath, "read");
    Grid g = readGrid(in);
    writeFile(outDir + "/icon101.cpp", argbSource(g));
    writeFile(outDir + "/tarnvell.ico", icoFile(g));
    writeFile(outDir + "/tarnvell-32.png", pngFile(g, 1));
    writeFile(outDir + "/tarnvell-64.png", pngFile(g, 2));
    return 0;
}
