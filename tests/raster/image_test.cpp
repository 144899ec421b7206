/*
 * Exercises the reading and writing of picture files, by round trips and by feeding the loader
 * damaged input. pattern and gradient build pictures in memory, the save functions write them to a
 * scratch folder and loadImage reads them back; PNG must return the same pixels, JPEG close ones.
 * readBytes and writeBytes go round the codecs, so that good files can be cut short or compared
 * byte for byte. The failure tests also look at the message, which has to name the file and give a
 * reason in one line.
 */
#include "engine/backend/raster/image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test gets its own scratch folder so that parallel ctest runs never share files.
class ImageFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               (std::string("raster_test_") + info->name() + "_" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left behind by a killed run could carry the same
        // name; its files must not leak into this test.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Builds the name without creating anything, so tests can also ask for paths that do not
    // exist, such as "absent/inside.png".
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

// A picture with a different value in every channel of every pixel, alpha included.
raster::Image pattern(int w, int h) {
    // The casts wrap modulo 256: at the far corner of a 37 by 23 picture, red is 36 * 7 + 22 =
    // 274, stored as 18. Alpha falls from 255 at the first pixel to 197 there, so a codec that
    // lost the alpha channel would be noticed.
    raster::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.set(x, y,
                    {static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 5 + 3),
                     static_cast<uint8_t>((x * y) & 0xFF), static_cast<uint8_t>(255 - x - y)});
    return img;
}

// Smooth and opaque: what JPEG is for.
raster::Image gradient(int w, int h) {
    // Both sides must be at least 2, as w - 1 and h - 1 are divisors. With w = 64, red climbs by
    // about 4 per column from 0 to exactly 255.
    raster::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.set(x, y,
                    {static_cast<uint8_t>(255 * x / (w - 1)),
                     static_cast<uint8_t>(255 * y / (h - 1)), 120, 255});
    return img;
}

// Reads without newline translation. A file that cannot be opened gives an empty vector, not an
// error.
std::vector<char> readBytes(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces an existing file, and the stream closes on return, so the bytes are there for the next
// reader. An empty vector leaves a file of length 0.
void writeBytes(const std::string& p, const std::vector<char>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(Image, ConstructsFilledAndReportsEmptiness) {
    const raster::Image img(3, 2, {1, 2, 3, 4});
    // Four bytes per pixel and no padding between rows: 24 bytes here.
    EXPECT_EQ(img.pixels.size(), 3u * 2u * 4u);
    // The last pixel is checked, which shows that the fill reached the end of the buffer.
    EXPECT_EQ(img.get(2, 1), (raster::Rgba{1, 2, 3, 4}));
    EXPECT_FALSE(img.empty());
    EXPECT_TRUE(raster::Image().empty());
    EXPECT_TRUE(raster::Image(0, 5).empty());
}

TEST_F(ImageFiles, PngRoundTripKeepsEveryPixel) {
    const raster::Image src = pattern(37, 23);
    std::string error;
    ASSERT_TRUE(raster::savePng(path("p.png"), src, &error)) << error;
    raster::Image back;
    ASSERT_TRUE(raster::loadImage(path("p.png"), back, &error)) << error;
    EXPECT_EQ(back.width, 37);
    EXPECT_EQ(back.height, 23);
    EXPECT_EQ(back.pixels, src.pixels);
}

TEST_F(ImageFiles, JpegRoundTripIsCloseAndOpaque) {
    const raster::Image src = gradient(64, 48);
    std::string error;
    ASSERT_TRUE(raster::saveJpeg(path("g.jpg"), src, 92, &error)) << error;
    raster::Image back;
    ASSERT_TRUE(raster::loadImage(path("g.jpg"), back, &error)) << error;
    ASSERT_EQ(back.width, 64);
    ASSERT_EQ(back.height, 48);
    double total = 0;
    int worst = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const raster::Rgba a = src.get(x, y), b = back.get(x, y);
            // JPEG stores no alpha, so the loader has to supply full opacity itself.
            EXPECT_EQ(b.a, 255);
            // The channels promote to int, so differences can be negative without wrapping.
            for (int d : {a.r - b.r, a.g - b.g, a.b - b.b}) {
                total += std::abs(d);
                worst = std::max(worst, std::abs(d));
            }
        }
    }
    // The mean is taken over 64 * 48 * 3 = 9216 samples. One sample off by 200 would move it by
    // just 0.02, which is why the worst difference has its own limit.
    EXPECT_LT(total / (64 * 48 * 3), 2.0);
    EXPECT_LT(worst, 24);
}

TEST_F(ImageFiles, FormatIsTakenFromTheContentNotTheName) {
    const raster::Image src = gradient(16, 16);
    ASSERT_TRUE(raster::savePng(path("really_png.jpg"), src));
    ASSERT_TRUE(raster::saveJpeg(path("really_jpeg.png"), src, 90));
    raster::Image a, b;
    EXPECT_TRUE(raster::loadImage(path("really_png.jpg"), a));
    EXPECT_EQ(a.pixels, src.pixels);  // lossless, so it went through the PNG decoder
    // JPEG alters pixel values, so the size is compared here instead of the pixels.
    EXPECT_TRUE(raster::loadImage(path("really_jpeg.png"), b));
    EXPECT_EQ(b.width, 16);
}

TEST_F(ImageFiles, DamagedFilesFailWithAMessageNamingTheFile) {
    ASSERT_TRUE(raster::savePng(path("good.png"), pattern(40, 40)));
    ASSERT_TRUE(raster::saveJpeg(path("good.jpg"), gradient(64, 64), 90));
    const std::vector<char> png = readBytes(path("good.png"));
    const std::vector<char> jpg = readBytes(path("good.jpg"));

    struct Case {
        const char* name;
        std::vector<char> bytes;
        const char* expected;  // part of the message, or "" for any
    };
    // The cut files come from good ones, so their first bytes still look right: header_only keeps
    // the 8-byte PNG signature and soi_only the first 3 bytes of a JPEG. Recognising the format is
    // therefore not enough; the decoder has to notice that data is missing.
    const std::vector<Case> cases = {
        {"empty.png", {}, "empty"},
        {"text.png", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a PNG or JPEG"},
        {"half.png", std::vector<char>(png.begin(), png.begin() + png.size() / 2), ""},
        {"header_only.png", std::vector<char>(png.begin(), png.begin() + 8), ""},
        {"half.jpg", std::vector<char>(jpg.begin(), jpg.begin() + jpg.size() / 2), ""},
        {"soi_only.jpg", std::vector<char>(jpg.begin(), jpg.begin() + 3), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path(c.name), c.bytes);
        raster::Image out;
        std::string error;
        EXPECT_FALSE(raster::loadImage(path(c.name), out, &error));
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        // Where the table asks for no special wording this check passes by itself, and the length
        // check that follows demands a reason instead.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_GT(error.size(), path(c.name).size() + 2) << "no reason given: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST_F(ImageFiles, GarbageAfterAValidSignatureFails) {
    for (const std::vector<unsigned char>& sig :
         {std::vector<unsigned char>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},
          std::vector<unsigned char>{0xFF, 0xD8, 0xFF}}) {
        std::vector<char> bytes(sig.begin(), sig.end());
        // A fixed formula keeps the noise the same in every run: 7, 138, 13 and so on. As 131 is
        // odd, each byte value turns up once in the first 256 steps.
        for (int i = 0; i < 500; ++i)
            bytes.push_back(static_cast<char>((i * 131 + 7) & 0xFF));
        writeBytes(path("garbage"), bytes);
        raster::Image out;
        std::string error;
        EXPECT_FALSE(raster::loadImage(path("garbage"), out, &error));
        EXPECT_NE(error.find("garbage: "), std::string::npos) << error;
    }
}

TEST_F(ImageFiles, MissingFileAndUnwritablePathsFail) {
    raster::Image out;
    std::string error;
    EXPECT_FALSE(raster::loadImage(path("absent.png"), out, &error));
    EXPECT_EQ(error, path("absent.png") + ": no such file");
    // Things that open but are no picture file: a refusal in one line, never an exception.
    fs::create_directories(path("folder.png"));
    EXPECT_FALSE(raster::loadImage(path("folder.png"), out, &error));
    EXPECT_EQ(error, path("folder.png") + ": a folder, not a file");
    // Opening a FIFO for reading normally blocks until a writer appears. The loader must look at
    // the kind of file before it opens it, or this test would hang.
    ASSERT_EQ(mkfifo(path("fifo.png").c_str(), 0600), 0);
    EXPECT_FALSE(raster::loadImage(path("fifo.png"), out, &error));
    EXPECT_EQ(error, path("fifo.png") + ": not an ordinary file");
    EXPECT_FALSE(raster::loadImage(path("absent/inside.png"), out, &error));
    EXPECT_EQ(error, path("absent/inside.png") + ": no such file");

    const raster::Image img = pattern(4, 4);
    // Saving does not create missing folders; it has to fail and name the full path.
    const std::string nowhere = path("no/such/dir/x.png");
    EXPECT_FALSE(raster::savePng(nowhere, img, &error));
    EXPECT_NE(error.find(nowhere), std::string::npos) << error;
    EXPECT_FALSE(raster::saveJpeg(nowhere, img, 90, &error));
    EXPECT_NE(error.find(nowhere), std::string::npos) << error;

    // A picture without pixels is refused, and for PNG the refusal must not leave a file behind.
    EXPECT_FALSE(raster::savePng(path("empty.png"), raster::Image(), &error));
    EXPECT_FALSE(raster::saveJpeg(path("empty.jpg"), raster::Image(), 90, &error));
    EXPECT_FALSE(fs::exists(path("empty.png")));
}

TEST_F(ImageFiles, SavingIsDeterministic) {
    const raster::Image img = pattern(30, 30);
    ASSERT_TRUE(raster::savePng(path("a.png"), img));
    ASSERT_TRUE(raster::savePng(path("b.png"), img));
    ASSERT_TRUE(raster::saveJpeg(path("a.jpg"), img, 80));
    ASSERT_TRUE(raster::saveJpeg(path("b.jpg"), img, 80));
    // The two files differ in name and in the moment of saving, so neither may find its way into
    // the bytes.
    EXPECT_EQ(readBytes(path("a.png")), readBytes(path("b.png")));
    EXPECT_EQ(readBytes(path("a.jpg")), readBytes(path("b.jpg")));
}

}  // namespace
