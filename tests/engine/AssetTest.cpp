/*
 * Checks how pictures, atlases and fonts get from files into textures and draw lists, and what
 * happens when a file is missing, broken or too large. The tests write small files through the
 * helpers of EngineTest, or build JPEGs in memory with greyJpeg(), and then load them by path.
 * Downloads go through TextureCache::loadUntrusted() with the box they are meant for, which limits
 * their size and scans. The header cstdio has to come before jpeglib.h, which uses FILE without
 * declaring it.
 */
#include <cstdio>

#include <jpeglib.h>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineTest.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::MatchesRegex;
using AssetTest = EngineTest;

// The two numbers are an inclusive range in zigzag order, where 0 is the DC coefficient. The
// fields left at zero choose the first component and send each coefficient at full precision in
// one scan.
jpeg_scan_info greyScan(int firstCoefficient, int lastCoefficient) {
    jpeg_scan_info scan{};
    scan.comps_in_scan = 1;
    scan.Ss = firstCoefficient;
    scan.Se = lastCoefficient;
    return scan;
}

// With more than one scan it is progressive: the first scan holds the DC coefficients, the others share the
// 63 AC ones.
std::string greyJpeg(unsigned width, unsigned height, int scans = 1) {
    jpeg_compress_struct jpeg{};
    jpeg_error_mgr errors{};
    // The standard handler ends the process on an error, so the calls below have no results to
    // check.
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    // The library allocates the buffer and may move it as it grows. The pointer and the size hold
    // their final values after jpeg_finish_compress, and the buffer is then the caller's to free.
    jpeg_mem_dest(&jpeg, &bytes, &size);
    jpeg.image_width = width;
    jpeg.image_height = height;
    jpeg.input_components = 1;
    jpeg.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&jpeg);
    std::vector script{greyScan(0, 0)};
    for (int band = 0, bands = scans - 1; band < bands; ++band) {
        // The bands follow on one another without gap or overlap. Three scans make two bands, 1 to
        // 31 and 32 to 63. With one scan there are no bands, so the division by zero is never
        // reached.
        script.push_back(greyScan(1 + band * 63 / bands, (band + 1) * 63 / bands));
    }
    // For a single scan the script would hold the DC coefficients alone, so the library's default
    // is kept, which gives a baseline file.
    if (scans > 1) {
        // The library keeps this pointer, so the vector must neither grow nor go away until
        // compression is finished.
        jpeg.scan_info = script.data();
        jpeg.num_scans = scans;
    }
    jpeg_start_compress(&jpeg, TRUE);
    std::vector<JSAMPLE> row(width, 128);
    // Writes the same grey row again and again; the library itself advances next_scanline.
    for (JSAMPROW rows = row.data(); jpeg.next_scanline < height;) jpeg_write_scanlines(&jpeg, &rows, 1);
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    std::string file(bytes, bytes + size);
    std::free(bytes);
    return file;
}

TEST_F(AssetTest, AnAtlasStaysUntilItsLastUserRemovesItAndLeavesWhatOthersHold) {
    auto& cache = SpriteFrameCache::get();
    cache.addAtlas("B.plist");
    // Added twice, so the first removal must leave the atlas in place and the second must take it
    // out.
    cache.addAtlas("B.plist");
    cache.removeAtlas("B.plist");
    EXPECT_EQ(cache.frame("quarters")->size(), (Size{10, 10}));
    cache.removeAtlas("B.plist");
    EXPECT_EQ(cache.find("other"), nullptr);
    // Another atlas has a frame of the same name. While B is loaded its 10 x 10 frame is the one
    // found; afterwards the other, 20 x 20, is found again.
    EXPECT_EQ(cache.frame("quarters")->size(), (Size{20, 20}));
}

TEST_F(AssetTest, WhatIsMissingOrBrokenIsNamedOnceAndShowsNothing) {
    write("torn.plist", "<plist><dict><key>frames");
    // Everything is asked for twice, yet four messages are expected below, so the second round
    // must add none.
    for (int round = 0; round < 2; ++round) {
        SpriteFrameCache::get().addAtlas("torn.plist");
        scene->addChild(Sprite::fromFrame("kraken"));
        scene->addChild(Sprite::fromFile("kraken.png"));
        scene->addChild(make<Label>("rg", "runes.fnt"));
    }
    EXPECT_TRUE(director.buildDrawList().quads().empty());
    EXPECT_THAT(takeErrors(), ElementsAre(EndsWith("list: torn.plist"), EndsWith("frame: kraken"),
                                          EndsWith("/kraken.png"), EndsWith("font: runes.fnt")));
}

TEST_F(AssetTest, ACorruptOrHugeDownloadIsRefused) {
    // So large a box that only the limit of every picture applies.
    constexpr Size kHugeBox{1024, 1024};
    // One pixel wider than the limit and one pixel high, so that the side is at fault and not the
    // amount of data.
    writePng("wide", Image::kMaxSide + 1, std::vector(Image::kMaxSide + 1, kRed));
    const std::string png = *files::read(path("quarters.png"));
    const std::string jpeg = greyJpeg(256, 256);
    std::string flipped = png;
    // The length stays right and one bit is wrong, which the checksum that PNG keeps for each
    // chunk brings to light.
    flipped[png.size() - 30] ^= 1;
    int number = 0;
    // Cases count from 0: empty, no picture, half a PNG, the flipped bit, too wide, a JPEG cut off
    // near its start, one cut off before its end, and one too tall.
    for (const std::string& bad : {std::string(), std::string("<html>"), png.substr(0, png.size() / 2),
                                   flipped, *files::read(path("wide")), jpeg.substr(0, 40),
                                   jpeg.substr(0, jpeg.size() - 200), greyJpeg(1, Image::kMaxSide + 1)}) {
        write("download", bad);
        EXPECT_FALSE(TextureCache::get().loadUntrusted(path("download"), kHugeBox)) << "case " << number;
        ++number;
    }
    // The same path that was refused eight times now holds a good picture, so a refusal must not
    // be remembered for the path.
    write("download", jpeg);
    EXPECT_EQ(TextureCache::get().loadUntrusted(path("download"), kHugeBox)->info().width, 256);
}

TEST_F(AssetTest, ADownloadMayBeFourTimesItsBoxEachWayAndHaveThirtyTwoScans) {
    constexpr Size kBox{10, 5};  // 20 x 10 pixels
    const auto writeRed = [this](const char* name, int width, int height) {
        writePng(name, width, std::vector(static_cast<std::size_t>(width) * height, kRed));
    };
    // Four times 20 x 10 is 80 x 40, the largest size accepted; the next two files exceed it by
    // one pixel, each in one direction.
    writeRed("fits.png", 80, 40);
    writeRed("too-wide.png", 81, 40);
    writeRed("too-tall.png", 80, 41);
    write("baseline.jpg", greyJpeg(80, 40));
    write("progressive.jpg", greyJpeg(16, 16, 32));
    // One scan beyond the limit, and with 16 x 16 pixels well within the box, so the scans alone
    // decide.
    write("too-many-scans.jpg", greyJpeg(16, 16, 33));
    const std::pair<const char*, bool> cases[] = {
        {"fits.png", true},     {"too-wide.png", false},   {"too-tall.png", false},
        {"baseline.jpg", true}, {"progressive.jpg", true}, {"too-many-scans.jpg", false},
    };
    for (const auto& [name, accepted] : cases) {
        EXPECT_EQ(static_cast<bool>(TextureCache::get().loadUntrusted(path(name), kBox)), accepted) << name;
    }
    // The game's own pictures are trusted with more.
    EXPECT_TRUE(Image::decode(path("too-many-scans.jpg")));
}

TEST_F(AssetTest, TheDownloadThatIsDrawnIsTheOneThatWasProven) {
    TextureCache::get().setDecodeAhead(true);
    writePng("download", 2, {kRed, kGreen});
    const Ref<Texture> texture = TextureCache::get().loadUntrusted(path("download"), {10, 10});
    ASSERT_TRUE(texture);
    // What a later download could leave there before the first frame is drawn: far too big for the box.
    writePng("download", 81, std::vector(81, kBlue));

    // Must give the two pixels that were there at loading, although the file now holds 81 blue
    // ones.
    const std::optional<Image> drawn = texture->takePixels();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->info.width, 2);
    // Four bytes are the first pixel, red and opaque.
    EXPECT_EQ(std::vector(drawn->pixels.get(), drawn->pixels.get() + 4),
              (std::vector<std::uint8_t>{255, 0, 0, 255}));
    // A renderer that lost its context reads the file again, under the same limits.
    EXPECT_FALSE(texture->takePixels());
}

TEST_F(AssetTest, AFailedPreconditionOpensTheMessageBoxAndGoesOn) {
    std::string shown;
    setMessageBoxHandler([&](const auto& title, const auto& text) { shown = title + "|" + text; });
    // The text is still empty at this point, so the condition fails. The macro has to return false
    // and let the test go on.
    EXPECT_FALSE(ENGINE_REQUIRE(shown == "?"));
    EXPECT_THAT(shown,
                MatchesRegex("Assert error\\|tests/engine/AssetTest.cpp function:TestBody line:[0-9]+"));
    // Besides the message box, the failure is logged, and just once.
    EXPECT_EQ(takeErrors().size(), 1);
}

TEST_F(AssetTest, NeighboursOfOneTextureShareABatch) {
    writePng("dot.png", 1, {kRed});
    for (const char* name : {"quarters", "trimmed"}) scene->addChild(Sprite::fromFrame(name));
    // At x = -5 the dot lies outside the screen and adds nothing to the draw list, so the sprites
    // and the label, which share a texture, form one batch.
    scene->addChild(Sprite::fromFile("dot.png"))->setPosition({-5, 0});
    scene->addChild(make<Label>("rg", "blocks.fnt"));
    EXPECT_EQ(director.buildDrawList().batches().size(), 1);
    // The third child is the dot. Now visible, it is drawn with its own texture between the
    // sprites and the label and splits them: sprites, dot, label make three batches.
    scene->children()[2]->setPosition({5, 0});
    EXPECT_EQ(director.buildDrawList().batches().size(), 3);
}

}  // namespace
}  // namespace engine
