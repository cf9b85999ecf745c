// The program's icon: the pixels in memory, the .ico and the PNGs that
// mkicon makes from res/icon101.txt, read back with readers written here,
// and mkicon's refusal of a malformed grid.
//
// The build passes the paths of the generated files and of the tool as
// TARNVELL_ICON_ICO, TARNVELL_ICON_PNG32, TARNVELL_ICON_PNG64 and
// TARNVELL_ICON_TOOL.
#include "res/icon101.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

typedef std::vector<unsigned char> Bytes;

const int N = ICON101_SIZE;

unsigned int At(int x, int y) { return icon101Argb[y * N + x]; }
bool Transparent(unsigned int argb) { return (argb >> 24) == 0; }

Bytes ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

unsigned int Le16(const Bytes &b, size_t at) { return b.at(at) | b.at(at + 1) << 8; }
unsigned int Le32(const Bytes &b, size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }
unsigned int Be32(const Bytes &b, size_t at)
{
    return (unsigned int)b.at(at) << 24 | b.at(at + 1) << 16 | b.at(at + 2) << 8 | b.at(at + 3);
}

// The pixels

TEST(IconPixels, EveryPixelIsOpaqueOrFullyTransparent)
{
    for (int i = 0; i < N * N; i++) {
        unsigned int a = icon101Argb[i] >> 24;
        ASSERT_TRUE(a == 0xFF || icon101Argb[i] == 0) << "pixel " << i << " is " << std::hex << icon101Argb[i];
    }
}

/* Each colour must be one of the standard 16-colour palette, so the .ico
 * keeps every colour and a 16-colour display shows it undithered. */
TEST(IconPixels, OpaqueColoursAreFromTheStandardSixteen)
{
    const std::set<unsigned int> standard = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    std::set<unsigned int> used;
    for (int i = 0; i < N * N; i++)
        if (!Transparent(icon101Argb[i]))
            used.insert(icon101Argb[i] & 0xFFFFFF);
    for (unsigned int rgb : used)
        EXPECT_EQ(standard.count(rgb), 1u) << "colour " << std::hex << rgb << " is not a standard one";
    EXPECT_GE(used.size(), 4u) << "the picture has lost its colours";
}

/* The picture is a tile with a one-pixel transparent margin, rounded
 * transparent corners and a black outline: every opaque pixel next to a
 * transparent one is black, so the edge reads on a light task bar, and
 * most of the tile is white, so it reads on a dark one. */
TEST(IconPixels, ATileWithATransparentMarginAndABlackOutline)
{
    for (int i = 0; i < N; i++) {
        EXPECT_TRUE(Transparent(At(i, 0)) && Transparent(At(i, N - 1))) << "margin, column " << i;
        EXPECT_TRUE(Transparent(At(0, i)) && Transparent(At(N - 1, i))) << "margin, row " << i;
    }
    EXPECT_TRUE(Transparent(At(1, 1)) && Transparent(At(N - 2, 1)));
    EXPECT_TRUE(Transparent(At(1, N - 2)) && Transparent(At(N - 2, N - 2)));

    int opaque = 0, white = 0;
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    for (int y = 1; y < N - 1; y++)
        for (int x = 1; x < N - 1; x++) {
            unsigned int p = At(x, y);
            if (Transparent(p))
                continue;
            opaque++;
            white += p == 0xFFFFFFFF;
            for (int k = 0; k < 4; k++)
                if (Transparent(At(x + dx[k], y + dy[k]))) {
                    EXPECT_EQ(p, 0xFF000000u) << "edge pixel " << x << "," << y << " is not black";
                }
        }
    EXPECT_GT(opaque, N * N * 3 / 4) << "the tile has shrunk or gone";
    EXPECT_GT(white, opaque / 2) << "the tile is no longer mostly white";
}

// tarnvell.ico

TEST(IconFile, IsOneSixteenColourImageMatchingThePixels)
{
    Bytes ico = ReadFile(TARNVELL_ICON_ICO);
    ASSERT_GE(ico.size(), 22u);
    EXPECT_EQ(Le16(ico, 0), 0u);   // reserved
    EXPECT_EQ(Le16(ico, 2), 1u);   // an icon, not a cursor
    EXPECT_EQ(Le16(ico, 4), 1u);   // one image
    EXPECT_EQ(ico[6], 32);         // width
    EXPECT_EQ(ico[7], 32);         // height
    EXPECT_EQ(ico[8], 16);         // palette entries
    EXPECT_EQ(Le16(ico, 12), 4u);  // bits per pixel
    const unsigned int bytes = Le32(ico, 14), offset = Le32(ico, 18);
    EXPECT_EQ(offset, 22u);
    ASSERT_EQ(offset + bytes, ico.size()) << "the entry's size and offset do not cover the file";

    const size_t bmp = offset;
    EXPECT_EQ(Le32(ico, bmp), 40u);        // BITMAPINFOHEADER
    EXPECT_EQ(Le32(ico, bmp + 4), 32u);    // biWidth
    EXPECT_EQ(Le32(ico, bmp + 8), 64u);    // biHeight: colour bitmap and mask
    EXPECT_EQ(Le16(ico, bmp + 12), 1u);    // biPlanes
    EXPECT_EQ(Le16(ico, bmp + 14), 4u);    // biBitCount
    EXPECT_EQ(Le32(ico, bmp + 16), 0u);    // BI_RGB
    const unsigned int colours = Le32(ico, bmp + 32) ? Le32(ico, bmp + 32) : 16;
    ASSERT_EQ(colours, 16u);
    const size_t palette = bmp + 40, colourRows = palette + 16 * 4, maskRows = colourRows + 16 * N;
    ASSERT_EQ(maskRows + 4 * N, ico.size()) << "palette, 4-bit rows and mask rows do not fill the image";

    // Both bitmaps run bottom row first; the left pixel is the high nibble
    // and the top bit of the mask.  A masked pixel must be black, or the
    // screen under it would be XORed with a colour.
    for (int y = 0; y < N; y++)
        for (int x = 0; x < N; x++) {
            SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y));
            int row = N - 1 - y;
            unsigned int index = ico[colourRows + row * 16 + x / 2] >> (x % 2 ? 0 : 4) & 0xF;
            bool masked = ico[maskRows + row * 4 + x / 8] & (0x80 >> (x % 8));
            size_t q = palette + 4 * index;
            unsigned int rgb = (unsigned int)ico[q + 2] << 16 | ico[q + 1] << 8 | ico[q];
            ASSERT_EQ(masked, Transparent(At(x, y)));
            if (masked) {
                ASSERT_EQ(rgb, 0u);
            } else {
                ASSERT_EQ(0xFF000000u | rgb, At(x, y));
            }
        }
}

// The PNGs

unsigned int Crc32(const unsigned char *p, size_t n)
{
    unsigned int c = 0xFFFFFFFF;
    while (n--) {
        c ^= *p++;
        for (int k = 0; k < 8; k++)
            c = c & 1 ? (c >> 1) ^ 0xEDB88320 : c >> 1;
    }
    return ~c;
}

unsigned int Adler32(const Bytes &b)
{
    unsigned int s1 = 1, s2 = 0;
    for (unsigned char c : b) {
        s1 = (s1 + c) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    return s2 << 16 | s1;
}

struct Chunk {
    std::string type;
    Bytes data;
};

/* Splits a PNG into its chunks, checking the signature and every CRC. */
std::vector<Chunk> PngChunks(const Bytes &png)
{
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<Chunk> chunks;
    EXPECT_TRUE(png.size() >= 8 && Bytes(png.begin(), png.begin() + 8) == signature);
    size_t at = 8;
    while (at + 12 <= png.size()) {
        unsigned int n = Be32(png, at);
        if (at + 12 + n > png.size())
            break;
        Chunk c = {std::string(png.begin() + at + 4, png.begin() + at + 8),
                   Bytes(png.begin() + at + 8, png.begin() + at + 8 + n)};
        EXPECT_EQ(Be32(png, at + 8 + n), Crc32(&png[at + 4], n + 4)) << "CRC of " << c.type;
        chunks.push_back(c);
        at += 12 + n;
    }
    EXPECT_EQ(at, png.size()) << "bytes after the last whole chunk";
    return chunks;
}

/* Unpacks a zlib stream made of stored deflate blocks only, which is what
 * mkicon writes, checking each LEN against NLEN and the Adler-32. */
Bytes StoredInflate(const Bytes &z)
{
    Bytes out;
    EXPECT_EQ((z.at(0) << 8 | z.at(1)) % 31, 0) << "zlib header check";
    EXPECT_EQ(z.at(0) & 0x0F, 8) << "not deflate";
    size_t at = 2;
    bool final = false;
    while (!final) {
        unsigned char head = z.at(at);
        final = head & 1;
        EXPECT_EQ(head >> 1, 0) << "a block that is not stored";
        if (head >> 1)
            return out;
        unsigned int len = Le16(z, at + 1), nlen = Le16(z, at + 3);
        EXPECT_EQ(len ^ 0xFFFF, nlen);
        out.insert(out.end(), z.begin() + at + 5, z.begin() + at + 5 + len);
        at += 5 + len;
    }
    EXPECT_EQ(at + 4, z.size());
    EXPECT_EQ(Be32(z, at), Adler32(out));
    return out;
}

void CheckPng(const std::string &path, int scale)
{
    SCOPED_TRACE(path);
    std::vector<Chunk> chunks = PngChunks(ReadFile(path));
    ASSERT_GE(chunks.size(), 3u);
    ASSERT_EQ(chunks.front().type, "IHDR");
    EXPECT_EQ(chunks.back().type, "IEND");
    const Bytes &ihdr = chunks.front().data;
    ASSERT_EQ(ihdr.size(), 13u);
    const int size = N * scale;
    EXPECT_EQ(Be32(ihdr, 0), (unsigned int)size);
    EXPECT_EQ(Be32(ihdr, 4), (unsigned int)size);
    EXPECT_EQ(Bytes(ihdr.begin() + 8, ihdr.end()), Bytes({8, 6, 0, 0, 0})) << "8-bit RGBA, plain";

    Bytes z;
    for (const Chunk &c : chunks)
        if (c.type == "IDAT")
            z.insert(z.end(), c.data.begin(), c.data.end());
    Bytes raw = StoredInflate(z);
    const size_t stride = 1 + 4 * size;
    ASSERT_EQ(raw.size(), stride * size);
    for (int y = 0; y < size; y++) {
        ASSERT_EQ(raw[y * stride], 0) << "row " << y << " is filtered";
        for (int x = 0; x < size; x++) {
            const unsigned char *p = &raw[y * stride + 1 + 4 * x];
            unsigned int argb = (unsigned int)p[3] << 24 | p[0] << 16 | p[1] << 8 | p[2];
            ASSERT_EQ(argb, At(x / scale, y / scale)) << "pixel " << x << "," << y;
        }
    }
}

TEST(IconPng, BothSizesDecodeToThePixels)
{
    const unsigned char iend[] = {'I', 'E', 'N', 'D'};
    ASSERT_EQ(Crc32(iend, 4), 0xAE426082u) << "the reader's own CRC";
    CheckPng(TARNVELL_ICON_PNG32, 1);
    CheckPng(TARNVELL_ICON_PNG64, 2);
}

// mkicon on malformed grids

/* A well-formed grid: two colours and transparent, 32 rows of '.' with a
 * black line across row 16.  Line 1 is "palette", lines 2-4 the palette,
 * line 5 "pixels", line 6 the top row. */
std::vector<std::string> GoodGrid()
{
    std::vector<std::string> lines = {"palette", "K 000000 black", "W FFFFFF white", ". transparent", "pixels"};
    for (int y = 0; y < N; y++)
        lines.push_back(std::string(N, y == 16 ? 'K' : '.'));
    return lines;
}

struct RunResult {
    int status;
    std::string message;
    int filesWritten;
};

RunResult RunMkicon(const std::vector<std::string> &lines)
{
    char dir[] = "/tmp/icon_test.XXXXXX";
    EXPECT_NE(mkdtemp(dir), nullptr);
    const std::string d = dir, grid = d + "/grid.txt", err = d + "/stderr", out = d + "/out";
    std::ofstream text(grid);
    for (const std::string &l : lines)
        text << l << "\n";
    text.close();
    EXPECT_EQ(system(("mkdir '" + out + "'").c_str()), 0);
    int status = system(("'" TARNVELL_ICON_TOOL "' '" + grid + "' '" + out + "' 2>'" + err + "'").c_str());
    Bytes message = ReadFile(err);
    int files = 0;
    for (const char *name : {"icon101.cpp", "tarnvell.ico", "tarnvell-32.png", "tarnvell-64.png"})
        files += access((out + "/" + name).c_str(), F_OK) == 0;
    EXPECT_EQ(system(("rm -r '" + d + "'").c_str()), 0);
    return {status, std::string(message.begin(), message.end()), files};
}

TEST(Mkicon, WritesAllFourFilesFromAGoodGrid)
{
    RunResult r = RunMkicon(GoodGrid());
    EXPECT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(r.filesWritten, 4);
}

TEST(Mkicon, RejectsAMalformedGridNamingLineAndColumn)
{
    struct Case {
        const char *name;
        int line;             // 1-based line of the grid to replace, or 0 to append
        std::string text;     // its new text
        bool remove;          // delete the line instead
        const char *where;    // "grid.txt:LINE:COLUMN:", or "grid.txt:LINE:" for the grid as a whole
    };
    const Case cases[] = {
        {"short row", 8, std::string(31, '.'), false, "grid.txt:8:32:"},
        {"long row", 8, std::string(33, '.'), false, "grid.txt:8:33:"},
        {"empty row", 8, "", false, "grid.txt:8:1:"},
        {"unknown character", 9, std::string(20, '.') + "x" + std::string(11, '.'), false, "grid.txt:9:21:"},
        {"space in a row", 9, std::string(5, '.') + " " + std::string(26, '.'), false, "grid.txt:9:6:"},
        {"31 rows", 37, "", true, "grid.txt:37:"},
        {"33 rows", 0, std::string(N, '.'), false, "grid.txt:38:1:"},
        {"bad colour", 3, "W FFFFF white", false, "grid.txt:3:3:"},
        {"duplicate character", 3, "K FFFFFF white", false, "grid.txt:3:1:"},
        {"second transparent", 3, "W transparent", false, "grid.txt:4:3:"},
        {"misspelt pixels line", 5, "pixel", false, "grid.txt:5:2:"},
        {"no black for transparent", 2, "K 000001 near black", false, "grid.txt:1:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = GoodGrid();
        if (c.line == 0)
            lines.push_back(c.text);
        else if (c.remove)
            lines.erase(lines.begin() + (c.line - 1));
        else
            lines[c.line - 1] = c.text;
        RunResult r = RunMkicon(lines);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.message.find(c.where), std::string::npos) << "message: " << r.message;
        EXPECT_EQ(r.filesWritten, 0) << "a rejected grid still wrote files";
    }
}

}  // namespace
